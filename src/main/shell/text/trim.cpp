/*
 * Trims the white space set from both ends by returning a view into the caller's text, so the
 * result is only valid while that text is.
 */
#include "shell/text/trim.hpp"

namespace velmoran::shell {

std::string_view trim_white_space(std::string_view text) {
  constexpr std::string_view white_space = " \t\n\r\f\v";
  const auto first = text.find_first_not_of(white_space);
  // Empty or all-white input yields an empty view; find_last_not_of is then never reached.
  if (first == std::string_view::npos) {
    return {};
  }
  const auto last = text.find_last_not_of(white_space);
  return text.substr(first, last - first + 1);
}

}  // namespace velmoran::shell
