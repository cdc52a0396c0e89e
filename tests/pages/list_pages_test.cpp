/*
 * Checks the History, Bookmarks and Downloads pages. Each body renders a heading plus either a
 * fixed empty-state line or a list of rows. Visible text is escaped as HTML, and addresses inside
 * onclick handlers are encoded with the single-quoted attribute string rules. row_label and
 * download_display_name supply the visible labels, and the page functions wrap the bodies in the
 * internal frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "velmoran/pages/frame.hpp"
#include "velmoran/pages/list_pages.hpp"

namespace velmoran::pages {
namespace {

TEST(ListPages, EmptyStates) {
  EXPECT_EQ(history_page_body({}),
            "<h1 class=\"page\">History</h1><p class=\"desc\">No history yet.</p>");
  EXPECT_EQ(bookmarks_page_body({}),
            "<h1 class=\"page\">Bookmarks</h1><p class=\"desc\">No bookmarks yet. Click the star "
            "in the toolbar to bookmark a page.</p>");
  EXPECT_EQ(downloads_page_body({}),
            "<h1 class=\"page\">Downloads</h1><p class=\"desc\">No downloads yet. Files you "
            "download are saved to your Downloads folder.</p>");
  EXPECT_EQ(history_page({}), internal_page_html(history_page_body({})));
}

TEST(ListPages, RowLabelFallsBackToTheAddressForBlankTitles) {
  // A non-blank title is kept verbatim, surrounding spaces included.
  EXPECT_EQ(row_label(" t ", "u"), " t ");
  EXPECT_EQ(row_label("", "u"), "u");
  EXPECT_EQ(row_label("  \t", "u"), "u");
  // A title made only of these multi-byte space characters also counts as blank.
  EXPECT_EQ(row_label("\xC2\xA0\xE3\x80\x80", "u"), "u");
}

TEST(ListPages, HistoryRowsInGivenOrderWithClearButton) {
  const std::vector<storage::Visit> visits = {{2, "https://a/?x='1'&y", "a", 20},
                                              {1, "https://b/", "   ", 10}};
  // The Clear history button appears only when there are visits, and rows keep the given order. In
  // the handler the quotes are backslash-escaped and the ampersand becomes &amp;, and the blank
  // title of the second visit falls back to its address.
  EXPECT_EQ(history_page_body(visits),
            "<h1 class=\"page\">History</h1><div class=\"toolbar\"><button class=\"chip\" "
            "onclick=\"send('clear-history')\">Clear history</button></div><div class=\"list\">"
            "<div class=\"row\" onclick=\"openUrl('https://a/?x=\\'1\\'&amp;y')\"><div "
            "class=\"rtitle\">a</div><div class=\"rurl\">https://a/?x='1'&amp;y</div></div>"
            "<div class=\"row\" onclick=\"openUrl('https://b/')\"><div "
            "class=\"rtitle\">https://b/</div><div class=\"rurl\">https://b/</div></div></div>");
}

TEST(ListPages, BookmarkRowsCarryTheRemoveControl) {
  const std::vector<storage::Bookmark> bookmarks = {{"https://a/\tb", "<T>"}};
  // The tab in the address becomes a space inside both handlers but stays a tab in the shown
  // address; the remove control joins the address to its command prefix in script.
  EXPECT_EQ(bookmarks_page_body(bookmarks),
            "<h1 class=\"page\">Bookmarks</h1><div class=\"list\"><div class=\"rowx\"><div "
            "class=\"row\" style=\"flex:1\" onclick=\"openUrl('https://a/ b')\"><div "
            "class=\"rtitle\">&lt;T&gt;</div><div class=\"rurl\">https://a/\tb</div></div><span "
            "class=\"x\" onclick=\"send('remove-bookmark:'+'https://a/ b')\">\xC3\x97</span>"
            "</div></div>");
}

TEST(ListPages, DownloadsNewestFirstWithBadges) {
  // The two flags map to badges: both set gives Completed, only the first gives Failed, and
  // neither gives Downloading.
  const std::vector<Download> downloads = {
      {"https://s/a", "/home/u/Downloads/a.zip", true, true},
      {"https://s/a", "/home/u/Downloads/a (1).zip", true, false},
      {"https://s/<b>", "", false, false},
  };
  const auto row = [](const char* name, const char* source, const char* css, const char* label) {
    return std::string(
               "<div class=\"rowx\"><div class=\"row\" style=\"flex:1\"><div "
               "class=\"rtitle\">") +
           name + "</div><div class=\"rurl\">" + source + "</div></div><span class=\"badge " + css +
           "\">" + label + "</span></div>";
  };
  // Rows come out in reverse of the given order, and the entry with an empty path is labelled
  // file.
  EXPECT_EQ(downloads_page_body(downloads),
            "<h1 class=\"page\">Downloads</h1><div class=\"list\">" +
                row("file", "https://s/&lt;b&gt;", "dl-run", "Downloading\xE2\x80\xA6") +
                row("a (1).zip", "https://s/a", "dl-err", "Failed") +
                row("a.zip", "https://s/a", "dl-ok", "Completed") + "</div>");
}

TEST(DownloadDisplayName, LastComponentOrFile) {
  struct Case {
    const char* path;
    const char* expected;
  } const cases[] = {
      {"/home/u/Downloads/report.pdf", "report.pdf"},
      {"report.pdf", "report.pdf"},
      {"/home/u/dir/", "dir"},
      {"/home/u/dir/.", "dir"},
      {"", "file"},
      {"/", "file"},
      {"/home/..", "file"},
      {"<x>.txt", "<x>.txt"},
  };
  for (const auto& c : cases) EXPECT_EQ(download_display_name(c.path), c.expected) << c.path;
}

}  // namespace
}  // namespace velmoran::pages
