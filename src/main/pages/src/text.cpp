/*
 * Unicode-aware text helpers built on ICU. Strings are treated as UTF-8 and decoded one code point
 * at a time with the ICU macros. Ill-formed bytes decode to a negative value, which the helpers
 * treat as a non-space character and copy unchanged.
 */
#include "text.hpp"

#include <unicode/uchar.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <array>
#include <cstdint>

namespace velmoran::pages::text {
namespace {

// Decodes the code point at `pos`; invalid bytes count as one character of their own.
UChar32 decode_at(std::string_view text, std::size_t pos, std::size_t& next) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int32_t>(text.size());
  auto index = static_cast<std::int32_t>(pos);
  UChar32 c = 0;
  // Advances `index` past one code point, or past the ill-formed bytes, setting `c` negative for
  // the latter.
  U8_NEXT(bytes, index, length, c);
  next = static_cast<std::size_t>(index);
  return c;
}

// Code points of the last character before `end`, for trimming from the right.
UChar32 decode_before(std::string_view text, std::size_t end, std::size_t& start) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  auto index = static_cast<std::int32_t>(end);
  UChar32 c = 0;
  // Steps back one code point from `end`, never before offset 0.
  U8_PREV(bytes, 0, index, c);
  start = static_cast<std::size_t>(index);
  return c;
}

// Negative values from ill-formed bytes must not reach the property lookup, and they never count
// as space.
bool is_space(UChar32 c) { return c >= 0 && u_hasBinaryProperty(c, UCHAR_WHITE_SPACE); }

}  // namespace

std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (true) {
    const auto hit = text.find(from, pos);
    // An empty `from` ends the loop at once, so the text is copied unchanged instead of looping
    // forever.
    if (hit == std::string_view::npos || from.empty()) break;
    out.append(text.substr(pos, hit - pos));
    out.append(to);
    pos = hit + from.size();
  }
  out.append(text.substr(pos));
  return out;
}

// Example: " \thi\n" gives "hi". A text that is all white space gives an empty view.
std::string_view trim(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size()) {
    std::size_t next = 0;
    if (!is_space(decode_at(text, begin, next))) break;
    begin = next;
  }
  std::size_t end = text.size();
  while (end > begin) {
    std::size_t start = 0;
    if (!is_space(decode_before(text, end, start))) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

std::string upper_first_char(std::string_view text) {
  if (text.empty()) return {};
  std::size_t next = 0;
  const UChar32 c = decode_at(text, 0, next);
  // An ill-formed first sequence is returned as it is.
  if (c < 0) return std::string(text.substr(0, next));
  std::array<UChar, 2> source{};
  std::int32_t source_length = 0;
  U16_APPEND_UNSAFE(source.data(), source_length, c);
  // Full mappings are at most three characters, each at most two UTF-16 units.
  std::array<UChar, 8> upper{};
  UErrorCode status = U_ZERO_ERROR;
  const auto upper_length = u_strToUpper(upper.data(), static_cast<std::int32_t>(upper.size()),
                                         source.data(), source_length, "", &status);
  // On any ICU failure the original first character is kept.
  if (U_FAILURE(status)) return std::string(text.substr(0, next));
  std::string out;
  // Converts the upper-case UTF-16 result back to UTF-8, so "ß" gives "SS".
  for (std::int32_t i = 0; i < upper_length;) {
    UChar32 u = 0;
    U16_NEXT(upper.data(), i, upper_length, u);
    std::array<std::uint8_t, 4> utf8{};
    std::int32_t utf8_length = 0;
    U8_APPEND_UNSAFE(utf8.data(), utf8_length, u);
    out.append(reinterpret_cast<const char*>(utf8.data()), static_cast<std::size_t>(utf8_length));
  }
  return out;
}

std::string upper_first(std::string_view text) {
  if (text.empty()) return {};
  std::size_t next = 0;
  decode_at(text, 0, next);
  // `next` is the byte length of the first character, so only that character is replaced.
  return upper_first_char(text) + std::string(text.substr(next));
}

}  // namespace velmoran::pages::text
