#pragma once
#include "shell/events/shell_event.hpp"

namespace velmoran::shell {

struct ShellContext;

// Find in the active tab's page, driven by the toolbar's find bar.
void show_find_bar(ShellContext& context);
void close_find_bar(ShellContext& context);
void find_text(ShellContext& context, const events::FindText& event);
void find_next(ShellContext& context);
void find_previous(ShellContext& context);

}  // namespace velmoran::shell
