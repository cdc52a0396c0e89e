#pragma once
#include <string_view>

#include "shell/events/shell_event.hpp"

namespace velmoran::shell {

struct ShellContext;

// ToggleConsole: shows or hides the console view along the bottom and relays out.
void toggle_console(ShellContext& context);

// Feed the console page; they run whether the panel is open or hidden.
void console_entry(ShellContext& context, const events::ConsoleEntry& event);
void console_net(ShellContext& context, const events::ConsoleNet& event);
void console_result(ShellContext& context, const events::ConsoleResult& event);

// The console view's message handler: "shell-eval:" + code evaluates in the active tab,
// "key:" + name goes to the key handler, anything else is ignored. Only the console view
// may ask for an evaluation.
void handle_console_message(ShellContext& context, std::string_view message);

}  // namespace velmoran::shell
