#pragma once
#include <string>
#include <string_view>

namespace velmoran::kuvo {

// Every byte except ASCII letters, digits and "-" "." "_" "~" becomes "%" and two upper-case
// hex digits.
std::string percent_encode(std::string_view text);

// "%" and two hex digits become that byte, "+" becomes a space, anything else (including a
// lone "%") stays; the result is read as UTF-8 with invalid sequences replaced by U+FFFD.
std::string percent_decode(std::string_view text);

}  // namespace velmoran::kuvo
