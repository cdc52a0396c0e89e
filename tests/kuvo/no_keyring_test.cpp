// The real Secret Service store when no session bus can be reached: this binary points the
// bus address at nothing before any test runs, so the outcome does not depend on the machine.
#include <gtest/gtest.h>

#include <cstdlib>

#include "velmoran/kuvo/session_file.hpp"
#include "velmoran/test/temp_dir.hpp"

namespace velmoran::kuvo {
namespace {

TEST(NoKeyring, KeyStoreReportsTheFailure) {
  test::TempDir dir;
  const auto keys = secret_service_key_store(dir.file("id").string());
  EXPECT_FALSE(keys->find_key());
  EXPECT_FALSE(keys->store_key(SecretKey{}));
}

TEST(NoKeyring, SignInIsNotRememberedButAPlainFileIsStillRead) {
  test::TempDir dir;
  const SessionFile file = default_session_file(dir.path());
  save_session(file, "rt-secret");
  EXPECT_FALSE(std::filesystem::exists(session_path(file)));

  test::write_file(session_path(file), R"({"refresh_token":"rt-old"})");
  EXPECT_EQ(load_session_token(file), "rt-old");
}

}  // namespace
}  // namespace velmoran::kuvo

int main(int argc, char** argv) {
  const std::string nowhere =
      "unix:path=" + (std::filesystem::temp_directory_path() / "velmoran-no-such-bus").string();
  ::setenv("DBUS_SESSION_BUS_ADDRESS", nowhere.c_str(), 1);
  ::unsetenv("DISPLAY");
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
