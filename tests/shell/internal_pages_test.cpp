/*
 * Tests internal about: pages and the bookmark star. Opening an internal page writes freshly built
 * HTML into the active tab's view with a document.open/write script. It also records an Internal
 * history entry, clears the tab's VYR site, and sends the URL and an off star to the toolbar,
 * without recording a visit. build_internal_page is also checked directly for a distinct page per
 * known address. The star tests toggle a bookmark for the active web page in the store, and the
 * toolbar's star follows each change.
 */
#include <gtest/gtest.h>

#include "shell/internal_pages/open_internal_page.hpp"
#include "shell_harness.hpp"
#include "velmoran/pages/frame.hpp"
#include "velmoran/pages/version_page.hpp"

namespace velmoran::shell {
namespace {

using testing::ShellHarness;

TEST(InternalPages, AreWrittenIntoTheActiveTabWithFreshData) {
  ShellHarness shell;
  shell.post(events::NewTab{});
  shell.show_vyr_page(2, "vyr://shop.example");
  // This visit is recorded after the tab exists, yet must appear in the history page, which shows
  // the page is built when it is opened.
  ASSERT_TRUE(shell.store().record_visit("https://seen.example/", "seen.example"));

  // Lands in tab 2 because NewTab made it the active tab.
  shell.post(events::OpenInternalPage{"about:history"});
  const Tab& tab = shell.tab(2);
  EXPECT_EQ(tab.address, "about:history");
  EXPECT_EQ(tab.vyr_site, std::nullopt);
  EXPECT_EQ(tab.history.back(), (HistoryEntry{PageKind::Internal, "about:history"}));
  const std::string write = shell.view_of(2).last_script();
  EXPECT_TRUE(write.starts_with("document.open();document.write("));
  EXPECT_NE(write.find("seen.example"), std::string::npos);
  EXPECT_EQ(shell.last_toolbar_script("window.__setUrl"),
            "window.__setUrl && window.__setUrl(\"about:history\");");
  EXPECT_EQ(shell.last_toolbar_script("window.__setStar"),
            "window.__setStar && window.__setStar(false);");
  // Internal pages are not visits.
  EXPECT_EQ(shell.store().recent_visits(10)->size(), 2u);
}

TEST(InternalPages, AnUnknownAboutAddressShowsTheVersionPageUnderItsOwnAddress) {
  ShellHarness shell;
  shell.post(events::OpenInternalPage{"about:nothing"});
  // An unknown about: address gets the version page HTML but keeps the typed address in the tab
  // and the toolbar.
  EXPECT_EQ(shell.view_of(1).last_script(),
            pages::write_in_place_script(pages::version_page_html()));
  EXPECT_EQ(shell.tab(1).address, "about:nothing");
  EXPECT_EQ(shell.last_toolbar_script("window.__setUrl"),
            "window.__setUrl && window.__setUrl(\"about:nothing\");");
}

TEST(InternalPages, EachAddressGetsItsOwnPage) {
  ShellHarness shell;
  for (std::string_view url :
       {"about:history", "about:bookmarks", "about:downloads", "about:account"}) {
    // Each known address must build something other than the version page.
    EXPECT_NE(build_internal_page(shell.context(), url), pages::version_page_html()) << url;
  }
  EXPECT_NE(build_internal_page(shell.context(), "about:downloads").find("No downloads yet."),
            std::string::npos);
}

TEST(Star, TogglesTheBookmarkOfTheActivePage) {
  ShellHarness shell;
  shell.navigate_view(1, "https://shop.example/items/1");
  EXPECT_EQ(shell.last_toolbar_script("window.__setStar"),
            "window.__setStar && window.__setStar(false);");

  shell.send_toolbar("bookmark");
  auto bookmarks = shell.store().bookmarks();
  ASSERT_TRUE(bookmarks);
  ASSERT_EQ(bookmarks->size(), 1u);
  EXPECT_EQ(bookmarks->front().url, "https://shop.example/items/1");
  // The bookmark's title is the page's host.
  EXPECT_EQ(bookmarks->front().title, "shop.example");
  EXPECT_EQ(shell.last_toolbar_script("window.__setStar"),
            "window.__setStar && window.__setStar(true);");

  // Coming back to the page shows the star on.
  shell.navigate_view(1, "https://elsewhere.example/");
  shell.navigate_view(1, "https://shop.example/items/1");
  EXPECT_EQ(shell.last_toolbar_script("window.__setStar"),
            "window.__setStar && window.__setStar(true);");

  shell.send_toolbar("bookmark");
  EXPECT_TRUE(shell.store().bookmarks()->empty());
  EXPECT_EQ(shell.last_toolbar_script("window.__setStar"),
            "window.__setStar && window.__setStar(false);");
}

TEST(Star, DoesNothingOnInternalPagesOrANewTab) {
  ShellHarness shell;
  // A new tab has no page, so pressing the star sends no star script at all.
  const auto stars = shell.toolbar().scripts_starting_with("window.__setStar").size();
  shell.send_toolbar("bookmark");
  EXPECT_EQ(shell.toolbar().scripts_starting_with("window.__setStar").size(), stars);

  // Even with about:history bookmarked, the star on an internal page stays off, and pressing it
  // leaves the bookmark in place.
  ASSERT_TRUE(shell.store().add_bookmark("about:history", "about:history"));
  shell.send_toolbar("nav:about:history");
  EXPECT_EQ(shell.last_toolbar_script("window.__setStar"),
            "window.__setStar && window.__setStar(false);");
  shell.send_toolbar("bookmark");
  EXPECT_EQ(shell.store().bookmarks()->size(), 1u);
}

}  // namespace
}  // namespace velmoran::shell
