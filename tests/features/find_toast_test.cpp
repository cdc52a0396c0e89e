/*
 * Feature tests for the find bar and for toasts. Toolbar messages such as "find:<query>",
 * "find-next", "find-prev" and "find-close" are sent through send_toolbar. The tests then check
 * shell state, the bounds of the toolbar and tab views, and the scripts those views received.
 * Opening the find bar grows the toolbar from 84 to 128 pixels high and moves the tab view down by
 * the same 44; closing it undoes this. The toast tests cover delivery to the active tab and a
 * pending toast kept by a background tab until its page loads.
 */
#include <gtest/gtest.h>

#include "feature_harness.hpp"
#include "shell/toasts/toast.hpp"
#include "velmoran/pages/find_toast.hpp"
#include "velmoran/pages/toolbar.hpp"

namespace velmoran::shell::testing {
namespace {

TEST(FindBar, OpensFromTheFindKeyGrowingTheToolbar) {
  ShellHarness harness;
  const int focus_before = harness.toolbar().focus_count;
  harness.send_toolbar("key:find");

  EXPECT_TRUE(harness.state().find_bar_open);
  // Toolbar height 128 plus view height 672 gives the 800-pixel window, and the view starts where
  // the toolbar ends.
  EXPECT_EQ(harness.toolbar().bounds, (platform::Rect{0, 0, 1200, 128}));
  EXPECT_EQ(harness.view_of(1).bounds, (platform::Rect{0, 128, 1200, 672}));
  // The find key also focuses the toolbar once, so typing goes into the find field.
  EXPECT_EQ(harness.toolbar().focus_count, focus_before + 1);
  EXPECT_EQ(harness.toolbar().last_script(), pages::show_find_script(true));
}

TEST(FindBar, SearchesTheActiveTabAndSteps) {
  ShellHarness harness;
  harness.post(events::ShowFindBar{});
  auto& page = harness.view_of(1);

  harness.send_toolbar("find:Bakery");
  EXPECT_EQ(page.last_script(), pages::find_new_search_script("Bakery"));
  harness.send_toolbar("find-next");
  EXPECT_EQ(page.last_script(), pages::find_next_script("Bakery"));
  harness.send_toolbar("find-prev");
  EXPECT_EQ(page.last_script(), pages::find_previous_script("Bakery"));
}

TEST(FindBar, EnterWithAnEmptyQueryDoesNothing) {
  ShellHarness harness;
  harness.post(events::ShowFindBar{});
  auto& page = harness.view_of(1);

  harness.send_toolbar("find:");
  // An empty "find:" still sends a new-search script, but it leaves no query to step through.
  EXPECT_EQ(page.last_script(), pages::find_new_search_script(""));
  const auto count = page.scripts.size();
  harness.send_toolbar("find-next");
  harness.send_toolbar("find-prev");
  // Neither step adds a script while the query is empty.
  EXPECT_EQ(page.scripts.size(), count);
}

TEST(FindBar, ClosingClearsTheSelectionQueryAndHeight) {
  ShellHarness harness;
  harness.post(events::ShowFindBar{});
  harness.send_toolbar("find:abc");
  auto& page = harness.view_of(1);

  harness.send_toolbar("find-close");

  EXPECT_FALSE(harness.state().find_bar_open);
  EXPECT_EQ(harness.state().find_query, "");
  EXPECT_EQ(harness.toolbar().last_script(), pages::show_find_script(false));
  EXPECT_EQ(page.last_script(), pages::clear_selection_script());
  // Back to the 84-pixel toolbar; 84 plus 716 again gives 800.
  EXPECT_EQ(harness.toolbar().bounds, (platform::Rect{0, 0, 1200, 84}));
  EXPECT_EQ(page.bounds, (platform::Rect{0, 84, 1200, 716}));

  // The field keeps its text, but the shell forgot the query.
  const auto count = page.scripts.size();
  // Closing emptied find_query, so stepping sends nothing even though the toolbar field still
  // shows "abc".
  harness.send_toolbar("find-next");
  EXPECT_EQ(page.scripts.size(), count);
}

TEST(FindBar, StaysOpenAcrossTabsAndSearchesTheNewActiveTab) {
  ShellHarness harness;
  harness.post(events::ShowFindBar{});
  harness.send_toolbar("find:abc");
  harness.post(events::NewTab{});

  // A tab opened while the bar is open gets the shifted bounds straight away.
  EXPECT_EQ(harness.view_of(2).bounds, (platform::Rect{0, 128, 1200, 672}));
  harness.send_toolbar("find-next");
  // The query lives in shell state, not in the tab, so the new active tab is searched with "abc".
  EXPECT_EQ(harness.view_of(2).last_script(), pages::find_next_script("abc"));
}

TEST(Toast, ShowsInTheActiveTabOnly) {
  ShellHarness harness;
  harness.post(events::NewTab{});
  const auto before = harness.view_of(1).scripts.size();

  show_toast(harness.context(), "<b>hi</b>");

  EXPECT_EQ(harness.view_of(2).last_script(), pages::toast_script("<b>hi</b>"));
  EXPECT_EQ(harness.view_of(1).scripts.size(), before);
}

TEST(Toast, PendingToastShowsInItsBackgroundTabWhenItsPageLoads) {
  ShellHarness harness;
  harness.post(events::NewTab{});
  const std::string toast = "No VYR site at a.example \u2014 opened https://a.example for you";
  // The page opens in background tab 1 while tab 2 stays active, so its toast is kept as the tab's
  // pending_toast instead of being shown.
  harness.post(events::OpenWebPage{1, "https://a.example", toast});
  EXPECT_EQ(harness.state().active_tab, 2u);

  harness.finish_load(1, "https://a.example/");

  EXPECT_EQ(harness.view_of(1).last_script(), pages::toast_script(toast));
  // Tab 2 must have received no script with this prefix, so the toast went only to tab 1.
  EXPECT_EQ(harness.view_of(2).scripts_starting_with("(function(){var d=").size(), 0u);
  EXPECT_FALSE(harness.tab(1).pending_toast.has_value());

  // Shown once only.
  const auto count = harness.view_of(1).scripts.size();
  // The first load cleared pending_toast, so a second load of the same page adds no script.
  harness.finish_load(1, "https://a.example/");
  EXPECT_EQ(harness.view_of(1).scripts.size(), count);
}

}  // namespace
}  // namespace velmoran::shell::testing
