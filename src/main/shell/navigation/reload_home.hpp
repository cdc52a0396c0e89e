#pragma once
#include "shell/shell_context.hpp"

namespace velmoran::shell {

// Reload by page kind in the active tab: a VYR site is fetched anew (its front page, not
// the last answer), an internal page is rebuilt with fresh data, a web page reloads.
void reload(ShellContext& context);

// Opens the home VYR site in the active tab.
void go_home(ShellContext& context);

}  // namespace velmoran::shell
