#pragma once
// UTF-8 helpers for text that comes from outside (questions, answer bodies,
// attribution codes).
#include <string>
#include <string_view>

namespace velmoran::vyr {

// `text` without Unicode white space (the White_Space property) at both ends.
std::string_view trim_unicode_whitespace(std::string_view text);

// `bytes` as UTF-8 text, every ill-formed sequence replaced by U+FFFD.
std::string utf8_lossy(std::string_view bytes);

}  // namespace velmoran::vyr
