#pragma once
#include <string_view>

#include "shell/shell_context.hpp"

// The toolbar star: bookmarking the active tab's page and keeping the star in step.
namespace velmoran::shell {

// Whether the star is on for `address`: never for an empty or "about:" address, otherwise
// when the address is bookmarked (a failed query counts as not bookmarked).
bool star_state_for(ShellContext& context, std::string_view address);

// The star button: bookmarks the active tab's address with its page label as title, or
// removes the bookmark; internal pages and a new tab's empty address are left alone.
void toggle_bookmark(ShellContext& context);

}  // namespace velmoran::shell
