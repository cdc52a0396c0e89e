/*
 * Percent-encoding for query values and decoding for the redirect's query. percent_encode escapes
 * every byte except letters, digits and "-" "." "_" "~". percent_decode reverses that, also reads
 * "+" as a space, and passes the result through utf8_lossy.
 */
#include "velmoran/kuvo/percent_encoding.hpp"

#include <optional>

#include "velmoran/unicode_text.hpp"

namespace velmoran::kuvo {
namespace {

bool is_unreserved(unsigned char byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
         (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~';
}

std::optional<int> hex_value(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'a' && digit <= 'f') return digit - 'a' + 10;
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  return std::nullopt;
}

}  // namespace

std::string percent_encode(std::string_view text) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (is_unreserved(byte)) {
      encoded += c;
    } else {
      encoded += '%';
      // A space (0x20) becomes "%20" and "/" becomes "%2F".
      encoded += hex[byte >> 4];
      encoded += hex[byte & 0x0F];
    }
  }
  return encoded;
}

std::string percent_decode(std::string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A "%" with fewer than two characters after it, or followed by a non-hex digit, is kept as
    // text: "%4" and "%zz" both stay as written.
    if (c == '%' && i + 2 < text.size()) {
      const auto high = hex_value(text[i + 1]);
      const auto low = hex_value(text[i + 2]);
      if (high && low) {
        // "%41" gives 4*16 + 1 = 65, which is "A".
        bytes += static_cast<char>(*high * 16 + *low);
        i += 2;
        continue;
      }
    }
    // Only a literal "+" becomes a space; "%2B" has already produced "+" above and skipped this
    // line.
    bytes += c == '+' ? ' ' : c;
  }
  return utf8_lossy(bytes);
}

}  // namespace velmoran::kuvo
