#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "shell/events/shell_event.hpp"
#include "shell/events/tab_id.hpp"
#include "shell/shell_context.hpp"

// Messages that pages in a content view send with window.ipc.postMessage. Page actions of
// internal pages are honoured only while the sending tab shows an internal page; script
// evaluation is never accepted from a content view.
namespace velmoran::shell {

void handle_page_message(ShellContext& context, TabId tab, std::string_view message);

// The console event a "console-log:" / "console-result:" payload stands for; nullopt when
// the payload is not JSON.
std::optional<events::ConsoleEntry> parse_console_log(std::string_view json);
std::optional<events::ConsoleResult> parse_console_result(std::string_view json);

}  // namespace velmoran::shell
