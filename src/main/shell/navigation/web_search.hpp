#pragma once
#include <string>
#include <string_view>

namespace velmoran::shell {

// `text` as a query value: ASCII letters, digits and "-._~" stay, a space becomes "+",
// every other byte "%XX" in upper-case hexadecimal.
std::string encode_search_text(std::string_view text);

// search_endpoint + "?q=" + the encoded text.
std::string web_search_address(std::string_view search_endpoint, std::string_view text);

}  // namespace velmoran::shell
