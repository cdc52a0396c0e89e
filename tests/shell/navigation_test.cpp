/*
 * Tests how address-field text is classified and then dispatched. classify_address_text maps text
 * to one Destination alternative: nothing, an internal page, a VYR site, a web address, a web
 * search built on the given base, or a host probe. encode_search_text percent-encodes the search
 * query. The harness tests follow each kind through the shell: loads into the view, site flows,
 * toolbar scripts, and visits in the store. They also check how VYR results are applied to tabs,
 * including closed tabs, overlapping results and background tabs.
 */
#include <gtest/gtest.h>

#include "shell/navigation/navigate.hpp"
#include "shell/navigation/web_search.hpp"
#include "shell_harness.hpp"

namespace velmoran::shell {
namespace {

using testing::opened_site;
using testing::probed;
using testing::ShellHarness;

// Renders a Destination as its kind plus the field that carries it, so the case table can compare
// plain strings. Any alternative not listed before the last branch is printed as a probe of its
// host.
std::string describe(const Destination& destination) {
  return std::visit(
      [](const auto& d) -> std::string {
        using Kind = std::decay_t<decltype(d)>;
        if constexpr (std::is_same_v<Kind, destinations::Nothing>) {
          return "nothing";
        } else if constexpr (std::is_same_v<Kind, destinations::InternalPage>) {
          return "internal " + d.url;
        } else if constexpr (std::is_same_v<Kind, destinations::VyrSite>) {
          return "vyr " + d.site_target;
        } else if constexpr (std::is_same_v<Kind, destinations::WebAddress>) {
          return "web " + d.url;
        } else if constexpr (std::is_same_v<Kind, destinations::Search>) {
          return "search " + d.url;
        } else {
          return "probe " + d.host;
        }
      },
      destination);
}

TEST(NavigationPolicy, ClassifiesAddressFieldText) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "nothing"},
      {"   \t ", "nothing"},
      {"  about:history ", "internal about:history"},
      {"\u00A0about:history\u3000", "internal about:history"},
      {"\u2003\u00A0\u3000", "nothing"},
      {"about:version", "internal about:version"},
      {"about:account", "internal about:account"},
      {"about:bookmarks", "internal about:bookmarks"},
      {"about:downloads", "internal about:downloads"},
      {"about:velmoran", "internal about:version"},
      {"about:blank", "search https://search.example/?q=about%3Ablank"},
      {"About:history", "search https://search.example/?q=About%3Ahistory"},
      {"vyr://shop.example", "vyr shop.example"},
      {"vyr://shop.example///", "vyr shop.example"},
      {"vyr://shop.example/docs/", "vyr shop.example/docs"},
      {"vyr://", "vyr "},
      {"VYR://shop.example", "probe VYR://shop.example"},
      {"https://example.com/a b", "web https://example.com/a b"},
      {"http://example.com", "web http://example.com"},
      {"HTTPS://example.com", "probe HTTPS://example.com"},
      {"HTTPS://example.com/a b",
       "search https://search.example/?q=HTTPS%3A%2F%2Fexample.com%2Fa+b"},
      {"example.com", "probe example.com"},
      {"weather in paris.fr", "search https://search.example/?q=weather+in+paris.fr"},
      {"velmoran", "search https://search.example/?q=velmoran"},
      {"localhost:8080", "search https://search.example/?q=localhost%3A8080"},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    // Every case shares one search base, so search expectations spell out the full query address.
    EXPECT_EQ(describe(classify_address_text(text, "https://search.example/")), expected);
  }
}

TEST(WebSearch, EncodesEachUtf8ByteOutsideTheUnreservedSet) {
  // Letters, digits and -._~ pass through, and a space becomes +. Every other byte becomes %XX in
  // uppercase hex, including each byte of a multi-byte UTF-8 character and the percent sign
  // itself. Empty text stays empty.
  const std::pair<std::string, std::string> cases[] = {
      {"abc XYZ 019", "abc+XYZ+019"},
      {"-._~", "-._~"},
      {"caf\xC3\xA9", "caf%C3%A9"},
      {"a&b+c=d", "a%26b%2Bc%3Dd"},
      {"100%", "100%25"},
      {"/?#", "%2F%3F%23"},
      {"\t\n", "%09%0A"},
      {"", ""},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(encode_search_text(text), expected);
  }
  // web_search_address appends ?q= and the encoded text to the base.
  EXPECT_EQ(web_search_address("https://search.example/", "a b"), "https://search.example/?q=a+b");
}

TEST(Navigate, SendsEachKindOfTextWhereItBelongs) {
  ShellHarness shell;
  auto& view = shell.view_of(1);
  // Clears the startup home-site flow so the checks below see only their own requests.
  shell.flows().clear();

  shell.send_toolbar("nav:https://example.com/x");
  EXPECT_EQ(view.loads.back(), "https://example.com/x");
  shell.send_toolbar("nav:two words");
  EXPECT_EQ(view.loads.back(), "https://search.example/?q=two+words");
  shell.send_toolbar("nav:example.org");
  EXPECT_EQ(shell.flows().back(), probed("example.org", 1));
  // Trailing slashes on the typed vyr address are stripped before the site is opened and stored as
  // the tab's site.
  shell.send_toolbar("nav:vyr://shop.example//");
  EXPECT_EQ(shell.flows().back(), opened_site("shop.example", 1));
  EXPECT_EQ(shell.tab(1).vyr_site, "shop.example");

  shell.send_toolbar("nav:about:velmoran");
  // The alias is shown under the address about:version, both in the tab and in the toolbar.
  EXPECT_EQ(shell.tab(1).address, "about:version");
  EXPECT_EQ(shell.last_toolbar_script("window.__setUrl"),
            "window.__setUrl && window.__setUrl(\"about:version\");");

  const auto loads = view.loads.size();
  const auto flows = shell.flows().size();
  // Empty and all-space text classify as nothing: no load and no flow.
  shell.send_toolbar("nav:");
  shell.send_toolbar("nav:   ");
  EXPECT_EQ(view.loads.size(), loads);
  EXPECT_EQ(shell.flows().size(), flows);
}

TEST(Navigate, HomeAndReloadFollowThePageKind) {
  ShellHarness shell;
  auto& view = shell.view_of(1);
  shell.flows().clear();

  shell.send_toolbar("home");
  EXPECT_EQ(shell.flows().back(), opened_site("home.example", 1));

  // A VYR page: its site is fetched again (not the last answer).
  shell.show_vyr_page(1, "vyr://shop.example", "<p>answer</p>");
  shell.post(events::Reload{});
  // Reload on a VYR page reopens its site rather than rewriting the last answer.
  EXPECT_EQ(shell.flows().back(), opened_site("shop.example", 1));

  // A web page reloads itself.
  shell.navigate_view(1, "https://example.com/");
  shell.send_toolbar("reload");
  // A web page is reloaded by a script run in its own view.
  EXPECT_EQ(view.last_script(), "location.reload()");

  // An internal page is rebuilt, not reloaded into the blank document under it.
  shell.send_toolbar("nav:about:history");
  shell.load_blank(1);
  const auto writes = view.scripts.size();
  shell.send_toolbar("reload");
  // One new write and no history growth, so the internal page is rebuilt in place.
  EXPECT_EQ(view.scripts.size(), writes + 1);
  EXPECT_TRUE(view.last_script().starts_with("document.open();document.write("));
  EXPECT_EQ(shell.tab(1).history.size(), 3u);
}

TEST(VyrResults, ShowVyrPageWritesThePageRecordsTheVisitAndUpdatesTheToolbar) {
  ShellHarness shell;
  // Unlike a typed address, the trailing slash stays in both the address and vyr_site here. The
  // visit is titled with the host.
  shell.show_vyr_page(1, "vyr://shop.example/", "<p>shop</p>");
  const Tab& tab = shell.tab(1);
  EXPECT_EQ(tab.address, "vyr://shop.example/");
  EXPECT_EQ(tab.vyr_site, "shop.example/");
  EXPECT_TRUE(shell.view_of(1).last_script().starts_with(
      "document.open();document.write(\"<p>shop</p>\");document.close();"));
  auto visits = shell.store().recent_visits(10);
  ASSERT_TRUE(visits);
  ASSERT_EQ(visits->size(), 1u);
  EXPECT_EQ(visits->front().url, "vyr://shop.example/");
  EXPECT_EQ(visits->front().title, "shop.example");
  EXPECT_EQ(shell.last_toolbar_script("window.__setUrl"),
            "window.__setUrl && window.__setUrl(\"vyr://shop.example/\");");
}

TEST(VyrResults, ResultsForAClosedTabAreIgnored) {
  ShellHarness shell;
  shell.post(events::NewTab{});
  shell.post(events::CloseTab{2});
  const auto scripts = shell.toolbar().scripts.size();
  // Tab 2 is closed, so both the late VYR page and the app load are dropped: no toolbar script, no
  // visit and no recreated tab.
  shell.show_vyr_page(2, "vyr://late.example");
  shell.post(events::LoadVyrApp{2, "https://app.late.example/", "late.example"});
  EXPECT_EQ(shell.toolbar().scripts.size(), scripts);
  EXPECT_TRUE(shell.store().recent_visits(10)->empty());
  EXPECT_EQ(shell.tab_ids(), (std::vector<TabId>{1}));
}

TEST(VyrResults, OfTwoOverlappingResultsTheLaterWins) {
  ShellHarness shell;
  shell.send_toolbar("home");
  // Two home requests are in flight. Whichever result arrives last is what the tab shows, even
  // when it is for another site.
  shell.send_toolbar("home");
  shell.show_vyr_page(1, "vyr://home.example", "<p>first</p>");
  shell.show_vyr_page(1, "vyr://other.example", "<p>second</p>");
  EXPECT_EQ(shell.tab(1).address, "vyr://other.example");
  EXPECT_NE(shell.view_of(1).last_script().find("second"), std::string::npos);
}

TEST(VyrResults, ABackgroundResultDoesNotTouchTheAddressField) {
  ShellHarness shell;
  shell.post(events::NewTab{});
  shell.show_vyr_page(2, "vyr://active.example");
  const auto urls = shell.toolbar().scripts_starting_with("window.__setUrl").size();
  // Tab 1 is in the background, so its address changes but no URL script goes to the toolbar.
  shell.show_vyr_page(1, "vyr://background.example");
  EXPECT_EQ(shell.toolbar().scripts_starting_with("window.__setUrl").size(), urls);
  EXPECT_EQ(shell.tab(1).address, "vyr://background.example");
}

TEST(VyrResults, LoadVyrAppMarksTheSiteThenTheAppNavigationTakesOver) {
  ShellHarness shell;
  shell.post(events::LoadVyrApp{1, "https://app.shop.example/start", "shop.example"});
  EXPECT_EQ(shell.tab(1).address, "vyr://shop.example");
  EXPECT_EQ(shell.tab(1).vyr_site, "shop.example");
  EXPECT_EQ(shell.view_of(1).loads.back(), "https://app.shop.example/start");
  EXPECT_EQ(shell.store().recent_visits(10)->front().url, "vyr://shop.example");

  // When the view reports the app's navigation, the tab becomes a web page: vyr_site clears and a
  // web entry follows the VYR one.
  shell.navigate_view(1, "https://app.shop.example/start");
  EXPECT_EQ(shell.tab(1).vyr_site, std::nullopt);
  EXPECT_EQ(shell.tab(1).history.size(), 2u);
}

TEST(VyrResults, OpenWebPageLoadsAndShowsItsToastOnceLoaded) {
  ShellHarness shell;
  shell.post(events::NewTab{});
  // The toast stays pending on tab 1 until its load finishes.
  shell.post(events::OpenWebPage{1, "https://plain.example", "No VYR site at plain.example"});
  auto& background = shell.view_of(1);
  EXPECT_EQ(background.loads.back(), "https://plain.example");
  EXPECT_EQ(shell.tab(1).address, "https://plain.example");

  const auto background_scripts = background.scripts.size();
  const auto active_scripts = shell.view_of(2).scripts.size();
  // Finishing the load writes the toast into tab 1's own view only, clears it, and records the
  // final URL as a visit.
  shell.finish_load(1, "https://plain.example/");
  EXPECT_EQ(background.scripts.size(), background_scripts + 1);
  EXPECT_EQ(shell.view_of(2).scripts.size(), active_scripts);
  EXPECT_EQ(shell.tab(1).pending_toast, std::nullopt);
  EXPECT_EQ(shell.store().recent_visits(10)->front().url, "https://plain.example/");

  // Shown once only.
  shell.finish_load(1, "https://plain.example/");
  EXPECT_EQ(background.scripts.size(), background_scripts + 1);

  // A later OpenWebPage without a toast clears an earlier one.
  shell.post(events::OpenWebPage{1, "https://a.example", "toast"});
  // A missing toast replaces the pending one instead of leaving it in place.
  shell.post(events::OpenWebPage{1, "https://b.example", std::nullopt});
  EXPECT_EQ(shell.tab(1).pending_toast, std::nullopt);
}

TEST(ContentView, OnlyWebLoadsAreRecordedAsVisits) {
  ShellHarness shell;
  shell.finish_load(1, "about:blank");
  // about:blank and file: loads are not recorded. The http load is, titled with its host.
  shell.finish_load(1, "file:///etc/passwd");
  EXPECT_TRUE(shell.store().recent_visits(10)->empty());
  shell.finish_load(1, "http://example.com/a");
  EXPECT_EQ(shell.store().recent_visits(10)->front().title, "example.com");
}

}  // namespace
}  // namespace velmoran::shell
