/*
 * Tests for boolean preferences kept as JSON in prefs.json inside a data folder. Each
 * parameterised case seeds the file (or leaves it absent) and reads the key under both defaults.
 * It then sets the key to false and compares the exact bytes written. Any unusable content reads
 * as the default and is replaced by a file holding only the key, while a valid object keeps its
 * other members. Further tests show reads are never cached, setting creates the folder, and write
 * failures are silent and leave no stray files.
 */
#include "velmoran/storage/prefs.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

#include "velmoran/test/temp_dir.hpp"

namespace velmoran::storage {
namespace {

// Returns nullopt when the file cannot be opened, so a missing file stays distinct from an empty
// one in comparisons. Binary mode keeps the bytes exact.
std::optional<std::string> read_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

void write_text(const std::filesystem::path& path, const std::string& text) {
  // Truncates any existing file. Binary mode stops newline translation, keeping byte comparisons
  // exact.
  std::ofstream(path, std::ios::binary) << text;
}

// The expected file for a lone key: two-space indent and no trailing newline.
constexpr const char* only_warn_false = "{\n  \"warn_on_close\": false\n}";

struct PrefsCase {
  const char* name;
  std::optional<std::string> content;  // nullopt: no prefs.json
  std::optional<bool> stored;          // what get_bool_pref finds; nullopt: the default applies
  std::string written;                 // the file after set_bool_pref("warn_on_close", false)
};

void PrintTo(const PrefsCase& c, std::ostream* out) { *out << c.name; }

class PrefsTest : public ::testing::TestWithParam<PrefsCase> {
 protected:
  velmoran::test::TempDir folder_;
};

TEST_P(PrefsTest, ReadsThenRewrites) {
  const PrefsCase& c = GetParam();
  if (c.content) write_text(prefs_path(folder_.path()), *c.content);
  // Trying both defaults separates a stored value from the default. With stored nullopt the result
  // follows the default. With stored true it stays true even when the default is false.
  for (bool default_value : {true, false}) {
    EXPECT_EQ(get_bool_pref(folder_.path(), "warn_on_close", default_value),
              c.stored.value_or(default_value));
  }
  set_bool_pref(folder_.path(), "warn_on_close", false);
  // Compares optional with string, so a missing file (nullopt) fails instead of matching "".
  EXPECT_EQ(read_text(prefs_path(folder_.path())), c.written);
  EXPECT_FALSE(get_bool_pref(folder_.path(), "warn_on_close", true));
  // Only prefs.json is left behind, no temporary files.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path()), {}), 1);
}

// RepeatedMember counts as unreadable even though both values agree. OtherMembersKept shows the
// rewrite sorts keys ("a", "empty", "name", "warn_on_close", "zoom"), indents nested arrays and
// objects by two spaces each level, writes {} for an empty object and keeps 1.5 and raw UTF-8
// bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, PrefsTest,
    ::testing::Values(
        PrefsCase{"Missing", std::nullopt, std::nullopt, only_warn_false},
        PrefsCase{"Empty", "", std::nullopt, only_warn_false},
        PrefsCase{"Malformed", "{\"warn_on_close\": false", std::nullopt, only_warn_false},
        PrefsCase{"Array", "[false]", std::nullopt, only_warn_false},
        PrefsCase{"Number", "42", std::nullopt, only_warn_false},
        PrefsCase{"Null", "null", std::nullopt, only_warn_false},
        PrefsCase{"MemberNotBoolean", "{\"warn_on_close\": \"no\"}", std::nullopt, only_warn_false},
        PrefsCase{"RepeatedMember", "{\"warn_on_close\": false, \"warn_on_close\": false}",
                  std::nullopt, only_warn_false},
        PrefsCase{"StoredTrue", "{\"warn_on_close\":true}", true, only_warn_false},
        PrefsCase{"StoredFalse", "\n{ \"warn_on_close\" : false }\n", false, only_warn_false},
        PrefsCase{"OtherMembersKept",
                  "{\"zoom\": 1.5, \"warn_on_close\": true, \"a\": [1, {\"b\": null}], "
                  "\"name\": \"caf\xC3\xA9\", \"empty\": {}}",
                  true,
                  "{\n  \"a\": [\n    1,\n    {\n      \"b\": null\n    }\n  ],\n"
                  "  \"empty\": {},\n  \"name\": \"caf\xC3\xA9\",\n"
                  "  \"warn_on_close\": false,\n  \"zoom\": 1.5\n}"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Prefs, PathIsInTheDataFolder) {
  EXPECT_EQ(prefs_path("/data/Velmoran"), std::filesystem::path("/data/Velmoran/prefs.json"));
}

// The file is overwritten behind the API between calls, and the next get sees it, so no value is
// cached.
TEST(Prefs, EveryReadGoesToTheFile) {
  velmoran::test::TempDir folder;
  set_bool_pref(folder.path(), "warn_on_close", false);
  EXPECT_FALSE(get_bool_pref(folder.path(), "warn_on_close", true));
  write_text(prefs_path(folder.path()), "{\"warn_on_close\": true}");
  EXPECT_TRUE(get_bool_pref(folder.path(), "warn_on_close", false));
  set_bool_pref(folder.path(), "warn_on_close", true);
  // The rewrite after the outside edit keeps that file's content, reformatted, with the new value.
  EXPECT_EQ(read_text(prefs_path(folder.path())), "{\n  \"warn_on_close\": true\n}");
}

TEST(Prefs, SettingCreatesTheDataFolder) {
  velmoran::test::TempDir temp;
  const std::filesystem::path folder = temp.path() / "share" / "Velmoran";
  set_bool_pref(folder, "warn_on_close", false);
  EXPECT_EQ(read_text(prefs_path(folder)), only_warn_false);
}

// A directory named prefs.json makes reads fall back to the default and writes fail silently. The
// single-entry check shows no partial or temporary file is left next to it.
TEST(Prefs, WriteFailureIsIgnoredAndLeavesNothingBehind) {
  velmoran::test::TempDir temp;
  // A folder where prefs.json should be: the file cannot be replaced.
  std::filesystem::create_directory(prefs_path(temp.path()));
  EXPECT_TRUE(get_bool_pref(temp.path(), "warn_on_close", true));
  set_bool_pref(temp.path(), "warn_on_close", false);
  EXPECT_TRUE(std::filesystem::is_directory(prefs_path(temp.path())));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp.path()), {}), 1);

  // A data folder that cannot exist.
  std::ofstream(temp.path() / "file") << "x";
  // The data folder would have to live under a regular file. set_bool_pref gives up quietly and
  // the default is still returned.
  set_bool_pref(temp.path() / "file", "warn_on_close", false);
  EXPECT_TRUE(get_bool_pref(temp.path() / "file", "warn_on_close", true));
}

}  // namespace
}  // namespace velmoran::storage
