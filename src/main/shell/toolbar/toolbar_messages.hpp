#pragma once
#include <string_view>

#include "shell/shell_context.hpp"

namespace velmoran::shell {

// Everything the toolbar page sends. Unknown or malformed messages are ignored.
void handle_toolbar_message(ShellContext& context, std::string_view message);

}  // namespace velmoran::shell
