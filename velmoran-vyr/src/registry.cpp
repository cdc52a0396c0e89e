/*
 * Fetches registry files over HTTPS and accepts their bytes only once a detached Ed25519
 * signature, fetched from the same address plus ".sig", verifies against the configured key.
 * fetch_verified builds one HttpClient and downloads the file, then its signature. It reads the
 * signature file, checks algorithm, key id and length, decodes the key with registry_key, and
 * verifies over the exact downloaded bytes. Only after that does fetch_provider parse the record.
 */
#include "velmoran/vyr/registry.hpp"

#include <sodium.h>

#include "http_request.hpp"
#include "velmoran/log.hpp"

namespace velmoran::vyr {
namespace {

constexpr std::string_view log_target = "velmoran_vyr::registry";
constexpr std::string_view registry_user_agent = "Velmoran/0.3.3";
constexpr std::chrono::milliseconds registry_timeout{15000};

// Standard base64 with its padding present and canonical; nothing skipped,
// nothing left over.
std::optional<std::vector<unsigned char>> decode_base64(std::string_view text) {
  // Each 4 characters hold at most 3 bytes, plus 3 spare. An 88-character signature gets room for
  // 69 bytes, and a 44-character key gets room for 36.
  std::vector<unsigned char> bytes(text.size() / 4 * 3 + 3);
  size_t length = 0;
  // A null ignore set means no character is skipped, and a null end pointer makes trailing input a
  // failure, which the function reports as nonzero.
  if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length,
                        nullptr, sodium_base64_VARIANT_ORIGINAL) != 0) {
    return std::nullopt;
  }
  // The buffer is shrunk to the decoded length, for example 64 for a signature.
  bytes.resize(length);
  return bytes;
}

Result<std::string> fetch_body(const HttpClient& client, const std::string& address) {
  // No Accept header: the registry serves plain files.
  auto response = client.send({.url = address, .headers = {"Accept:"}});
  // A failed send, a status outside 200..299 and a truncated body all fail, so a partial file
  // never reaches signature verification.
  if (!response) return fail("fetching " + address, response.error());
  if (response->status < 200 || response->status > 299) {
    return fail("fetching " + address, http_status_error(response->status));
  }
  if (response->body_error) return fail("fetching " + address, *response->body_error);
  return std::move(response->body);
}

}  // namespace

Result<ProviderRecord> fetch_provider(const RegistrySettings& settings, std::string_view name,
                                      const TransportOptions& transport) {
  const std::string address = settings.base + "/providers/" + std::string(name) + ".json";
  auto bytes = fetch_verified(settings, address, transport);
  if (!bytes) return std::unexpected(bytes.error());
  auto record = read_provider_record(*bytes);
  if (!record) return fail("parsing provider record", record.error());
  return record;
}

Result<std::string> fetch_verified(const RegistrySettings& settings, std::string_view address,
                                   const TransportOptions& transport) {
  const std::string file_address(address);
  const std::string sig_address = file_address + ".sig";

  // One client serves both downloads, so the signature request can reuse the file's connection.
  auto client = HttpClient::build({.user_agent = std::string(registry_user_agent),
                                   .timeout = registry_timeout,
                                   .transport = transport});
  if (!client) return fail("building registry HTTP client", client.error());

  log::debug(log_target, "fetching registry file", {{"url", file_address}});
  auto record_bytes = fetch_body(*client, file_address);
  if (!record_bytes) return std::unexpected(record_bytes.error());

  log::debug(log_target, "fetching registry signature", {{"sig_url", sig_address}});
  auto sig_bytes = fetch_body(*client, sig_address);
  if (!sig_bytes) return std::unexpected(sig_bytes.error());

  auto sig_file = read_sig_file(*sig_bytes);
  if (!sig_file) return fail("parsing registry .sig file", sig_file.error());
  // The algorithm must be exactly "ed25519", the key id must equal the configured one, and the
  // decoded signature must be exactly crypto_sign_BYTES (64) long.
  if (sig_file->alg != "ed25519") {
    return fail("unsupported signature algorithm: " + sig_file->alg);
  }
  if (sig_file->key_id != settings.key_id) {
    return fail("signature key_id mismatch: expected " + settings.key_id + ", got " +
                sig_file->key_id);
  }
  const auto signature = decode_base64(sig_file->sig);
  if (!signature) return fail("decoding signature bytes");
  if (signature->size() != crypto_sign_BYTES) return fail("signature must be 64 bytes");

  // The key is decoded and checked again on every call.
  auto key = registry_key(settings);
  if (!key) return std::unexpected(key.error());

  // Verification covers the raw bytes as received, before any parsing, so a change to a single
  // byte, including whitespace or member order, fails it.
  const auto* message = reinterpret_cast<const unsigned char*>(record_bytes->data());
  if (crypto_sign_verify_detached(signature->data(), message, record_bytes->size(), key->data()) !=
      0) {
    return fail("registry signature verification failed \u2014 file may be tampered");
  }
  return std::move(*record_bytes);
}

// 44 base64 characters decode to the required 32 bytes. crypto_core_ed25519_is_valid_point then
// rejects bytes that are not an accepted point encoding.
Result<Ed25519PublicKey> registry_key(const RegistrySettings& settings) {
  const auto bytes = decode_base64(settings.public_key);
  if (!bytes) return fail("decoding registry public key");
  if (bytes->size() != crypto_sign_PUBLICKEYBYTES) {
    return fail("registry public key must be 32 bytes");
  }
  // sodium_init returns 1 when libsodium is already initialised, so only a negative result is a
  // failure.
  if (sodium_init() < 0) return fail("invalid ed25519 public key", Error("libsodium unavailable"));
  Ed25519PublicKey key;
  std::copy(bytes->begin(), bytes->end(), key.begin());
  if (crypto_core_ed25519_is_valid_point(key.data()) != 1) {
    return fail("invalid ed25519 public key");
  }
  return key;
}

}  // namespace velmoran::vyr
