#pragma once
// The signed VYR provider registry: a provider record per name, each with a
// detached Ed25519 signature file. A record is verified byte for byte before
// any of it is read.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "velmoran/error.hpp"
#include "velmoran/vyr/transport.hpp"

namespace velmoran::vyr {

// Where the registry lives and which key signs it. The program passes its
// build-time values; tests pass their own.
struct RegistrySettings {
  std::string base;             // absolute https address ending in "/registry"
  std::string key_id;           // the only key id a signature file may name
  std::string public_key;       // Ed25519 key, 44 characters of standard base64
  std::string operator_domain;  // the operator's domain, named by the trusted badge
};

struct SigFile {
  std::string alg;
  std::string key_id;
  std::string sig;
};

struct ProviderRecord {
  std::uint32_t version = 0;
  std::string id;
  std::string generated_at;
  std::uint64_t ttl_seconds = 0;
  std::optional<std::string> endpoint_ip;
  std::optional<std::string> sni;
  std::optional<std::string> pubkey_fingerprint;
  std::vector<std::string> capabilities;  // absent means empty
  std::string status;
  std::optional<std::string> trust_badge;
  std::string lease_expires_at;
};

using Ed25519PublicKey = std::array<unsigned char, 32>;

// The record of a registry name, fetched, verified and read.
Result<ProviderRecord> fetch_provider(const RegistrySettings& settings, std::string_view name,
                                      const TransportOptions& transport = {});

// The bytes of a registry file whose signature file (address + ".sig") verifies.
Result<std::string> fetch_verified(const RegistrySettings& settings, std::string_view address,
                                   const TransportOptions& transport = {});

// The registry's public key, decoded and checked.
Result<Ed25519PublicKey> registry_key(const RegistrySettings& settings);

// The strict readers of the two registry files (same rules as the VYR documents).
Result<SigFile> read_sig_file(std::string_view body);
Result<ProviderRecord> read_provider_record(std::string_view body);

}  // namespace velmoran::vyr
