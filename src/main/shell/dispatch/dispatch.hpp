#pragma once
#include <string_view>

#include "shell/events/shell_event.hpp"
#include "shell/shell_context.hpp"

// The event loop's handler: every posted event, menu command and window event goes through
// here, one at a time, on the UI thread.
namespace velmoran::shell {

void dispatch(ShellContext& context, ShellEvent event);

// MenuCommand: the action of a chosen menu item; unknown ids do nothing.
void run_menu_command(ShellContext& context, std::string_view id);

// Window events. `width` and `height` are the new client size in physical pixels.
void window_resized(ShellContext& context, double width, double height);
void window_close_requested(ShellContext& context);

}  // namespace velmoran::shell
