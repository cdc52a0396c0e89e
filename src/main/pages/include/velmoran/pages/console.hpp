#pragma once
#include <string>
#include <string_view>

namespace velmoran::pages {

// The console view's constant page (Chronicle, Signals, Wire, Shell).
std::string_view console_page_html();

// Injected into every content document: forwards console output and resource timings as
// "console-log:" messages.
std::string_view instrumentation_script();

// Evaluates `code` in a page and posts the outcome back as "console-result:" + JSON.
std::string eval_wrapper(std::string_view code);

// Scripts evaluated in the console view.
std::string console_entry_script(std::string_view kind, std::string_view message);
std::string console_net_script(std::string_view address);
std::string console_result_script(bool ok, std::string_view value);

}  // namespace velmoran::pages
