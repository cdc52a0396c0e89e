/*
 * Seals text into a byte string laid out as the marker, a random nonce and the libsodium secretbox
 * output, and opens it again. seal and unseal compute the same header offset. is_plain_json tells
 * sealed content from unprotected JSON by the first non-white-space character.
 */
#include "session_sealing.hpp"

#include <sodium.h>

namespace velmoran::kuvo {
namespace {

// Never starts with white space or "{", so it cannot be mistaken for plain JSON.
constexpr std::string_view sealed_marker = "VLMS1";

// SecretKey must be exactly the size secretbox expects, or key.data() would be read past its end
// or short.
static_assert(crypto_secretbox_KEYBYTES == std::tuple_size_v<SecretKey>);

}  // namespace

std::string seal(std::string_view text, const SecretKey& key) {
  std::string sealed(sealed_marker);
  // The header is the 5-byte marker plus the 24-byte nonce, 29 bytes. A 10-byte text therefore
  // seals to 29 + 16 (MAC) + 10 = 55 bytes.
  const std::size_t header = sealed.size() + crypto_secretbox_NONCEBYTES;
  sealed.resize(header + crypto_secretbox_MACBYTES + text.size());
  auto* nonce = reinterpret_cast<unsigned char*>(sealed.data()) + sealed_marker.size();
  // A fresh nonce for every seal, stored in the output so unseal can read it back.
  randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(reinterpret_cast<unsigned char*>(sealed.data()) + header,
                        reinterpret_cast<const unsigned char*>(text.data()), text.size(), nonce,
                        key.data());
  return sealed;
}

std::optional<std::string> unseal(std::string_view sealed, const SecretKey& key) {
  const std::size_t header = sealed_marker.size() + crypto_secretbox_NONCEBYTES;
  // The shortest valid input is 45 bytes, the sealing of an empty text.
  if (!sealed.starts_with(sealed_marker) || sealed.size() < header + crypto_secretbox_MACBYTES) {
    return std::nullopt;
  }
  const auto* nonce = reinterpret_cast<const unsigned char*>(sealed.data()) + sealed_marker.size();
  const std::size_t box_size = sealed.size() - header;
  // The plaintext is the box minus its 16-byte MAC; open_easy fails when the MAC does not verify.
  std::string text(box_size - crypto_secretbox_MACBYTES, '\0');
  if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(text.data()),
                                 reinterpret_cast<const unsigned char*>(sealed.data()) + header,
                                 box_size, nonce, key.data()) != 0) {
    return std::nullopt;
  }
  return text;
}

bool is_plain_json(std::string_view content) {
  const std::size_t first = content.find_first_not_of(" \t\r\n\f\v");
  return first != std::string_view::npos && content[first] == '{';
}

SecretKey random_key() {
  SecretKey key;
  randombytes_buf(key.data(), key.size());
  return key;
}

}  // namespace velmoran::kuvo
