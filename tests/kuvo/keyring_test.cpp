// Runs against a real Secret Service: CTest starts this binary through
// with_private_keyring.sh, inside a private D-Bus session with its own gnome-keyring-daemon.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "fake_identity_service.hpp"
#include "velmoran/kuvo/account.hpp"
#include "velmoran/kuvo/key_store.hpp"
#include "velmoran/kuvo/session_file.hpp"
#include "velmoran/test/temp_dir.hpp"

namespace velmoran::kuvo {
namespace {

// Reads the file as raw bytes, so a search for the token sees exactly what was written to disk.
std::string read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SecretServiceKeyStore, RunsInsideAPrivateSession) {
  // Guards against touching a real user's keyring when run by hand.
  const char* marker = std::getenv("VELMORAN_PRIVATE_KEYRING");
  ASSERT_NE(marker, nullptr) << "run through with_private_keyring.sh";
}

TEST(SecretServiceKeyStore, KeepsOneKeyPerId) {
  test::TempDir dir;
  const auto first = secret_service_key_store(dir.file("a").string());
  const auto second = secret_service_key_store(dir.file("b").string());
  // find_key answers in two layers: the outer Result says the keyring responded, and the inner
  // optional says whether a key exists. A fresh id must answer with no key rather than fail.
  auto none = first->find_key();
  ASSERT_TRUE(none) << none.error().describe();
  EXPECT_FALSE(*none);

  SecretKey key_a{};
  key_a.fill(0xA5);
  SecretKey key_b{};
  key_b.fill(0x5B);
  ASSERT_TRUE(first->store_key(key_a));
  ASSERT_TRUE(second->store_key(key_b));
  // A newly made store for id "a" still finds key_a, so the key lives in the keyring and not in
  // the store object, and storing key_b under "b" left it alone.
  EXPECT_EQ(*secret_service_key_store(dir.file("a").string())->find_key(), key_a);
  EXPECT_EQ(*second->find_key(), key_b);

  // Storing again under the same id replaces the key rather than adding a second one.
  key_a.fill(0x11);
  ASSERT_TRUE(first->store_key(key_a));
  EXPECT_EQ(*first->find_key(), key_a);
}

TEST(SecretServiceSessionFile, RemembersTheSignInSealed) {
  test::TempDir dir;
  const std::string token = "rt-keyring-0123456789";
  save_session(default_session_file(dir.path()), token);
  const auto path = session_path(default_session_file(dir.path()));
  ASSERT_TRUE(std::filesystem::exists(path));
  // The saved file must not hold the refresh token in readable form.
  EXPECT_EQ(read_bytes(path).find(token), std::string::npos);
  EXPECT_EQ(load_session_token(default_session_file(dir.path())), token);
  // Another data folder has its own key and cannot open this file.
  test::TempDir elsewhere;
  std::filesystem::copy_file(path, elsewhere.file("session.json"));
  EXPECT_FALSE(load_session_token(default_session_file(elsewhere.path())));
}

TEST(SecretServiceSessionFile, PlainFileIsRestoredAndProtected) {
  test::TempDir dir;
  test::TestPki pki(dir.path());
  test::FakeIdentityService kuvo(pki);
  // With rotation off, restoring keeps the same refresh token, so the token written here can be
  // compared with the one saved afterwards.
  kuvo.set_rotate_refresh_tokens(false);
  const std::string token = kuvo.issue_refresh_token();
  const SessionFile file = default_session_file(dir.path() / "data");
  std::filesystem::create_directories(file.data_dir);
  // An unsealed JSON session, the form a plain file holds.
  test::write_file(session_path(file), "{\n  \"refresh_token\": \"" + token + "\"\n}");

  auto session = restore_session(kuvo.settings(), file);
  ASSERT_TRUE(session && *session) << (session ? "" : session.error().message());
  EXPECT_EQ((*session)->refresh_token, token);
  // restore_session rewrites the file: the token no longer appears in it, it has no leading
  // whitespace and it does not start with '{', yet load_session_token still reads the same token.
  const std::string content = read_bytes(session_path(file));
  EXPECT_EQ(content.find(token), std::string::npos);
  EXPECT_EQ(content.find_first_not_of(" \t\r\n"), 0u);
  EXPECT_NE(content.front(), '{');
  EXPECT_EQ(load_session_token(file), token);
}

}  // namespace
}  // namespace velmoran::kuvo
