/*
 * Applies the result events that the VYR flows post back to a tab: a composed page written into
 * the view, a site's web app loaded from its app address, or a plain web address loaded with a
 * toast kept for later. The first two drop the event when the tab has closed. Otherwise they set
 * the address, the VYR site and the history entry, record a visit and refresh the toolbar.
 */
#include "shell/navigation/vyr_results.hpp"

#include <string>

#include "shell/content/written_pages.hpp"
#include "shell/tabs/history.hpp"
#include "shell/tabs/page_label.hpp"
#include "shell/tabs/tab_lookup.hpp"
#include "shell/toolbar/bridge.hpp"

namespace velmoran::shell {

namespace {

constexpr std::string_view vyr_scheme = "vyr://";

// The history target of a VYR site: the host, without any path.
std::string site_host(std::string_view site) { return std::string(site.substr(0, site.find('/'))); }

void record_visit(ShellContext& context, const std::string& address) {
  // History is best effort: a failed write must not disturb the page.
  (void)context.store.record_visit(address, page_label(address));
}

void refresh_toolbar_for(ShellContext& context, TabId tab, const std::string& address) {
  if (context.state.active_tab == tab) {
    show_address(context, address);
  }
  push_tab_strip(context);
}

}  // namespace

void show_vyr_page(ShellContext& context, const events::ShowVyrPage& event) {
  Tab* tab = find_tab(context.state, event.tab);
  if (tab == nullptr) {
    return;
  }
  tab->address = event.url;
  if (event.url.starts_with(vyr_scheme)) {
    const std::string site = event.url.substr(vyr_scheme.size());
    push_history(*tab, {PageKind::Vyr, site_host(site)});
    tab->vyr_site = site;
  } else {
    tab->vyr_site.reset();
  }
  write_page_in_place(*tab, event.html);
  record_visit(context, event.url);
  refresh_toolbar_for(context, event.tab, event.url);
}

void load_vyr_app(ShellContext& context, const events::LoadVyrApp& event) {
  Tab* tab = find_tab(context.state, event.tab);
  if (tab == nullptr) {
    return;
  }
  const std::string address = std::string(vyr_scheme) + event.host;
  tab->address = address;
  tab->vyr_site = event.host;
  push_history(*tab, {PageKind::Vyr, site_host(event.host)});
  tab->view->load_url(event.app_url);
  record_visit(context, address);
  refresh_toolbar_for(context, event.tab, address);
}

void open_web_page(ShellContext& context, const events::OpenWebPage& event) {
  if (Tab* tab = find_tab(context.state, event.tab)) {
    tab->address = event.url;
    tab->pending_toast = event.toast;
    tab->view->load_url(event.url);
  }
  // The address field and tab strip are refreshed even when the tab is gone.
  if (context.state.active_tab == event.tab) {
    show_address(context, event.url);
  }
  push_tab_strip(context);
}

}  // namespace velmoran::shell
