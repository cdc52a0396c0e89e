/*
 * Parses a tab id from decimal digits, accepting one optional leading plus and nothing else;
 * leading zeros are allowed, so "007" gives 7.
 */
#include "shell/toolbar/tab_number.hpp"

#include <cstdint>
#include <limits>

namespace velmoran::shell {

std::optional<TabId> parse_tab_number(std::string_view text) {
  if (text.starts_with('+')) {
    text.remove_prefix(1);
  }
  // A lone "+" or an empty string leaves nothing to parse and is rejected.
  if (text.empty()) {
    return std::nullopt;
  }
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') {
      return std::nullopt;
    }
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    // Checking after each digit stops as soon as the value passes the largest TabId.
    if (value > std::numeric_limits<TabId>::max()) {
      return std::nullopt;
    }
  }
  return static_cast<TabId>(value);
}

}  // namespace velmoran::shell
