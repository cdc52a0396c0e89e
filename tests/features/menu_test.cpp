/*
 * Tests for the main menu and the close confirmation. menu_items builds a fixed list of rows where
 * only the check mark follows the warn flag. The harness builds that menu on a fake platform,
 * whose choose() feeds commands back into the shell loop. Toggling "toggle-warn" writes
 * warn_on_close to prefs.json in the data folder and keeps any other members there. Later close
 * requests and later menu builds read their setting from that file. Declined confirmations leave
 * tabs and quit status untouched, and a confirmed quit ends with status 0.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "feature_harness.hpp"
#include "shell/menu/menu.hpp"

namespace velmoran::shell::testing {
namespace {

using Kind = platform::MenuItem::Kind;

// Reads the file in binary mode so the exact bytes, line endings included, can be compared.
std::string read_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Menu, ItemsTopToBottom) {
  struct Row {
    Kind kind;
    std::string id;
    std::string label;
    bool enabled;
  };
  const Row expected[] = {
      {Kind::plain, "new-tab", "New Tab\tCtrl+T", true},
      {Kind::plain, "reload", "Reload\tCtrl+R", true},
      {Kind::plain, "home", "Home", true},
      {Kind::separator, "", "", true},
      {Kind::plain, "find", "Find in Page\tCtrl+F", true},
      {Kind::separator, "", "", true},
      {Kind::plain, "history", "History", true},
      {Kind::plain, "bookmarks", "Bookmarks", true},
      {Kind::plain, "downloads", "Downloads", true},
      {Kind::separator, "", "", true},
      {Kind::check, "toggle-warn", "Confirm before closing", true},
      {Kind::separator, "", "", true},
      {Kind::plain, "signin", "Sign in with Kuvo", true},
      {Kind::plain, "signout", "Sign out", false},
      {Kind::separator, "", "", true},
      {Kind::plain, "about", "About Velmoran", true},
      {Kind::separator, "", "", true},
      {Kind::plain, "quit", "Quit", true},
  };
  // Both flag values must give the same rows; only the checked state differs.
  for (const bool warn : {true, false}) {
    const auto items = menu_items(warn);
    ASSERT_EQ(items.size(), std::size(expected));
    for (std::size_t i = 0; i < items.size(); ++i) {
      EXPECT_EQ(items[i].kind, expected[i].kind) << i;
      EXPECT_EQ(items[i].id, expected[i].id) << i;
      EXPECT_EQ(items[i].label, expected[i].label) << i;
      EXPECT_EQ(items[i].enabled, expected[i].enabled) << i;
      // Only the toggle-warn row is ever checked, and only when warn is true.
      EXPECT_EQ(items[i].checked, warn && items[i].id == "toggle-warn") << i;
    }
  }
}

// A fresh harness has no prefs file, so the warning starts on, and sign-out is disabled while
// signed out.
TEST(Menu, StartsCheckedWithoutPrefsAndSignedOut) {
  ShellHarness harness;
  const auto& menu = *harness.platform.menu();
  EXPECT_TRUE(menu.find("toggle-warn")->checked);
  EXPECT_EQ(menu.find("signin")->label, "Sign in with Kuvo");
  EXPECT_FALSE(menu.find("signout")->enabled);
}

TEST(Menu, ToolbarMenuButtonPopsTheMenuUp) {
  ShellHarness harness;
  harness.send_toolbar("menu");
  EXPECT_EQ(harness.platform.menu()->popup_count, 1);
}

TEST(Menu, ChosenItemsArriveAsMenuCommands) {
  ShellHarness harness;
  harness.platform.menu()->choose("history");
  harness.run();
  EXPECT_EQ(harness.tab(1).address, "about:history");
}

TEST(Menu, UncheckingWritesPrefsAndLaterClosesObeyTheFile) {
  ShellHarness harness;
  const auto folder = harness.context().settings.data_folder;
  // The fake check mark is set first, as a click would, and the value written follows the item's
  // state when it is chosen.
  harness.platform.menu()->set_checked("toggle-warn", false);
  harness.platform.menu()->choose("toggle-warn");
  harness.run();

  // Exact output: two-space indent and no trailing newline.
  EXPECT_EQ(read_text(folder / "prefs.json"), "{\n  \"warn_on_close\": false\n}");

  // With the warning off, a close request asks nothing and quits with status 0.
  harness.platform.request_close();
  harness.run();
  EXPECT_TRUE(harness.platform.confirm_calls().empty());
  EXPECT_EQ(harness.platform.quit_status(), 0);

  // A later run takes its check mark from the file.
  fakes::FakePlatform later;
  // A second platform built from the same folder only shows the initial check mark, so a default
  // EventPoster is enough here.
  build_menu(later, folder, EventPoster());
  EXPECT_FALSE(later.menu()->find("toggle-warn")->checked);
}

TEST(Menu, TogglingKeepsOtherMembersOfPrefs) {
  ShellHarness harness;
  const auto folder = harness.context().settings.data_folder;
  { std::ofstream(folder / "prefs.json") << R"({"zoom": 2, "warn_on_close": false})"; }
  harness.platform.menu()->set_checked("toggle-warn", true);
  harness.platform.menu()->choose("toggle-warn");
  harness.run();
  EXPECT_EQ(read_text(folder / "prefs.json"), "{\n  \"warn_on_close\": true,\n  \"zoom\": 2\n}");
}

TEST(Menu, DeclinedCloseLeavesEverything) {
  ShellHarness harness;
  harness.post(events::NewTab{});
  // Two scripted "no" answers, one for the window close request and one for the Quit item.
  harness.platform.script_confirm_answers({false, false});

  harness.platform.request_close();
  harness.run();
  harness.platform.menu()->choose("quit");
  harness.run();

  ASSERT_EQ(harness.platform.confirm_calls().size(), 2u);
  for (const auto& call : harness.platform.confirm_calls()) {
    EXPECT_EQ(call.title, "Close Velmoran");
    EXPECT_EQ(call.text, "Close Velmoran? All open tabs will be closed.");
  }
  EXPECT_FALSE(harness.platform.quit_status().has_value());
  // Both declines leave tabs 1 and 2 open and no quit status set.
  EXPECT_EQ(harness.tab_ids(), (std::vector<TabId>{1, 2}));
}

// A single "yes" to the one confirmation quits with status 0.
TEST(Menu, ConfirmedQuitEndsWithStatusZero) {
  ShellHarness harness;
  harness.platform.script_confirm_answers({true});
  harness.platform.menu()->choose("quit");
  harness.run();
  EXPECT_EQ(harness.platform.confirm_calls().size(), 1u);
  EXPECT_EQ(harness.platform.quit_status(), 0);
}

}  // namespace
}  // namespace velmoran::shell::testing
