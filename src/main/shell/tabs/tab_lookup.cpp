/*
 * Finds open tabs by id with a linear search over state.tabs and returns a pointer to the element
 * itself, or null. The active-tab forms look up state.active_tab the same way, so they return null
 * when that id names no open tab.
 */
#include "shell/tabs/tab_lookup.hpp"

#include <algorithm>

namespace velmoran::shell {

Tab* find_tab(ShellState& state, TabId id) {
  // The projection compares each Tab's id field, so if two tabs shared an id the first in the
  // strip would be returned.
  auto it = std::ranges::find(state.tabs, id, &Tab::id);
  return it == state.tabs.end() ? nullptr : &*it;
}

const Tab* find_tab(const ShellState& state, TabId id) {
  auto it = std::ranges::find(state.tabs, id, &Tab::id);
  return it == state.tabs.end() ? nullptr : &*it;
}

Tab* active_tab(ShellState& state) { return find_tab(state, state.active_tab); }

const Tab* active_tab(const ShellState& state) { return find_tab(state, state.active_tab); }

}  // namespace velmoran::shell
