/*
 * Tests per-tab navigation history, first through push_history on a bare Tab and then through
 * ShellHarness, which drives the shell by reporting view navigations and VYR pages. A Tab holds
 * entries of page kind and target, history_index at the current entry, and skip_next_push, a
 * one-shot flag that drops the next push. The walk tests check how Back and Forward reshow each
 * kind of page without adding entries, and that a flag is not left set when there is nowhere to
 * go. last_nav_script exposes the back/forward enablement sent to the toolbar, as two booleans for
 * (back, forward).
 */
#include <gtest/gtest.h>

#include "shell/tabs/history.hpp"
#include "shell_harness.hpp"

namespace velmoran::shell {
namespace {

using testing::asked;
using testing::opened_site;
using testing::ShellHarness;

// Builders for entries of each page kind, so expected histories read as short literal lists.
HistoryEntry web(std::string target) { return {PageKind::Web, std::move(target)}; }
HistoryEntry vyr(std::string target) { return {PageKind::Vyr, std::move(target)}; }
HistoryEntry internal(std::string target) { return {PageKind::Internal, std::move(target)}; }

TEST(PushHistory, AppendsDropsForwardEntriesAndIgnoresTheSamePage) {
  Tab tab;
  push_history(tab, web("https://a.example/"));
  push_history(tab, vyr("s.example"));
  // A push equal in both kind and target to the current entry is dropped. Three pushes therefore
  // leave two entries, with the index on the last.
  push_history(tab, vyr("s.example"));
  EXPECT_EQ(tab.history.size(), 2u);
  EXPECT_EQ(tab.history_index, 1u);

  // Same target, other kind: a new entry.
  push_history(tab, internal("s.example"));
  EXPECT_EQ(tab.history.size(), 3u);

  // Moving the index back to 0 and pushing truncates everything after it. The VYR and internal
  // entries are lost, and b follows a.
  tab.history_index = 0;
  push_history(tab, web("https://b.example/"));
  EXPECT_EQ(tab.history, (std::vector{web("https://a.example/"), web("https://b.example/")}));
  EXPECT_EQ(tab.history_index, 1u);
}

TEST(PushHistory, ASkippedPushIsDroppedOnceWhateverItIs) {
  Tab tab;
  push_history(tab, web("https://a.example/"));
  // The flag drops the next push whatever its target, then clears itself. The same push repeated
  // afterwards is added normally.
  tab.skip_next_push = true;
  push_history(tab, web("https://other.example/"));
  EXPECT_FALSE(tab.skip_next_push);
  EXPECT_EQ(tab.history.size(), 1u);
  push_history(tab, web("https://other.example/"));
  EXPECT_EQ(tab.history.size(), 2u);
}

class HistoryWalk : public ::testing::Test {
 protected:
  // Web page A, VYR site S, internal page H in tab 1.
  void open_three_pages() {
    shell.navigate_view(1, "https://a.example/");
    shell.show_vyr_page(1, "vyr://s.example");
    // The blank load is the document under the internal page and adds no entry, since blank
    // navigations are not pages.
    shell.load_blank(1);
    shell.send_toolbar("nav:about:history");
    ASSERT_EQ(shell.tab(1).history, (std::vector{web("https://a.example/"), vyr("s.example"),
                                                 internal("about:history")}));
    // Three entries with the index on the last, so Back is enabled and Forward is not.
    ASSERT_EQ(shell.last_nav_script(), "window.__setNav && window.__setNav(true, false);");
  }

  ShellHarness shell;
};

TEST_F(HistoryWalk, BackAndForwardReshowEachKindOfPage) {
  open_three_pages();
  auto& view = shell.view_of(1);

  // Going back to a VYR entry reopens its site through a site flow rather than loading a URL.
  shell.post(events::GoBack{});
  EXPECT_EQ(shell.flows().back(), opened_site("s.example", 1));
  // The site answers again: its page is written, no entry is added.
  shell.show_vyr_page(1, "vyr://s.example");
  EXPECT_EQ(shell.tab(1).history.size(), 3u);
  EXPECT_EQ(shell.tab(1).history_index, 1u);
  EXPECT_EQ(shell.last_nav_script(), "window.__setNav && window.__setNav(true, true);");

  shell.send_toolbar("back");
  // Back to a web entry loads its URL. The navigation the view then reports moves the index to 0
  // instead of pushing.
  EXPECT_EQ(view.loads.back(), "https://a.example/");
  shell.navigate_view(1, "https://a.example/");
  EXPECT_EQ(shell.tab(1).history_index, 0u);
  EXPECT_EQ(shell.tab(1).address, "https://a.example/");
  EXPECT_EQ(shell.last_nav_script(), "window.__setNav && window.__setNav(false, true);");

  // At the start Back does nothing.
  const auto loads = view.loads.size();
  shell.post(events::GoBack{});
  EXPECT_EQ(view.loads.size(), loads);
  // Back at index 0 loads nothing and leaves skip_next_push false, so the next real navigation is
  // still recorded.
  EXPECT_FALSE(shell.tab(1).skip_next_push);

  shell.post(events::GoForward{});
  EXPECT_EQ(shell.flows().back(), opened_site("s.example", 1));
  shell.show_vyr_page(1, "vyr://s.example");
  shell.load_blank(1);
  EXPECT_EQ(shell.tab(1).history_index, 1u);

  const auto writes = view.scripts.size();
  // Forward to an internal entry rebuilds it with one script write and moves the index to 2
  // without adding an entry.
  shell.send_toolbar("forward");
  EXPECT_EQ(shell.tab(1).address, "about:history");
  EXPECT_EQ(view.scripts.size(), writes + 1);
  EXPECT_EQ(shell.tab(1).history_index, 2u);
  EXPECT_EQ(shell.tab(1).history.size(), 3u);
  EXPECT_EQ(shell.last_nav_script(), "window.__setNav && window.__setNav(true, false);");

  // At the end Forward does nothing.
  shell.post(events::GoForward{});
  EXPECT_EQ(view.scripts.size(), writes + 1);
  EXPECT_FALSE(shell.tab(1).skip_next_push);
}

TEST_F(HistoryWalk, ANewPageAfterGoingBackDropsTheForwardEntries) {
  open_three_pages();
  shell.post(events::GoBack{});
  shell.show_vyr_page(1, "vyr://s.example");
  shell.post(events::GoBack{});
  shell.navigate_view(1, "https://a.example/");
  ASSERT_EQ(shell.tab(1).history_index, 0u);

  // With the index at 0, a new page replaces both forward entries: history becomes a then b, with
  // only Back enabled.
  shell.navigate_view(1, "https://b.example/");
  EXPECT_EQ(shell.tab(1).history,
            (std::vector{web("https://a.example/"), web("https://b.example/")}));
  EXPECT_EQ(shell.last_nav_script(), "window.__setNav && window.__setNav(true, false);");
}

TEST(History, OpeningTheSameInternalPageTwiceLeavesOneEntry) {
  ShellHarness shell;
  shell.send_toolbar("nav:about:history");
  // Surrounding spaces are trimmed, so the second open matches the current entry and is not added.
  shell.send_toolbar("nav:  about:history ");
  EXPECT_EQ(shell.tab(1).history, (std::vector{internal("about:history")}));
}

TEST(History, QuestionsOnAVyrPageAddNoEntries) {
  ShellHarness shell;
  shell.show_vyr_page(1, "vyr://s.example");
  // Non-breaking and ideographic spaces around the question are trimmed as well, as the asked flow
  // shows.
  shell.send_page(1, "ask:\u00A0 opening hours\u3000");
  EXPECT_EQ(shell.flows().back(), asked("s.example", 1, "opening hours"));
  // Answer pages for the same site match the current VYR entry, so the history keeps a single
  // entry.
  shell.show_vyr_page(1, "vyr://s.example", "<p>answer 1</p>");
  shell.send_page(1, "ask:prices");
  shell.show_vyr_page(1, "vyr://s.example", "<p>answer 2</p>");
  EXPECT_EQ(shell.tab(1).history, (std::vector{vyr("s.example")}));
}

TEST(History, AVyrEntryKeepsOnlyTheHostOfASiteWithAPath) {
  ShellHarness shell;
  shell.show_vyr_page(1, "vyr://s.example/shop");
  // The entry keeps only the host, while vyr_site keeps the full site with its path.
  EXPECT_EQ(shell.tab(1).history, (std::vector{vyr("s.example")}));
  EXPECT_EQ(shell.tab(1).vyr_site, "s.example/shop");
}

TEST(History, BlankAndDataNavigationsAreNotPages) {
  ShellHarness shell;
  // about:blank and data: URLs leave the history and address empty, so both nav buttons stay off.
  shell.navigate_view(1, "about:blank");
  shell.navigate_view(1, "data:text/html,x");
  EXPECT_TRUE(shell.tab(1).history.empty());
  EXPECT_EQ(shell.tab(1).address, "");
  EXPECT_EQ(shell.last_nav_script(), "window.__setNav && window.__setNav(false, false);");
}

}  // namespace
}  // namespace velmoran::shell
