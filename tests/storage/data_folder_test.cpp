/*
 * Tests for finding and creating the per-user data folder. Parameterised cases feed
 * locate_data_folder an environment backed by a map, with "/tmp" as the last resort. Together they
 * pin the order of preference as LOCALAPPDATA, then XDG_DATA_HOME, then HOME plus ".local/share",
 * and show that empty or relative values are passed over. The create_data_folder tests read
 * permission bits with stat and show that a creation that cannot succeed raises nothing.
 */
#include "velmoran/storage/data_folder.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <map>
#include <ostream>
#include <string>

#include "velmoran/test/temp_dir.hpp"

namespace velmoran::storage {
namespace {

// One lookup scenario. The name becomes the gtest case name, and expected is the full path
// locate_data_folder must return.
struct LocateCase {
  const char* name;
  std::map<std::string, std::string> environment;
  std::string expected;
};

// Makes gtest print only the case name when a case fails, instead of dumping the map.
void PrintTo(const LocateCase& c, std::ostream* out) { *out << c.name; }

class LocateDataFolderTest : public ::testing::TestWithParam<LocateCase> {};

TEST_P(LocateDataFolderTest, PicksTheFirstUsableFolder) {
  const LocateCase& c = GetParam();
  // A variable missing from the map reads as unset (nullopt). That differs from a present but
  // empty value, which the EmptyValuesSkipped case covers.
  const EnvironmentLookup lookup = [&c](std::string_view name) -> std::optional<std::string> {
    auto found = c.environment.find(std::string(name));
    if (found == c.environment.end()) return std::nullopt;
    return found->second;
  };
  // With nothing usable set, the result is the fallback plus "Velmoran", e.g. "/tmp/Velmoran".
  EXPECT_EQ(locate_data_folder(lookup, "/tmp"), std::filesystem::path(c.expected));
}

// Each case keeps the lower-ranked variables set to show they lose. In RelativeValuesSkipped even
// HOME="." is ignored, so the fallback wins.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocateDataFolderTest,
    ::testing::Values(
        LocateCase{
            "LocalAppData",
            {{"LOCALAPPDATA", "/win/AppData/Local"}, {"XDG_DATA_HOME", "/xdg"}, {"HOME", "/h"}},
            "/win/AppData/Local/Velmoran"},
        LocateCase{"XdgDataHome", {{"XDG_DATA_HOME", "/xdg"}, {"HOME", "/h"}}, "/xdg/Velmoran"},
        LocateCase{"Home", {{"HOME", "/home/ana"}}, "/home/ana/.local/share/Velmoran"},
        LocateCase{"NothingSet", {}, "/tmp/Velmoran"},
        LocateCase{"EmptyValuesSkipped",
                   {{"LOCALAPPDATA", ""}, {"XDG_DATA_HOME", ""}, {"HOME", "/h"}},
                   "/h/.local/share/Velmoran"},
        LocateCase{"RelativeValuesSkipped",
                   {{"LOCALAPPDATA", "Local"}, {"XDG_DATA_HOME", "share"}, {"HOME", "."}},
                   "/tmp/Velmoran"}),
    [](const auto& info) { return std::string(info.param.name); });

// The 07777 mask keeps the permission, setuid, setgid and sticky bits and drops the file-type
// bits. A failed stat records a failure and returns 0 from the zeroed struct.
mode_t mode_of(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

TEST(CreateDataFolder, CreatesPrivateFoldersAndLeavesExistingOnesAlone) {
  velmoran::test::TempDir temp;
  ::chmod(temp.path().c_str(), 0755);
  const std::filesystem::path folder = temp.path() / "share" / "Velmoran";
  create_data_folder(folder);
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_EQ(mode_of(folder), 0700u);
  // Intermediate folders that had to be created also get 0700, not just the last one.
  EXPECT_EQ(mode_of(temp.path() / "share"), 0700u);
  EXPECT_EQ(mode_of(temp.path()), 0755u);
  // A second call on an existing folder must neither fail nor disturb it.
  create_data_folder(folder);
  EXPECT_TRUE(std::filesystem::is_directory(folder));
}

TEST(CreateDataFolder, FailureIsIgnored) {
  velmoran::test::TempDir temp;
  // A regular file stands where a parent folder must go, so creation cannot succeed. The test
  // passes if nothing escapes the call and the file survives.
  std::ofstream(temp.path() / "file") << "x";
  create_data_folder(temp.path() / "file" / "Velmoran");
  EXPECT_TRUE(std::filesystem::is_regular_file(temp.path() / "file"));
}

}  // namespace
}  // namespace velmoran::storage
