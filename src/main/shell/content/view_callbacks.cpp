/*
 * Turns a content view's engine reports into changes of its tab and posted shell events. A
 * navigation start snapshots the tab and records the new address and history entry; a finished
 * load drops the snapshot, records the visit and shows any pending toast; a download start may
 * roll the tab back to its snapshot. Tabs are looked up by id, so a report from a closed tab only
 * posts events.
 */
#include "shell/content/view_callbacks.hpp"

#include <utility>

#include "shell/content/download_navigation.hpp"
#include "shell/content/written_pages.hpp"
#include "shell/tabs/history.hpp"
#include "shell/tabs/page_label.hpp"
#include "shell/tabs/tab_lookup.hpp"
#include "shell/toasts/toast.hpp"
#include "shell/toolbar/bridge.hpp"

namespace velmoran::shell {

void on_navigation_starting(ShellContext& context, TabId tab, const std::string& url) {
  Tab* found = find_tab(context.state, tab);
  if (found != nullptr) {
    // The snapshot is taken before the tab changes, even for blank and data documents, so a
    // download can roll the tab back.
    remember_shown_page(*found);
    note_view_navigation(*found, url);
  }
  // The blank start document and data documents are not pages of the tab's own.
  if (url == "about:blank" || url.starts_with("data:")) {
    return;
  }
  // A real address becomes the tab's address and a web history entry, and leaves any VYR site.
  if (found != nullptr) {
    found->address = url;
    found->vyr_site.reset();
    push_history(*found, {PageKind::Web, url});
    if (context.state.active_tab == tab) {
      show_address(context, url);
    }
  }
  context.poster.post(events::ConsoleNet{url});
  push_tab_strip(context);
}

void on_load_finished(ShellContext& context, TabId tab, const std::string& url) {
  // Only web addresses go into history, not internal or data documents.
  if (url.starts_with("http://") || url.starts_with("https://")) {
    // History is best effort: a failed write must not disturb the page.
    (void)context.store.record_visit(url, page_label(url));
  }
  Tab* found = find_tab(context.state, tab);
  if (found == nullptr) {
    return;
  }
  forget_shown_page(*found);
  // Written only after the load, since a document arriving later would replace what is written.
  write_waiting_page(*found, url);
  if (!found->pending_toast) {
    return;
  }
  // Taken out so the toast shows once, on the document that has just finished loading.
  const std::string toast = *std::exchange(found->pending_toast, std::nullopt);
  show_toast(*found->view, toast);
}

void on_new_window(ShellContext& context, const std::string& url) {
  context.poster.post(events::NewWindowRequest{url});
}

void on_download_started(ShellContext& context, TabId tab, const std::string& url,
                         const std::string& path) {
  Tab* found = find_tab(context.state, tab);
  // The address bar and tab strip are refreshed only when the tab really went back.
  if (found != nullptr && restore_page_before_download(*found, url)) {
    if (context.state.active_tab == tab) {
      show_address(context, found->address);
    }
    push_tab_strip(context);
  }
  context.poster.post(events::DownloadStarted{url, path});
}

void on_download_finished(ShellContext& context, const std::string& url, const std::string& path,
                          bool ok) {
  context.poster.post(events::DownloadFinished{url, path, ok});
}

}  // namespace velmoran::shell
