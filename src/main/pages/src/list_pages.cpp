/*
 * Builds the history, bookmarks and downloads pages. Each `*_page_body` produces an HTML fragment,
 * or a fixed empty-state message for an empty span, and each `*_page` wraps it in
 * `internal_page_html`. That frame defines the `send` and `openUrl` used by the rows' click
 * handlers.
 */
#include "velmoran/pages/list_pages.hpp"

#include "text.hpp"
#include "velmoran/encoders.hpp"
#include "velmoran/pages/frame.hpp"

namespace velmoran::pages {
namespace {

// `row_attrs` is inserted verbatim inside the opening tag, so a non-empty value must begin with a
// space.
std::string entry_row(std::string_view url, std::string_view title, std::string_view row_attrs) {
  return "<div class=\"row\"" + std::string(row_attrs) + " onclick=\"openUrl(" +
         js_attr_string(url) + ")\"><div class=\"rtitle\">" + escape_html(row_label(title, url)) +
         "</div><div class=\"rurl\">" + escape_html(url) + "</div></div>";
}

struct BadgeLook {
  std::string_view css_class;
  std::string_view label;
};

// An unfinished download shows as running whatever its `ok` flag says.
BadgeLook badge_of(const Download& download) {
  if (!download.done) return {"dl-run", "Downloading…"};
  if (download.ok) return {"dl-ok", "Completed"};
  return {"dl-err", "Failed"};
}

}  // namespace

// Only a title that is empty or all white space falls back to the URL. A non-blank title is
// returned untrimmed.
std::string row_label(std::string_view title, std::string_view url) {
  return std::string(text::trim(title).empty() ? url : title);
}

std::string history_page_body(std::span<const storage::Visit> visits) {
  if (visits.empty()) {
    return "<h1 class=\"page\">History</h1><p class=\"desc\">No history yet.</p>";
  }
  std::string body =
      "<h1 class=\"page\">History</h1><div class=\"toolbar\"><button class=\"chip\" "
      "onclick=\"send('clear-history')\">Clear history</button></div><div class=\"list\">";
  for (const auto& visit : visits) body += entry_row(visit.url, visit.title, "");
  body += "</div>";
  return body;
}

std::string bookmarks_page_body(std::span<const storage::Bookmark> bookmarks) {
  if (bookmarks.empty()) {
    return "<h1 class=\"page\">Bookmarks</h1><p class=\"desc\">No bookmarks yet. Click the star "
           "in the toolbar to bookmark a page.</p>";
  }
  std::string body = "<h1 class=\"page\">Bookmarks</h1><div class=\"list\">";
  for (const auto& bookmark : bookmarks) {
    // The remove mark is a sibling of the row, not inside it, so clicking it posts
    // 'remove-bookmark:' plus the URL without also opening the row.
    body += "<div class=\"rowx\">" + entry_row(bookmark.url, bookmark.title, " style=\"flex:1\"") +
            "<span class=\"x\" onclick=\"send('remove-bookmark:'+" + js_attr_string(bookmark.url) +
            ")\">×</span></div>";
  }
  body += "</div>";
  return body;
}

std::string downloads_page_body(std::span<const Download> downloads) {
  if (downloads.empty()) {
    return "<h1 class=\"page\">Downloads</h1><p class=\"desc\">No downloads yet. Files you "
           "download are saved to your Downloads folder.</p>";
  }
  std::string body = "<h1 class=\"page\">Downloads</h1><div class=\"list\">";
  // Iterates in reverse, so the last download in the span is listed first.
  for (auto it = downloads.rbegin(); it != downloads.rend(); ++it) {
    const auto badge = badge_of(*it);
    body += "<div class=\"rowx\"><div class=\"row\" style=\"flex:1\"><div class=\"rtitle\">" +
            escape_html(download_display_name(it->path)) + "</div><div class=\"rurl\">" +
            escape_html(it->source) + "</div></div><span class=\"badge " +
            std::string(badge.css_class) + "\">" + std::string(badge.label) + "</span></div>";
  }
  body += "</div>";
  return body;
}

std::string history_page(std::span<const storage::Visit> visits) {
  return internal_page_html(history_page_body(visits));
}

std::string bookmarks_page(std::span<const storage::Bookmark> bookmarks) {
  return internal_page_html(bookmarks_page_body(bookmarks));
}

std::string downloads_page(std::span<const Download> downloads) {
  return internal_page_html(downloads_page_body(downloads));
}

}  // namespace velmoran::pages
