#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "velmoran/error.hpp"

namespace velmoran::kuvo {

// The key that seals the session file.
using SecretKey = std::array<unsigned char, 32>;

// Keeps the session-file key somewhere only the current user can read it.
// Implementations must be safe to call from any thread.
class KeyStore {
 public:
  virtual ~KeyStore() = default;
  // The stored key, nothing when none is stored yet, or an error when the store cannot be
  // reached.
  virtual Result<std::optional<SecretKey>> find_key() const = 0;
  // Stores `key`, replacing any earlier one.
  virtual Result<void> store_key(const SecretKey& key) const = 0;
};

// The user's Secret Service keyring (libsecret). `key_id` tells apart the keys of
// different data folders.
std::shared_ptr<const KeyStore> secret_service_key_store(std::string key_id);

}  // namespace velmoran::kuvo
