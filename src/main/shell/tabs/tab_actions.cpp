/*
 * Creates, selects, switches and closes tabs in ShellState. It keeps the active tab's view the
 * only visible one and keeps the address field and tab strip in step. create_tab is the shared
 * step: it takes the next id, builds the view, appends the tab and selects it.
 */
#include "shell/tabs/tab_actions.hpp"

#include <algorithm>

#include "shell/content/content_view.hpp"
#include "shell/layout/layout.hpp"
#include "shell/navigation/site_flows.hpp"
#include "shell/tabs/tab_lookup.hpp"
#include "shell/toolbar/bridge.hpp"

namespace velmoran::shell {

void select_tab(ShellContext& context, TabId id) {
  context.state.active_tab = id;
  for (Tab& tab : context.state.tabs) {
    tab.view->set_visible(tab.id == id);
  }
  if (Tab* tab = active_tab(context.state)) {
    // Hidden views are not resized here; the selected view gets the current content area each time
    // it is selected.
    tab->view->set_bounds(content_area(context.state));
  }
}

Result<TabId> create_tab(ShellContext& context) {
  const TabId id = context.state.next_tab_id++;
  auto view = create_content_view(context, id);
  if (!view) {
    return std::unexpected(view.error());
  }
  Tab tab;
  tab.id = id;
  tab.view = std::move(*view);
  context.state.tabs.push_back(std::move(tab));
  select_tab(context, id);
  // The address field and star follow the active tab: clear what the previous tab left.
  show_address(context, "");
  push_tab_strip(context);
  return id;
}

OpenedTab open_in_new_tab(ShellContext& context, const std::string& url) {
  // The id is read before create_tab consumes it, so it can be reported even when creation fails.
  const TabId id = context.state.next_tab_id;
  if (!create_tab(context)) {
    return {false, id};
  }
  find_tab(context.state, id)->view->load_url(url);
  return {true, id};
}

void new_tab(ShellContext& context) {
  if (auto id = create_tab(context)) {
    open_vyr_site(context, context.settings.home_site_host, *id);
  }
}

void switch_to_tab(ShellContext& context, TabId id) {
  Tab* tab = find_tab(context.state, id);
  if (tab == nullptr) {
    return;
  }
  select_tab(context, id);
  show_address(context, tab->address);
  push_tab_strip(context);
}

void close_tab(ShellContext& context, TabId id) {
  auto& tabs = context.state.tabs;
  auto it = std::ranges::find(tabs, id, &Tab::id);
  if (it != tabs.end()) {
    it->view->set_visible(false);
    tabs.erase(it);
    if (tabs.empty()) {
      // Closing the last tab ends the program with status 0.
      context.platform.quit(0);
      return;
    }
    if (id == context.state.active_tab) {
      // Closing the active tab selects the most recently opened remaining tab; closing any other
      // tab keeps the current selection.
      select_tab(context, tabs.back().id);
      show_address(context, tabs.back().address);
    }
  }
  push_tab_strip(context);
}

}  // namespace velmoran::shell
