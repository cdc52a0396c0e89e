#pragma once
#include <string>

#include "shell/events/tab_id.hpp"
#include "shell/shell_context.hpp"
#include "velmoran/error.hpp"

// Opening, selecting and closing tabs.
namespace velmoran::shell {

// Makes `id` active: shows only its view and places it in the content area.
void select_tab(ShellContext& context, TabId id);

// A new blank tab, selected and shown in the strip. The id is used up even when the view
// cannot be created; then no tab is added and the engine's error is returned.
Result<TabId> create_tab(ShellContext& context);

struct OpenedTab {
  bool opened = false;
  TabId id = 0;
};

// A new tab loading `url` as a web address (no navigation policy).
OpenedTab open_in_new_tab(ShellContext& context, const std::string& url);

// NewTab: a new tab on the home VYR site.
void new_tab(ShellContext& context);

// SelectTab: makes an existing tab active and shows its address.
void switch_to_tab(ShellContext& context, TabId id);

// CloseTab: closes the tab; closing the last one ends the program with status 0. When the
// active tab closes, the last tab of the strip becomes active.
void close_tab(ShellContext& context, TabId id);

}  // namespace velmoran::shell
