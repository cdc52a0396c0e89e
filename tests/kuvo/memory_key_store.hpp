#pragma once
// A key store kept in memory, for tests that need a working keyring without a Secret Service,
// and one that is never reachable, for the "no keyring" path.
#include <memory>
#include <mutex>
#include <optional>

#include "velmoran/kuvo/key_store.hpp"
#include "velmoran/kuvo/session_file.hpp"

namespace velmoran::test {

class MemoryKeyStore final : public kuvo::KeyStore {
 public:
  Result<std::optional<kuvo::SecretKey>> find_key() const override {
    std::lock_guard lock(mutex_);
    return key_;
  }
  Result<void> store_key(const kuvo::SecretKey& key) const override {
    std::lock_guard lock(mutex_);
    key_ = key;
    return {};
  }

 private:
  mutable std::mutex mutex_;
  mutable std::optional<kuvo::SecretKey> key_;
};

class UnreachableKeyStore final : public kuvo::KeyStore {
 public:
  Result<std::optional<kuvo::SecretKey>> find_key() const override {
    return fail("keyring unreachable");
  }
  Result<void> store_key(const kuvo::SecretKey&) const override {
    return fail("keyring unreachable");
  }
};

// A session file in `data_dir` whose key lives in memory.
inline kuvo::SessionFile memory_session_file(std::filesystem::path data_dir) {
  return {std::move(data_dir), std::make_shared<MemoryKeyStore>()};
}

}  // namespace velmoran::test
