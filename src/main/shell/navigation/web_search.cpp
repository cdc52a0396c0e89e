/*
 * Builds search addresses by percent-encoding free text byte by byte, in the form style where a
 * space becomes "+".
 */
#include "shell/navigation/web_search.hpp"

namespace velmoran::shell {

namespace {

bool is_unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string encode_search_text(std::string_view text) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(text.size() * 3);
  for (char ch : text) {
    // The cast to unsigned keeps bytes at or above 0x80 from going negative when they index the
    // hex table, so a UTF-8 "é" (C3 A9) becomes "%C3%A9".
    const auto c = static_cast<unsigned char>(ch);
    if (is_unreserved(c)) {
      encoded += ch;
    } else if (c == ' ') {
      encoded += '+';
    } else {
      encoded += '%';
      encoded += hex[c >> 4];
      encoded += hex[c & 0x0F];
    }
  }
  return encoded;
}

std::string web_search_address(std::string_view search_endpoint, std::string_view text) {
  return std::string(search_endpoint) + "?q=" + encode_search_text(text);
}

}  // namespace velmoran::shell
