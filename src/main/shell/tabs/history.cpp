/*
 * Keeps each tab's own back/forward list. push_history appends each page that is shown. go_history
 * moves the index and re-shows the entry through the normal navigation paths, setting
 * skip_next_push first so the resulting push is swallowed.
 */
#include "shell/tabs/history.hpp"

#include <utility>

#include "shell/navigation/site_flows.hpp"
#include "shell/tabs/tab_lookup.hpp"

namespace velmoran::shell {

void push_history(Tab& tab, HistoryEntry entry) {
  if (tab.skip_next_push) {
    tab.skip_next_push = false;
    return;
  }
  // Re-showing the current page, as Reload does, leaves the history unchanged.
  if (tab.history_index < tab.history.size() && tab.history[tab.history_index] == entry) {
    return;
  }
  if (!tab.history.empty()) {
    // Drops forward entries: with 4 entries and index 1, entries 0 and 1 are kept and the new
    // entry becomes index 2.
    tab.history.resize(tab.history_index + 1);
  }
  tab.history.push_back(std::move(entry));
  tab.history_index = tab.history.size() - 1;
}

void go_history(ShellContext& context, int delta) {
  Tab* tab = active_tab(context.state);
  if (tab == nullptr) {
    return;
  }
  // Signed arithmetic makes index 0 with delta -1 give -1, which is rejected instead of wrapping.
  auto target = static_cast<long long>(tab->history_index) + delta;
  if (target < 0 || target >= static_cast<long long>(tab->history.size())) {
    return;
  }
  tab->history_index = static_cast<std::size_t>(target);
  tab->skip_next_push = true;
  // The push this re-show causes is the one skip_next_push drops.
  const HistoryEntry entry = tab->history[tab->history_index];
  switch (entry.kind) {
    case PageKind::Vyr:
      open_vyr_site(context, entry.target, tab->id);
      break;
    case PageKind::Web:
      tab->view->load_url(entry.target);
      break;
    case PageKind::Internal:
      context.poster.post(events::OpenInternalPage{entry.target});
      break;
  }
}

bool can_go_back(const ShellState& state) {
  const Tab* tab = active_tab(state);
  return tab != nullptr && !tab->history.empty() && tab->history_index != 0;
}

bool can_go_forward(const ShellState& state) {
  const Tab* tab = active_tab(state);
  return tab != nullptr && tab->history_index + 1 < tab->history.size();
}

}  // namespace velmoran::shell
