#pragma once
// UTF-8 helpers for text that comes from outside: typed addresses, questions, answer
// bodies, request lines, file paths.
#include <string>
#include <string_view>

namespace velmoran {

// `text` without Unicode white space (the White_Space property) at both ends.
std::string_view trim_unicode_whitespace(std::string_view text);

// `bytes` as UTF-8 text, every ill-formed sequence (maximal subpart) replaced by U+FFFD.
std::string utf8_lossy(std::string_view bytes);

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool is_valid_utf8(std::string_view bytes);

}  // namespace velmoran
