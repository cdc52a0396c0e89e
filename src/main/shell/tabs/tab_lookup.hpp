#pragma once
#include "shell/events/tab_id.hpp"
#include "shell/shell_state.hpp"
#include "shell/tabs/tab.hpp"

namespace velmoran::shell {

// The open tab with `id`, or null.
Tab* find_tab(ShellState& state, TabId id);
const Tab* find_tab(const ShellState& state, TabId id);

// The tab whose id is `active_tab`, or null.
Tab* active_tab(ShellState& state);
const Tab* active_tab(const ShellState& state);

}  // namespace velmoran::shell
