/*
 * Implements the Ed25519 test key with libsodium. The constructor generates the pair, sign_base64
 * makes detached signatures, and base64 encodes both the public key and signatures. sig_file wraps
 * a signature in the JSON document that registry signature files use.
 */
#include "velmoran/test/test_signing_key.hpp"

#include <sodium.h>

#include <stdexcept>
#include <vector>

namespace velmoran::test {

std::string base64(std::string_view bytes) {
  // The encoded length counts a terminating NUL, and the string is built from the C string, which
  // drops it; 32 bytes give 45 with the NUL and 44 characters.
  const size_t size = sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  std::vector<char> text(size);
  sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                    bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  return std::string(text.data());
}

TestSigningKey::TestSigningKey() {
  // sodium_init must succeed before any other libsodium call, and calling it again for each key is
  // allowed.
  if (sodium_init() < 0) throw std::runtime_error("libsodium unavailable");
  crypto_sign_keypair(public_key_.data(), secret_key_.data());
}

std::string TestSigningKey::public_key_base64() const {
  return base64(
      std::string_view(reinterpret_cast<const char*>(public_key_.data()), public_key_.size()));
}

std::string TestSigningKey::sign_base64(std::string_view bytes) const {
  std::array<unsigned char, crypto_sign_BYTES> signature{};
  crypto_sign_detached(signature.data(), nullptr,
                       reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                       secret_key_.data());
  return base64(
      std::string_view(reinterpret_cast<const char*>(signature.data()), signature.size()));
}

std::string TestSigningKey::sig_file(std::string_view bytes, std::string_view key_id) const {
  // key_id is inserted without JSON escaping, so it must not contain quotes or backslashes.
  return R"({"alg":"ed25519","key_id":")" + std::string(key_id) + R"(","sig":")" +
         sign_base64(bytes) + R"("})";
}

}  // namespace velmoran::test
