#pragma once
#include <string_view>

#include "shell/shell_context.hpp"

namespace velmoran::shell {

// A "key:" message from the toolbar, a content view or the console: posts the event the
// key name stands for, so it runs after the current handler. Unknown names do nothing.
void handle_key(ShellContext& context, std::string_view key_name);

}  // namespace velmoran::shell
