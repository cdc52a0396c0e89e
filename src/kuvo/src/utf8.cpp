/*
 * Converts arbitrary bytes to valid UTF-8. It walks the input, copying each well-formed sequence
 * and writing one U+FFFD for each maximal invalid subpart, as sequence_length measures it. The
 * output never shrinks below one byte per input sequence, hence the reserve.
 */
#include "utf8.hpp"

namespace velmoran::kuvo {
namespace {

constexpr std::string_view replacement = "\xEF\xBF\xBD";

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Length of the valid sequence starting at `at`, or the number of bytes forming the maximal
// invalid subpart there, negated.
int sequence_length(std::string_view bytes, std::size_t at) {
  const auto lead = static_cast<unsigned char>(bytes[at]);
  if (lead < 0x80) return 1;
  int length = 0;
  // The second byte's range is narrowed to exclude overlong forms (E0, F0), surrogates (ED) and
  // values beyond U+10FFFF (F4).
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    // C0, C1, F5 to FF and stray continuation bytes each become one replacement and consume one
    // byte.
    return -1;
  }
  for (int i = 1; i < length; ++i) {
    // A sequence cut off at the end counts the bytes seen so far as one subpart. For E2 82 41, the
    // call returns -2, giving one U+FFFD followed by "A".
    if (at + i >= bytes.size()) return -i;
    const auto byte = static_cast<unsigned char>(bytes[at + i]);
    const bool ok = i == 1 ? (byte >= low && byte <= high) : is_continuation(byte);
    if (!ok) return -i;
  }
  return length;
}

}  // namespace

std::string utf8_lossy(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size());
  std::size_t at = 0;
  while (at < bytes.size()) {
    const int length = sequence_length(bytes, at);
    if (length > 0) {
      text.append(bytes.substr(at, static_cast<std::size_t>(length)));
      at += static_cast<std::size_t>(length);
    } else {
      text.append(replacement);
      at += static_cast<std::size_t>(-length);
    }
  }
  return text;
}

}  // namespace velmoran::kuvo
