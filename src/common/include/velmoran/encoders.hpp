#pragma once
#include <string>
#include <string_view>

// The four text encoders every page and script builder uses. All are pure and never fail.
// Special characters are all ASCII, so non-ASCII bytes (UTF-8 continuation and lead bytes)
// are copied unchanged.
namespace velmoran {

// Text safe as HTML element content: "&", "<", ">" become entities; quotes are left alone.
std::string escape_html(std::string_view text);

// escape_html, then every double quote becomes "&quot;": for double-quoted attribute values
// that are not script (an image address, a placeholder).
std::string escape_attr_text(std::string_view text);

// A single-quoted script string literal safe inside a double-quoted HTML attribute whose value
// is script (onclick). Tabs and line breaks become spaces.
std::string js_attr_string(std::string_view text);

// A double-quoted script string literal, which is also a valid JSON string.
std::string js_string(std::string_view text);

}  // namespace velmoran
