#pragma once
#include <string>
#include <string_view>

namespace velmoran::kuvo {

// The small page the loopback listener shows in the sign-in tab. Title and message are plain
// text; both are HTML-escaped here.
std::string answer_page_html(std::string_view title, std::string_view message);

}  // namespace velmoran::kuvo
