// Readers of the registry's signature file and provider record.
#include <limits>

#include "strict_json.hpp"
#include "velmoran/vyr/registry.hpp"

namespace velmoran::vyr {

using strict_json::Json;
using strict_json::MemberReader;

// Only checks that alg, key_id and sig are strings. Their values (the algorithm, a matching key
// id, valid base64) are checked by fetch_verified.
Result<SigFile> read_sig_file(std::string_view body) {
  auto document = strict_json::parse(body);
  if (!document) return std::unexpected(document.error());
  const Json& root = *document;

  MemberReader reader;
  SigFile sig_file;
  if (reader.expect_object(root, "a signature file object")) {
    sig_file.alg = reader.required_string(root, "alg");
    sig_file.key_id = reader.required_string(root, "key_id");
    sig_file.sig = reader.required_string(root, "sig");
  }
  if (reader.failed()) return std::unexpected(reader.error());
  return sig_file;
}

Result<ProviderRecord> read_provider_record(std::string_view body) {
  auto document = strict_json::parse(body);
  if (!document) return std::unexpected(document.error());
  const Json& root = *document;

  MemberReader reader;
  ProviderRecord record;
  if (reader.expect_object(root, "a provider record object")) {
    // The limit passed is the uint32 maximum, matching the field's width, so the cast to uint32
    // keeps the value that was read.
    record.version = static_cast<std::uint32_t>(
        reader.required_unsigned(root, "version", std::numeric_limits<std::uint32_t>::max()));
    record.id = reader.required_string(root, "id");
    record.generated_at = reader.required_string(root, "generated_at");
    record.ttl_seconds =
        reader.required_unsigned(root, "ttl_seconds", std::numeric_limits<std::uint64_t>::max());
    // endpoint_ip is optional here; resolve later rejects a record that lacks it.
    record.endpoint_ip = reader.optional_string(root, "endpoint_ip");
    record.sni = reader.optional_string(root, "sni");
    record.pubkey_fingerprint = reader.optional_string(root, "pubkey_fingerprint");
    // An absent list and an empty list read the same.
    record.capabilities =
        reader.optional_strings(root, "capabilities").value_or(std::vector<std::string>{});
    record.status = reader.required_string(root, "status");
    record.trust_badge = reader.optional_string(root, "trust_badge");
    record.lease_expires_at = reader.required_string(root, "lease_expires_at");
  }
  if (reader.failed()) return std::unexpected(reader.error());
  return record;
}

}  // namespace velmoran::vyr
