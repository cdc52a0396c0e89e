/*
 * Checks how SessionFile persists a sign-in token. save_session seals a small JSON object with a
 * libsodium secretbox, using a key kept in the injected key store, and writes it privately into
 * the data folder; load_session_token opens it again. Each test gets a fresh temporary folder and
 * in-memory key store from the fixture, so keys and files never carry over between tests. Saves
 * are expected to give up quietly when no key can be had, the folder cannot be made, or the token
 * is empty. Loads are expected to return nothing for any file that fails to open.
 */
#include "velmoran/kuvo/session_file.hpp"

#include <gtest/gtest.h>
#include <sodium.h>
#include <sys/stat.h>

#include <fstream>

#include "memory_key_store.hpp"
#include "velmoran/test/temp_dir.hpp"

namespace velmoran::kuvo {
namespace {

// Reads the whole file as raw bytes so sealed binary content compares exactly.
std::string read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

unsigned mode_of(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0);
  // Masking with 07777 drops the file-type bits and keeps only the permission, setuid, setgid and
  // sticky bits, so a private file compares as 0600.
  return info.st_mode & 07777;
}

class SessionFileTest : public testing::Test {
 protected:
  test::TempDir dir;
  std::shared_ptr<test::MemoryKeyStore> keys = std::make_shared<test::MemoryKeyStore>();
  // The data folder sits two levels under a folder that does not exist yet, so the first save must
  // create the missing parents.
  SessionFile file{dir.path() / "nested" / "Velmoran", keys};
  const std::string token = "rt-9f8e7d6c5b4a-secret";
};

TEST_F(SessionFileTest, PathIsSessionJsonInTheDataFolder) {
  EXPECT_EQ(session_path(file), dir.path() / "nested" / "Velmoran" / "session.json");
}

TEST_F(SessionFileTest, SavedFileIsPrivateAndHoldsNoTraceOfTheToken) {
  save_session(file, token);
  const auto path = session_path(file);
  ASSERT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(mode_of(path), 0600u);
  // The folder itself must be owner-only too, not just the file inside it.
  EXPECT_EQ(mode_of(file.data_dir), 0700u);
  const std::string content = read_bytes(path);
  EXPECT_EQ(content.find(token), std::string::npos);
  EXPECT_EQ(content.find("rt-"), std::string::npos);
  EXPECT_EQ(content.find("refresh_token"), std::string::npos);
  EXPECT_EQ(load_session_token(file), token);
  // Nothing else is left in the folder (no temporary files).
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.data_dir),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_F(SessionFileTest, SealedTextIsThePrettyPrintedTokenObject) {
  save_session(file, "tok\"en");
  const std::string content = read_bytes(session_path(file));
  const auto key = keys->find_key();
  // Both the outer result and the key inside it must be present before the key bytes are used
  // below.
  ASSERT_TRUE(key && *key);
  // Marker, nonce, then the secretbox of the JSON text.
  const std::size_t header = 5 + crypto_secretbox_NONCEBYTES;
  ASSERT_GT(content.size(), header + crypto_secretbox_MACBYTES);
  std::string text(content.size() - header - crypto_secretbox_MACBYTES, '\0');
  ASSERT_EQ(
      crypto_secretbox_open_easy(
          reinterpret_cast<unsigned char*>(text.data()),
          reinterpret_cast<const unsigned char*>(content.data()) + header, content.size() - header,
          reinterpret_cast<const unsigned char*>(content.data()) + 5, (*key)->data()),
      0);
  // The embedded quote is JSON-escaped, and the object is printed with two-space indentation and
  // no trailing line feed.
  EXPECT_EQ(text, "{\n  \"refresh_token\": \"tok\\\"en\"\n}");
}

TEST_F(SessionFileTest, EachSaveUsesAFreshNonceAndTheSameKey) {
  save_session(file, token);
  const auto first_key = keys->find_key();
  const std::string first = read_bytes(session_path(file));
  save_session(file, token);
  // Saving the same token twice yields different bytes because each save draws a new nonce, while
  // the stored key stays the one from the first save.
  EXPECT_NE(read_bytes(session_path(file)), first);
  EXPECT_EQ(*keys->find_key(), *first_key);
  EXPECT_EQ(load_session_token(file), token);
}

TEST_F(SessionFileTest, EmptyTokenChangesNothing) {
  save_session(file, "");
  // An empty token on a first save creates no file at all.
  EXPECT_FALSE(std::filesystem::exists(session_path(file)));
  save_session(file, token);
  const std::string before = read_bytes(session_path(file));
  save_session(file, "");
  EXPECT_EQ(read_bytes(session_path(file)), before);
}

TEST_F(SessionFileTest, WithoutAKeyringTheSignInIsNotRemembered) {
  // Shares the data folder with the fixture's file, so both objects read and write the same
  // session.json.
  SessionFile no_keyring{file.data_dir, std::make_shared<test::UnreachableKeyStore>()};
  save_session(no_keyring, token);
  EXPECT_FALSE(std::filesystem::exists(session_path(no_keyring)));

  // A plain file from an earlier version is still read, and left alone by a save that
  // cannot protect it.
  std::filesystem::create_directories(file.data_dir);
  const std::string plain = "{\"refresh_token\":\"old\"}";
  test::write_file(session_path(file), plain);
  EXPECT_EQ(load_session_token(no_keyring), "old");
  save_session(no_keyring, token);
  // The save without a key leaves the plain file byte for byte, neither replacing nor deleting it.
  EXPECT_EQ(read_bytes(session_path(file)), plain);
}

TEST_F(SessionFileTest, SealedFileIsUnreadableWithoutItsKey) {
  save_session(file, token);
  // A store with no key, one that cannot be reached, and one holding a different key must each
  // fail to open the sealed file.
  EXPECT_FALSE(load_session_token({file.data_dir, std::make_shared<test::MemoryKeyStore>()}));
  EXPECT_FALSE(load_session_token({file.data_dir, std::make_shared<test::UnreachableKeyStore>()}));
  auto other = std::make_shared<test::MemoryKeyStore>();
  ASSERT_TRUE(other->store_key(SecretKey{}));
  EXPECT_FALSE(load_session_token({file.data_dir, other}));
}

TEST_F(SessionFileTest, AlteredFileIsNotRestored) {
  save_session(file, token);
  std::string content = read_bytes(session_path(file));
  // Flipping the lowest bit of the last byte alters the authenticated ciphertext, so the MAC check
  // must reject it.
  content.back() = static_cast<char>(content.back() ^ 1);
  test::write_file(session_path(file), content);
  EXPECT_FALSE(load_session_token(file));
  // Twenty bytes are fewer than the 29-byte header, so the truncated file cannot even be split
  // into its parts.
  test::write_file(session_path(file), content.substr(0, 20));
  EXPECT_FALSE(load_session_token(file));
}

TEST_F(SessionFileTest, DeleteForgetsTheSessionAndToleratesAMissingFile) {
  save_session(file, token);
  delete_session(file);
  EXPECT_FALSE(std::filesystem::exists(session_path(file)));
  EXPECT_FALSE(load_session_token(file));
  // A second delete with no file present must not throw or fail the test.
  delete_session(file);
}

TEST_F(SessionFileTest, UnwritableFolderIsIgnored) {
  std::filesystem::create_directories(file.data_dir.parent_path());
  // A regular file occupies the data folder's path, so creating the folder fails and the save must
  // swallow that failure.
  test::write_file(file.data_dir, "a file where the folder should be");
  save_session(file, token);
  EXPECT_FALSE(load_session_token(file));
}

}  // namespace
}  // namespace velmoran::kuvo
