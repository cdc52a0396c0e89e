/*
 * Tracks, per tab, whether the view holds a web document and which composed page waits for a blank
 * one. write_page_in_place writes at once or stores the page and loads the blank address. View
 * reports then come through note_view_navigation, which drops the stored page on a web navigation,
 * and write_waiting_page, which writes it once the blank document has loaded.
 */
#include "shell/content/written_pages.hpp"

#include <utility>

#include "velmoran/pages/frame.hpp"

namespace velmoran::shell {

namespace {

constexpr std::string_view blank_address = "about:blank";

bool is_shell_document_address(std::string_view url) {
  return url == blank_address || url.starts_with("data:");
}

void write_now(Tab& tab, std::string_view page) {
  tab.view->eval(pages::write_in_place_script(page));
  tab.holds_web_document = false;
}

}  // namespace

void write_page_in_place(Tab& tab, std::string_view page) {
  // A blank load is already under way, so only the stored page is replaced.
  if (tab.waiting_page) {
    *tab.waiting_page = std::string(page);
    return;
  }
  if (!tab.holds_web_document) {
    write_now(tab, page);
    return;
  }
  tab.waiting_page = std::string(page);
  tab.view->load_url(std::string(blank_address));
}

bool shows_written_page(const Tab& tab) { return !tab.holds_web_document && !tab.waiting_page; }

void note_view_navigation(Tab& tab, std::string_view url) {
  if (is_shell_document_address(url)) {
    tab.holds_web_document = false;
    return;
  }
  tab.holds_web_document = true;
  tab.waiting_page.reset();
}

void write_waiting_page(Tab& tab, std::string_view url) {
  if (url != blank_address || !tab.waiting_page) {
    return;
  }
  write_now(tab, *std::exchange(tab.waiting_page, std::nullopt));
}

}  // namespace velmoran::shell
