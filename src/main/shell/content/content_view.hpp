#pragma once
#include <memory>

#include "platform/view.hpp"
#include "shell/events/tab_id.hpp"
#include "shell/shell_context.hpp"
#include "velmoran/error.hpp"

namespace velmoran::shell {

// Creates the content view of tab `tab`: blank at first, placed under the toolbar, with the
// shortcut-key and console scripts in every document, and its callbacks bound to `tab`.
Result<std::unique_ptr<platform::View>> create_content_view(ShellContext& context, TabId tab);

}  // namespace velmoran::shell
