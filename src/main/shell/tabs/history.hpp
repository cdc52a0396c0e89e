#pragma once
#include "shell/shell_context.hpp"
#include "shell/tabs/tab.hpp"

// Each tab's unified history over web, VYR and internal pages. Written pages leave no trace
// in the view's own history, so Back and Forward always go through this one.
namespace velmoran::shell {

// Appends `entry` as the tab's current entry, dropping any forward entries. Nothing is
// added when the tab was told to skip this push (a history move re-showing an entry) or
// when the current entry is the same page.
void push_history(Tab& tab, HistoryEntry entry);

// Moves the active tab by `delta` (-1 or +1) and shows that entry again: a VYR site is
// fetched anew, a web address loaded, an internal page rebuilt. Nothing at either end.
void go_history(ShellContext& context, int delta);

// For the Back and Forward buttons; false without an active tab or history.
bool can_go_back(const ShellState& state);
bool can_go_forward(const ShellState& state);

}  // namespace velmoran::shell
