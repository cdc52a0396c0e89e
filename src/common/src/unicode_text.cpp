/*
 * Overview: decode_first, which reads one well-formed UTF-8 sequence, is the only decoder here,
 * and all three public functions walk text with it. utf8_lossy copies each valid sequence and uses
 * maximal_subpart to decide how many bytes of a broken one collapse into a single U+FFFD.
 * trim_unicode_whitespace removes leading characters forward, and removes trailing ones through
 * trailing_white_space, which searches back for a whole sequence at the end. Trimming stops at the
 * first ill-formed sequence on either side.
 */
#include "velmoran/unicode_text.hpp"

#include <cstdint>
#include <optional>

namespace velmoran {
namespace {

struct Decoded {
  char32_t code_point;
  std::size_t length;
};

// The well-formed UTF-8 sequence at the start of `text`, if there is one.
std::optional<Decoded> decode_first(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(0);
  if (lead < 0x80) return Decoded{lead, 1};
  std::size_t length = 0;
  char32_t value = 0;
  char32_t minimum = 0;
  // Leads 0xC0 and 0xC1 could only encode overlong forms, and leads from 0xF5 up only values above
  // U+10FFFF, so they fall to the rejecting branch.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07, minimum = 0x10000;
  } else {
    return std::nullopt;
  }
  // The length is checked before the loop, so a sequence cut off at the end is rejected without
  // reading past the view.
  if (text.size() < length) return std::nullopt;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return std::nullopt;
    value = (value << 6) | (byte(i) & 0x3F);
  }
  // The minimum rejects overlong forms. Example: E0 80 80 decodes to 0, which is below 0x800.
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return std::nullopt;
  }
  return Decoded{value, length};
}

// Length of the longest prefix of `text` that could still begin a well-formed
// sequence; it is replaced by a single U+FFFD.
std::size_t maximal_subpart(std::string_view text) {
  // The caller must pass non-empty text. The narrowed second-byte ranges for E0, ED, F0 and F4
  // exclude overlongs, surrogates and values above U+10FFFF.
  const auto lead = static_cast<std::uint8_t>(text[0]);
  std::size_t expected = 0;
  std::uint8_t low = 0x80;
  std::uint8_t high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    expected = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    expected = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    expected = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 1;
  }
  std::size_t length = 1;
  // Example: E0 80 stops at length 1 because 0x80 is below 0xA0, so each byte gets its own U+FFFD.
  // E2 82 at the end of the input reaches length 2 and gets a single U+FFFD for both bytes.
  while (length < expected && length < text.size()) {
    const auto next = static_cast<std::uint8_t>(text[length]);
    const std::uint8_t lo = length == 1 ? low : 0x80;
    const std::uint8_t hi = length == 1 ? high : 0xBF;
    if (next < lo || next > hi) break;
    ++length;
  }
  return length;
}

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

// Length of the white space character ending `text`, or 0.
std::size_t trailing_white_space(std::string_view text) {
  // Example: a text ending in E3 80 80 (U+3000) fails at lengths 1 and 2, since 0x80 cannot begin
  // a sequence, and decodes at length 3. A final ASCII "a" decodes at length 1 and returns 0.
  for (std::size_t length = 1; length <= 4 && length <= text.size(); ++length) {
    const auto decoded = decode_first(text.substr(text.size() - length));
    if (decoded && decoded->length == length) {
      return is_white_space(decoded->code_point) ? length : 0;
    }
  }
  return 0;
}

}  // namespace

std::string_view trim_unicode_whitespace(std::string_view text) {
  while (!text.empty()) {
    const auto decoded = decode_first(text);
    if (!decoded || !is_white_space(decoded->code_point)) break;
    text.remove_prefix(decoded->length);
  }
  while (const std::size_t length = trailing_white_space(text)) {
    text.remove_suffix(length);
  }
  return text;
}

std::string utf8_lossy(std::string_view bytes) {
  std::string text;
  // Only a capacity guess; each replacement writes three bytes, so the result may be longer than
  // the input.
  text.reserve(bytes.size());
  while (!bytes.empty()) {
    if (const auto decoded = decode_first(bytes)) {
      text.append(bytes.substr(0, decoded->length));
      bytes.remove_prefix(decoded->length);
    } else {
      text.append("\xEF\xBF\xBD");
      bytes.remove_prefix(maximal_subpart(bytes));
    }
  }
  return text;
}

bool is_valid_utf8(std::string_view bytes) {
  while (!bytes.empty()) {
    const auto decoded = decode_first(bytes);
    if (!decoded) return false;
    bytes.remove_prefix(decoded->length);
  }
  return true;
}

}  // namespace velmoran
