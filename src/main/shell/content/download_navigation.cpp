/*
 * Saves and puts back a tab's address, history and page state around a main-frame navigation that
 * may turn out to be a download. remember_shown_page takes the snapshot, forget_shown_page drops
 * it when a page loads, and restore_page_before_download applies it once when a download of the
 * pending address starts.
 */
#include "shell/content/download_navigation.hpp"

#include <utility>

namespace velmoran::shell {

void remember_shown_page(Tab& tab) {
  tab.before_navigation = ShownPage{tab.address,     tab.history,        tab.history_index,
                                    tab.vyr_site,    tab.skip_next_push, tab.holds_web_document,
                                    tab.waiting_page};
}

void forget_shown_page(Tab& tab) { tab.before_navigation.reset(); }

bool restore_page_before_download(Tab& tab, std::string_view url) {
  // Only when a snapshot exists and the tab still shows the download's address, i.e. no later
  // navigation moved it on.
  if (!tab.before_navigation || tab.address != url) {
    return false;
  }
  // The snapshot is taken out, so it is restored at most once.
  ShownPage shown = *std::exchange(tab.before_navigation, std::nullopt);
  tab.address = std::move(shown.address);
  tab.history = std::move(shown.history);
  tab.history_index = shown.history_index;
  tab.vyr_site = std::move(shown.vyr_site);
  tab.skip_next_push = shown.skip_next_push;
  tab.holds_web_document = shown.holds_web_document;
  tab.waiting_page = std::move(shown.waiting_page);
  return true;
}

}  // namespace velmoran::shell
