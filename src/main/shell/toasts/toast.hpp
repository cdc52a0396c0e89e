#pragma once
#include <string>

#include "platform/view.hpp"

namespace velmoran::shell {

struct ShellContext;

// Shows `text` as a transient box over the top centre of the page in `view`. The text is
// set as plain text, never parsed as markup.
void show_toast(platform::View& view, const std::string& text);

// The same in the active tab's view; nothing when no tab is active.
void show_toast(ShellContext& context, const std::string& text);

}  // namespace velmoran::shell
