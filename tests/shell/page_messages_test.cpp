/*
 * Drives the shell through the harness to check which messages a content view may send.
 * Internal-page actions work only from internal pages, open accepts only vyr and web addresses,
 * ask works only while a vyr site is shown, and shell-eval is never accepted. It also checks the
 * lenient JSON readers for console payloads. Finally, it checks that download callbacks from a
 * content view become shell events, including a download that replaces a pending navigation.
 */
#include <gtest/gtest.h>

#include "shell/content/page_messages.hpp"
#include "shell_harness.hpp"

namespace velmoran::shell {
namespace {

using testing::asked;
using testing::opened_site;
using testing::ShellHarness;

class PageMessages : public ::testing::Test {
 protected:
  // Seeds one visit and one bookmark for the same address, so a refused action leaves the counts
  // where they were and an accepted one drops them to zero.
  void SetUp() override {
    ASSERT_TRUE(shell.store().record_visit("https://kept.example/", "kept.example"));
    ASSERT_TRUE(shell.store().add_bookmark("https://kept.example/", "kept.example"));
  }
  // Reads at most 100 recent visits; these tests stay far below that limit.
  std::size_t visits() { return shell.store().recent_visits(100)->size(); }
  std::size_t bookmarks() { return shell.store().bookmarks()->size(); }

  ShellHarness shell;
};

TEST_F(PageMessages, InternalPageActionsAreRefusedFromWebAndVyrPages) {
  // Sends the same set of messages once while tab 1 holds a web page and once while it holds a vyr
  // page.
  for (std::string_view page : {"web", "vyr"}) {
    SCOPED_TRACE(page);
    if (page == "web") {
      shell.navigate_view(1, "https://evil.example/");
    } else {
      shell.show_vyr_page(1, "vyr://evil.example");
    }
    const auto tabs = shell.state().tabs.size();
    const auto scripts = shell.view_of(1).scripts.size();
    for (std::string_view message :
         {"clear-history", "remove-bookmark:https://kept.example/", "sign-in", "sign-out"}) {
      shell.send_page(1, message);
    }
    // Starting the web navigation records no visit, while showing the vyr page records one, so the
    // expected count is 1 and then 2; either way clear-history removed nothing.
    EXPECT_EQ(visits(), page == "web" ? 1u : 2u);
    EXPECT_EQ(bookmarks(), 1u);
    EXPECT_EQ(shell.state().tabs.size(), tabs);
    // Neither sign-in nor sign-out moved the tab onto an about: page.
    EXPECT_FALSE(shell.tab(1).address.starts_with("about:"));
    // No page was written in reply.
    EXPECT_EQ(shell.view_of(1).scripts.size(), scripts);
  }
}

TEST_F(PageMessages, InternalPagesClearHistoryAndRemoveBookmarks) {
  // The toolbar navigation makes tab 1 an internal page, which is what lets the following page
  // messages take effect.
  shell.send_toolbar("nav:about:history");
  const auto writes = shell.view_of(1).scripts.size();
  shell.send_page(1, "clear-history");
  EXPECT_EQ(visits(), 0u);
  // Exactly one script is written back: the redrawn history page, now showing its empty-list text.
  EXPECT_EQ(shell.view_of(1).scripts.size(), writes + 1);
  EXPECT_NE(shell.view_of(1).last_script().find("No history yet."), std::string::npos);

  shell.send_toolbar("nav:about:bookmarks");
  // The address arrives wrapped in a no-break space and an ideographic space, and the test expects
  // them trimmed before the bookmark is matched.
  shell.send_page(1, "remove-bookmark:\u00A0 https://kept.example/\u3000");
  EXPECT_EQ(bookmarks(), 0u);
  EXPECT_EQ(shell.tab(1).address, "about:bookmarks");
  EXPECT_NE(shell.view_of(1).last_script().find("No bookmarks yet."), std::string::npos);

  // An address that is not bookmarked still redraws the page.
  const auto before = shell.view_of(1).scripts.size();
  shell.send_page(1, "remove-bookmark:https://absent.example/");
  EXPECT_EQ(shell.view_of(1).scripts.size(), before + 1);
}

TEST_F(PageMessages, ShellEvalIsNeverAcceptedFromAContentView) {
  shell.send_toolbar("nav:about:history");
  const auto scripts = shell.view_of(1).scripts.size();
  // Even from an internal page, shell-eval writes nothing into the page and evaluates nothing in
  // the console view.
  shell.send_page(1, "shell-eval:document.title='x'");
  EXPECT_EQ(shell.view_of(1).scripts.size(), scripts);
  EXPECT_TRUE(shell.console().scripts.empty());
}

TEST_F(PageMessages, OpenFollowsOnlyVyrAndWebAddresses) {
  // A second tab becomes active, so tab 1 sends from the background; the final check on tab 2
  // shows that loads go to the sender and not to the active tab.
  shell.post(events::NewTab{});
  auto& sender = shell.view_of(1);
  // Drops the home-site open that the new tab requested, so only flows caused by open: messages
  // are counted.
  shell.flows().clear();

  // Surrounding spaces and trailing slashes are removed and the bare host goes to the flow; an
  // uppercase scheme is still accepted and the host keeps its case.
  shell.send_page(1, "open: vyr://shop.example// ");
  EXPECT_EQ(shell.flows().back(), opened_site("shop.example", 1));
  shell.send_page(1, "open:VYR://Upper.example");
  EXPECT_EQ(shell.flows().back(), opened_site("Upper.example", 1));

  // Web addresses are loaded into the sending view as given, quotes and query included, with only
  // surrounding whitespace trimmed.
  shell.send_page(1, "open:https://kept.example/a?b='c'&d");
  EXPECT_EQ(sender.loads.back(), "https://kept.example/a?b='c'&d");
  shell.send_page(1, "open:HTTP://upper.example/");
  EXPECT_EQ(sender.loads.back(), "HTTP://upper.example/");
  shell.send_page(1, "open:\u00A0https://kept.example/b\u3000");
  EXPECT_EQ(sender.loads.back(), "https://kept.example/b");

  const auto loads = sender.loads.size();
  // Other schemes, a vyr address lacking the double slash, a bare host and an empty address are
  // each refused without any load or flow.
  for (std::string_view refused :
       {"open:javascript:alert(1)", "open:file:///etc/passwd", "open:about:history",
        "open:data:text/html,x", "open:vyr:/x", "open:", "open:example.com", "open:vyr:"}) {
    shell.send_page(1, refused);
  }
  EXPECT_EQ(sender.loads.size(), loads);
  // Only the two vyr opens above reached the flows.
  EXPECT_EQ(shell.flows().size(), 2u);
  // The active tab was never touched.
  EXPECT_TRUE(shell.view_of(2).loads.empty());
}

TEST_F(PageMessages, AskIsHonouredOnlyWhileTheTabShowsAVyrSite) {
  shell.navigate_view(1, "https://web.example/");
  shell.flows().clear();
  shell.send_page(1, "ask:hello");
  EXPECT_TRUE(shell.flows().empty());

  shell.show_vyr_page(1, "vyr://shop.example");
  shell.send_page(1, "ask:hello");
  EXPECT_EQ(shell.flows().back(), asked("shop.example", 1, "hello"));

  // Once the tab moves to an internal page, ask is dropped again, so the one flow from the vyr
  // page is all there is.
  shell.send_toolbar("nav:about:history");
  shell.send_page(1, "ask:again");
  EXPECT_EQ(shell.flows().size(), 1u);
}

// A payload must be valid JSON, but its fields may be missing or mistyped. A missing or non-string
// t reads as log, a missing or non-string m reads as empty, and a non-object still gives a log
// entry. Invalid or truncated JSON gives nothing.
TEST(ConsolePayloads, ReadKindMessageOkAndValueLeniently) {
  struct LogCase {
    std::string json;
    std::optional<std::pair<std::string, std::string>> entry;
  };
  const LogCase logs[] = {
      {R"({"t":"error","m":"boom"})", std::pair{"error", "boom"}},
      {R"({"m":"plain"})", std::pair{"log", "plain"}},
      {R"({"t":3,"m":null})", std::pair{"log", ""}},
      {R"([1,2])", std::pair{"log", ""}},
      {"not json", std::nullopt},
      {R"({"t":"log")", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : logs) {
    SCOPED_TRACE(c.json);
    auto entry = parse_console_log(c.json);
    ASSERT_EQ(entry.has_value(), c.entry.has_value());
    if (entry) {
      EXPECT_EQ(entry->kind, c.entry->first);
      EXPECT_EQ(entry->message, c.entry->second);
    }
  }

  auto result = parse_console_result(R"({"ok":true,"value":"42"})");
  ASSERT_TRUE(result);
  EXPECT_TRUE(result->ok);
  EXPECT_EQ(result->value, "42");
  // A non-boolean ok reads as false and a non-string value reads as undefined, while an unparsable
  // payload yields no result.
  result = parse_console_result(R"({"ok":"yes","value":42})");
  ASSERT_TRUE(result);
  EXPECT_FALSE(result->ok);
  EXPECT_EQ(result->value, "undefined");
  EXPECT_FALSE(parse_console_result("{"));
}

TEST(ContentCallbacks, DownloadsAndNavigationsArePostedAsEvents) {
  ShellHarness shell;
  auto& handlers = shell.view_of(1).handlers;
  // The start and finish callbacks for one address merge into a single download entry, marked done
  // and ok once the loop runs.
  handlers.download_started("https://files.example/a.zip", "/home/u/Downloads/a.zip");
  handlers.download_finished("https://files.example/a.zip", "/home/u/Downloads/a.zip", true);
  shell.run();
  ASSERT_EQ(shell.state().downloads.size(), 1u);
  EXPECT_TRUE(shell.state().downloads.front().done);
  EXPECT_TRUE(shell.state().downloads.front().ok);
}

// When a pending navigation turns into a download, the test expects the tab's address, history,
// index and toolbar address to return to the page last shown.
TEST(ContentCallbacks, ALinkThatTurnsIntoADownloadLeavesThePageShown) {
  ShellHarness shell;
  shell.navigate_view(1, "https://site.example/files.html");
  shell.finish_load(1, "https://site.example/files.html");
  shell.run();
  const std::string address_before = shell.tab(1).address;
  const std::vector<HistoryEntry> history_before = shell.tab(1).history;
  const std::size_t index_before = shell.tab(1).history_index;

  shell.navigate_view(1, "https://site.example/report.txt");
  // The address moves as soon as the navigation starts, before any load finishes.
  EXPECT_EQ(shell.tab(1).address, "https://site.example/report.txt");
  shell.view_of(1).handlers.download_started("https://site.example/report.txt",
                                             "/home/u/Downloads/report.txt");
  shell.run();

  EXPECT_EQ(shell.tab(1).address, address_before);
  EXPECT_EQ(shell.tab(1).history, history_before);
  EXPECT_EQ(shell.tab(1).history_index, index_before);
  EXPECT_EQ(shell.last_toolbar_script("window.__setUrl"),
            "window.__setUrl && window.__setUrl(\"https://site.example/files.html\");");
  ASSERT_EQ(shell.state().downloads.size(), 1u);

  // A download that no pending navigation led to leaves the tab alone.
  shell.navigate_view(1, "https://site.example/next.html");
  // This navigation has finished loading, so the download does not undo it; next.html stays as the
  // second history entry.
  shell.finish_load(1, "https://site.example/next.html");
  shell.view_of(1).handlers.download_started("https://site.example/next.html", "/tmp/next.html");
  shell.run();
  EXPECT_EQ(shell.tab(1).address, "https://site.example/next.html");
  EXPECT_EQ(shell.tab(1).history.size(), 2u);
}

}  // namespace
}  // namespace velmoran::shell
