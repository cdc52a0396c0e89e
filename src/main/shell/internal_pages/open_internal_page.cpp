/*
 * Builds the shell's about: pages from stored visits, bookmarks, this run's downloads and the
 * session, and writes them into the active tab through write_page_in_place. The toolbar's address
 * and tab strip are updated even when there is no active tab.
 */
#include "shell/internal_pages/open_internal_page.hpp"

#include <vector>

#include "shell/content/written_pages.hpp"
#include "shell/tabs/history.hpp"
#include "shell/tabs/tab_lookup.hpp"
#include "shell/toolbar/bridge.hpp"
#include "velmoran/pages/account_page.hpp"
#include "velmoran/pages/list_pages.hpp"
#include "velmoran/pages/version_page.hpp"

namespace velmoran::shell {

std::string build_internal_page(ShellContext& context, std::string_view url) {
  if (url == "about:history") {
    return pages::history_page(context.store.recent_visits(pages::history_page_limit)
                                   .value_or(std::vector<storage::Visit>{}));
  }
  if (url == "about:bookmarks") {
    return pages::bookmarks_page(
        context.store.bookmarks().value_or(std::vector<storage::Bookmark>{}));
  }
  if (url == "about:downloads") {
    return pages::downloads_page(context.state.downloads);
  }
  if (url == "about:account") {
    return pages::account_page(context.state.session);
  }
  return pages::version_page_html();
}

void open_internal_page(ShellContext& context, const std::string& url) {
  const std::string page = build_internal_page(context, url);
  if (Tab* tab = active_tab(context.state)) {
    // The tab stops counting as a VYR site, so reload takes the internal-page path instead of
    // reopening the site.
    tab->vyr_site.reset();
    tab->address = url;
    push_history(*tab, {PageKind::Internal, url});
    write_page_in_place(*tab, page);
  }
  show_address(context, url);
  push_tab_strip(context);
}

}  // namespace velmoran::shell
