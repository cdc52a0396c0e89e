/*
 * Checks how internal and vyr pages are written into a tab's view with document.write. When the
 * view holds a web document, the shell first loads about:blank and writes the page only after that
 * blank load finishes. Its own bookkeeping, meaning the address, history and toolbar, still
 * updates at once. A fresh view or one already written is written over immediately. Only the
 * newest waiting page is written, and a web navigation cancels the wait.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell_harness.hpp"

namespace velmoran::shell {
namespace {

using testing::ShellHarness;

// Every page write starts with this script, so counting scripts with this prefix counts writes.
constexpr std::string_view write_prefix = "document.open();document.write(";

HistoryEntry web(std::string target) { return {PageKind::Web, std::move(target)}; }
HistoryEntry internal(std::string target) { return {PageKind::Internal, std::move(target)}; }

class WrittenPages : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(shell.store().record_visit("https://kept.example/", "kept.example"));
  }
  std::size_t writes() { return shell.view_of(1).scripts_starting_with(write_prefix).size(); }
  std::vector<std::string>& loads() { return shell.view_of(1).loads; }
  std::size_t visits() { return shell.store().recent_visits(100)->size(); }
  // A web page counts as shown once its navigation has started and its load has finished.
  void show_web_page(const std::string& url) {
    shell.navigate_view(1, url);
    shell.finish_load(1, url);
  }

  ShellHarness shell;
};

TEST_F(WrittenPages, AWebDocumentIsSwappedForABlankOneBeforeThePageIsWritten) {
  show_web_page("https://web.example/");
  const auto visits_before = visits();

  shell.post(events::OpenInternalPage{"about:history"});
  // The shell's bookkeeping happens at once; only the write waits.
  const Tab& tab = shell.tab(1);
  EXPECT_EQ(tab.address, "about:history");
  EXPECT_EQ(tab.history, (std::vector{web("https://web.example/"), internal("about:history")}));
  EXPECT_EQ(shell.last_toolbar_script("window.__setUrl"),
            "window.__setUrl && window.__setUrl(\"about:history\");");
  EXPECT_EQ(loads(), (std::vector<std::string>{"about:blank"}));
  EXPECT_EQ(writes(), 0u);

  // The web document is still there: its scripts may not act as the internal page.
  shell.send_page(1, "clear-history");
  EXPECT_EQ(visits(), visits_before);

  // Starting the blank navigation is not enough; the write waits for the finished load.
  shell.navigate_view(1, "about:blank");
  EXPECT_EQ(writes(), 0u);
  shell.finish_load(1, "about:blank");
  ASSERT_EQ(writes(), 1u);
  // The written history page mentions web.example, the page shown earlier.
  EXPECT_NE(shell.view_of(1).last_script().find("web.example"), std::string::npos);
  EXPECT_EQ(tab.history, (std::vector{web("https://web.example/"), internal("about:history")}));
  EXPECT_EQ(visits(), visits_before);

  // Another blank load later writes nothing more.
  shell.finish_load(1, "about:blank");
  EXPECT_EQ(writes(), 1u);

  // Now the written page speaks for itself.
  shell.send_page(1, "clear-history");
  EXPECT_EQ(visits(), 0u);
  EXPECT_EQ(writes(), 2u);
}

TEST_F(WrittenPages, ANewTabOrAWrittenPageIsWrittenOverAtOnce) {
  shell.post(events::OpenInternalPage{"about:version"});
  // A fresh tab holds no web document, so each page is written at once without a blank load.
  EXPECT_EQ(writes(), 1u);
  shell.post(events::OpenInternalPage{"about:history"});
  EXPECT_EQ(writes(), 2u);
  shell.show_vyr_page(1, "vyr://shop.example", "<p>shop</p>");
  EXPECT_EQ(writes(), 3u);
  EXPECT_NE(shell.view_of(1).last_script().find("shop"), std::string::npos);
  EXPECT_TRUE(loads().empty());
}

TEST_F(WrittenPages, TheNewestWaitingPageWins) {
  show_web_page("https://web.example/");
  shell.post(events::OpenInternalPage{"about:history"});
  shell.show_vyr_page(1, "vyr://shop.example", "<p>newest</p>");
  // Only one blank load is requested, although two pages were asked for.
  EXPECT_EQ(loads(), (std::vector<std::string>{"about:blank"}));

  shell.load_blank(1);
  ASSERT_EQ(writes(), 1u);
  EXPECT_NE(shell.view_of(1).last_script().find("newest"), std::string::npos);
  // The vyr page replaced the waiting history page, and the address follows it.
  EXPECT_EQ(shell.tab(1).address, "vyr://shop.example");
}

TEST_F(WrittenPages, AWebNavigationDropsTheWaitingPage) {
  show_web_page("https://web.example/");
  shell.post(events::OpenInternalPage{"about:history"});
  show_web_page("https://next.example/");
  // A late blank load after the web navigation writes nothing, and the internal entry stays in
  // history between the two web pages.
  shell.finish_load(1, "about:blank");
  EXPECT_EQ(writes(), 0u);
  EXPECT_EQ(shell.tab(1).address, "https://next.example/");
  EXPECT_EQ(shell.tab(1).history,
            (std::vector{web("https://web.example/"), internal("about:history"),
                         web("https://next.example/")}));

  // The view holds a web document again, so the next page waits too.
  shell.post(events::OpenInternalPage{"about:bookmarks"});
  EXPECT_EQ(loads(), (std::vector<std::string>{"about:blank", "about:blank"}));
  EXPECT_EQ(writes(), 0u);
}

TEST_F(WrittenPages, BackAndForwardWalkTheSameEntries) {
  show_web_page("https://web.example/");
  shell.send_toolbar("nav:about:history");
  shell.load_blank(1);
  ASSERT_EQ(writes(), 1u);

  shell.send_toolbar("back");
  // Going back to a web entry loads it by address; the test then reports the engine's navigation
  // and load.
  EXPECT_EQ(loads().back(), "https://web.example/");
  show_web_page("https://web.example/");
  // Back at index 0 of two entries, only Forward is enabled.
  EXPECT_EQ(shell.tab(1).history_index, 0u);
  EXPECT_EQ(shell.last_nav_script(), "window.__setNav && window.__setNav(false, true);");

  shell.send_toolbar("forward");
  EXPECT_EQ(shell.tab(1).address, "about:history");
  // Forward into the internal entry needs another blank load, because the view holds a web
  // document again.
  EXPECT_EQ(loads().back(), "about:blank");
  shell.load_blank(1);
  EXPECT_EQ(writes(), 2u);
  // Walking back and forward adds no entries; only the index moves over the same two.
  EXPECT_EQ(shell.tab(1).history,
            (std::vector{web("https://web.example/"), internal("about:history")}));
  EXPECT_EQ(shell.tab(1).history_index, 1u);
  EXPECT_EQ(shell.last_nav_script(), "window.__setNav && window.__setNav(true, false);");
}

}  // namespace
}  // namespace velmoran::shell
