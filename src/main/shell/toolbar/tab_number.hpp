#pragma once
#include <optional>
#include <string_view>

#include "shell/events/tab_id.hpp"

namespace velmoran::shell {

// The tab id in a "tab-select:" or "tab-close:" message: one or more decimal digits,
// optionally after one "+", nothing else, at most 4294967295.
std::optional<TabId> parse_tab_number(std::string_view text);

}  // namespace velmoran::shell
