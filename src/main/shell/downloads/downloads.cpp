#include "shell/downloads/downloads.hpp"

#include <algorithm>
#include <ranges>
#include <string>

#include "shell/internal_pages/open_internal_page.hpp"
#include "shell/shell_context.hpp"
#include "shell/tabs/tab_lookup.hpp"
#include "shell/toasts/toast.hpp"
#include "velmoran/pages/download.hpp"

namespace velmoran::shell {

void download_started(ShellContext& context, const events::DownloadStarted& event) {
  context.state.downloads.push_back({.source = event.source, .path = event.path});
  show_toast(context, "Downloading " + pages::download_display_name(event.path) + "\u2026");
}

void download_finished(ShellContext& context, const events::DownloadFinished& event) {
  // The engine names a finished download only by its address, so with two running downloads
  // of one address the newest still running one takes the completion.
  auto newest_first = context.state.downloads | std::views::reverse;
  const auto running = std::ranges::find_if(newest_first, [&](const pages::Download& download) {
    return !download.done && download.source == event.source;
  });
  if (running != newest_first.end()) {
    running->done = true;
    running->ok = event.ok;
    if (!event.path.empty()) {
      running->path = event.path;
    }
  }

  // The list is redrawn before the toast: writing the page replaces the document, which
  // would take a toast shown earlier with it.
  if (const Tab* tab = active_tab(context.state);
      tab != nullptr && tab->address == "about:downloads") {
    open_internal_page(context, "about:downloads");
  }
  const std::string name = pages::download_display_name(event.path);
  show_toast(context, event.ok ? "Downloaded " + name : "Download failed: " + name);
}

}  // namespace velmoran::shell
