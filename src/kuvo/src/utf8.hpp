#pragma once
#include <string>
#include <string_view>

namespace velmoran::kuvo {

// `bytes` as UTF-8 with every invalid sequence (maximal subpart) replaced by U+FFFD.
std::string utf8_lossy(std::string_view bytes);

}  // namespace velmoran::kuvo
