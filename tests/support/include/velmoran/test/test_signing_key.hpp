#pragma once
// An Ed25519 key pair made at test time (libsodium), for signing registry
// files and anything else a test must sign.
#include <array>
#include <string>
#include <string_view>

namespace velmoran::test {

class TestSigningKey {
 public:
  TestSigningKey();  // a fresh random key pair

  // The 32-byte public key as 44 characters of standard base64.
  std::string public_key_base64() const;
  // The detached 64-byte signature of `bytes` as standard padded base64.
  std::string sign_base64(std::string_view bytes) const;
  // A registry signature file for `bytes`:
  // {"alg":"ed25519","key_id":KEY_ID,"sig":BASE64}
  std::string sig_file(std::string_view bytes, std::string_view key_id) const;

 private:
  std::array<unsigned char, 32> public_key_{};
  std::array<unsigned char, 64> secret_key_{};
};

// Standard padded base64 of `bytes`.
std::string base64(std::string_view bytes);

}  // namespace velmoran::test
