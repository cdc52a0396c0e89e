#include "shell/navigation/reload_home.hpp"

#include "shell/navigation/site_flows.hpp"
#include "shell/tabs/tab_lookup.hpp"

namespace velmoran::shell {

namespace {

// The tab shows a page written by OpenInternalPage: its current entry is that page.
bool shows_internal_page(const Tab& tab) {
  return tab.history_index < tab.history.size() &&
         tab.history[tab.history_index].kind == PageKind::Internal &&
         tab.history[tab.history_index].target == tab.address;
}

}  // namespace

void reload(ShellContext& context) {
  Tab* tab = active_tab(context.state);
  if (tab == nullptr) {
    return;
  }
  if (tab->vyr_site) {
    open_vyr_site(context, *tab->vyr_site, tab->id);
  } else if (shows_internal_page(*tab)) {
    // Under a written page the view's own document is the blank start page; reloading it
    // would wipe the page while the address field keeps the about: address.
    context.poster.post(events::OpenInternalPage{tab->address});
  } else {
    tab->view->eval("location.reload()");
  }
}

void go_home(ShellContext& context) {
  open_vyr_site(context, context.settings.home_site_host, context.state.active_tab);
}

}  // namespace velmoran::shell
