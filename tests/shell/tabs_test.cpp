/*
 * Checks tab bookkeeping through the harness. Ids come from a counter, even when a view fails to
 * open. Only the active tab's view is shown in the content area, closing picks the next active
 * tab, and a new-window request opens a new tab. Each test starts from the single tab the shell
 * opens at start-up.
 */
#include <gtest/gtest.h>

#include "shell/layout/layout.hpp"
#include "shell_harness.hpp"

namespace velmoran::shell {
namespace {

using testing::opened_site;
using testing::ShellHarness;

TEST(Tabs, IdsComeFromACounterAndAreNeverReused) {
  ShellHarness shell;
  EXPECT_EQ(shell.tab_ids(), (std::vector<TabId>{1}));
  shell.post(events::NewTab{});
  shell.post(events::NewTab{});
  EXPECT_EQ(shell.tab_ids(), (std::vector<TabId>{1, 2, 3}));
  shell.post(events::CloseTab{2});
  shell.post(events::NewTab{});
  // Closing tab 2 leaves a gap: the next tab takes id 4, not 2, and becomes active.
  EXPECT_EQ(shell.tab_ids(), (std::vector<TabId>{1, 3, 4}));
  EXPECT_EQ(shell.state().active_tab, 4u);
  // Each new tab opens the home site.
  EXPECT_EQ(shell.flows().back(), opened_site("home.example", 4));
}

TEST(Tabs, AFailedViewUsesUpItsIdAndAddsNoTab) {
  ShellHarness shell;
  // The platform fails the next view creation; id 2 is still consumed, so the following new tab
  // gets 3.
  shell.platform.fail_next_views(1);
  shell.post(events::NewTab{});
  EXPECT_EQ(shell.tab_ids(), (std::vector<TabId>{1}));
  EXPECT_EQ(shell.state().active_tab, 1u);
  shell.post(events::NewTab{});
  EXPECT_EQ(shell.tab_ids(), (std::vector<TabId>{1, 3}));
}

TEST(Tabs, OnlyTheActiveTabsViewIsVisibleAndPlaced) {
  ShellHarness shell;
  shell.post(events::NewTab{});
  shell.post(events::NewTab{});
  shell.post(events::SelectTab{2});
  EXPECT_FALSE(shell.view_of(1).visible);
  EXPECT_TRUE(shell.view_of(2).visible);
  EXPECT_FALSE(shell.view_of(3).visible);
  // The visible view fills the area computed from the current state.
  EXPECT_EQ(shell.view_of(2).bounds, content_area(shell.state()));
  EXPECT_EQ(shell.state().active_tab, 2u);
}

TEST(Tabs, SelectingATabShowsItsAddress) {
  ShellHarness shell;
  shell.navigate_view(1, "https://one.example/");
  shell.post(events::NewTab{});
  // A new tab's address starts empty, and selecting tab 1 pushes its stored address back to the
  // toolbar.
  EXPECT_EQ(shell.last_toolbar_script("window.__setUrl"),
            "window.__setUrl && window.__setUrl(\"\");");
  shell.post(events::SelectTab{1});
  EXPECT_EQ(shell.last_toolbar_script("window.__setUrl"),
            "window.__setUrl && window.__setUrl(\"https://one.example/\");");
}

TEST(Tabs, SelectingAnUnknownTabChangesNothing) {
  ShellHarness shell;
  shell.post(events::NewTab{});
  const auto scripts = shell.toolbar().scripts.size();
  shell.post(events::SelectTab{9});
  EXPECT_EQ(shell.state().active_tab, 2u);
  // No toolbar script of any kind was sent for the unknown id.
  EXPECT_EQ(shell.toolbar().scripts.size(), scripts);
}

TEST(Tabs, ClosingTheActiveMiddleTabActivatesTheLastTab) {
  ShellHarness shell;
  shell.post(events::NewTab{});
  shell.post(events::NewTab{});
  shell.post(events::NewTab{});
  shell.post(events::SelectTab{2});
  auto& closed = shell.view_of(2);
  shell.post(events::CloseTab{2});
  EXPECT_TRUE(closed.destroyed);
  EXPECT_FALSE(closed.visible);
  EXPECT_EQ(shell.tab_ids(), (std::vector<TabId>{1, 3, 4}));
  // The neighbour of the closed tab is not chosen; the last tab in the list, 4, becomes active.
  EXPECT_EQ(shell.state().active_tab, 4u);
  EXPECT_TRUE(shell.view_of(4).visible);
}

TEST(Tabs, ClosingABackgroundTabKeepsTheActiveOne) {
  ShellHarness shell;
  shell.post(events::NewTab{});
  shell.post(events::NewTab{});
  shell.post(events::SelectTab{1});
  shell.post(events::CloseTab{2});
  EXPECT_EQ(shell.state().active_tab, 1u);
}

TEST(Tabs, ClosingAnUnknownTabStillPushesTheStrip) {
  ShellHarness shell;
  const auto strips = shell.toolbar().scripts_starting_with("window.__setTabs").size();
  shell.post(events::CloseTab{42});
  // The tab strip is pushed once even though nothing was removed.
  EXPECT_EQ(shell.toolbar().scripts_starting_with("window.__setTabs").size(), strips + 1);
  EXPECT_EQ(shell.tab_ids(), (std::vector<TabId>{1}));
}

TEST(Tabs, ClosingTheLastTabEndsTheProgramWithoutAsking) {
  ShellHarness shell;
  // The confirm answer is set to refuse, so a prompt would block the quit; the test expects a quit
  // with status 0 and no confirm call.
  shell.platform.default_confirm_answer = false;
  shell.send_toolbar("key:closetab");
  EXPECT_EQ(shell.platform.quit_status(), 0);
  EXPECT_TRUE(shell.platform.confirm_calls().empty());
  EXPECT_TRUE(shell.state().tabs.empty());
}

TEST(Tabs, NewWindowRequestOpensTheAddressInANewActiveTab) {
  ShellHarness shell;
  shell.navigate_view(1, "https://links.example/");
  // The request loads the address in a new tab 2 and leaves tab 1's address as it was.
  shell.view_of(1).handlers.new_window("https://target.example/page");
  shell.run();
  EXPECT_EQ(shell.tab_ids(), (std::vector<TabId>{1, 2}));
  EXPECT_EQ(shell.state().active_tab, 2u);
  EXPECT_EQ(shell.view_of(2).loads, (std::vector<std::string>{"https://target.example/page"}));
  EXPECT_EQ(shell.tab(1).address, "https://links.example/");
}

}  // namespace
}  // namespace velmoran::shell
