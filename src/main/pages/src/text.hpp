#pragma once
#include <string>
#include <string_view>

// Small text helpers shared by the page builders.
namespace velmoran::pages::text {

// Every occurrence of `from` (not empty) replaced by `to`, scanning left to right.
std::string replace_all(std::string_view text, std::string_view from, std::string_view to);

// `text` without Unicode white space at both ends.
std::string_view trim(std::string_view text);

// The first character upper-cased with the full Unicode mapping (which may give more than one
// character), the rest unchanged.
std::string upper_first(std::string_view text);

// The full Unicode upper-case form of the first character alone; empty for an empty text.
std::string upper_first_char(std::string_view text);

}  // namespace velmoran::pages::text
