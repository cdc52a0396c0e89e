#pragma once
#include <string_view>

namespace velmoran::shell {

// `text` without leading and trailing white space (space, tab, line breaks, form feed,
// vertical tab).
std::string_view trim_white_space(std::string_view text);

}  // namespace velmoran::shell
