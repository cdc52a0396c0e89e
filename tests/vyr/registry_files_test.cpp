/*
 * Tests the readers for registry provider records and .sig files, and registry_key, which turns
 * the configured base64 public key into key bytes. A record must be a single JSON object with its
 * required members of the right types, integers that are unsigned and in range, and no duplicated
 * member. Optional members may be absent or null, and unknown members are ignored. The key cases
 * show checks run in turn: base64 decoding, then length, then whether the bytes form an Ed25519
 * point.
 */
#include <gtest/gtest.h>

#include "velmoran/vyr/registry.hpp"

namespace velmoran::vyr {
namespace {

// Builds a record with only the required members. version is spliced in as raw JSON text so a case
// can pass any token, and more goes before the closing brace, so it must begin with a comma. The
// lease lies in the past, yet the reader still accepts the record.
std::string record_with(const std::string& version, const std::string& more = "") {
  return R"({"version":)" + version +
         R"(,"id":"acme","generated_at":"2026-01-01T00:00:00Z","ttl_seconds":300,)"
         R"("status":"live","lease_expires_at":"2020-01-01T00:00:00Z")" +
         more + "}";
}

// The version is the largest 32-bit unsigned value and ttl_seconds the largest 64-bit one, so both
// are read at full width. The unknown member is skipped.
TEST(ReadProviderRecord, KeepsEveryMember) {
  const auto record = read_provider_record(
      R"({"version":4294967295,"id":"acme","generated_at":"g","ttl_seconds":18446744073709551615,)"
      R"("endpoint_ip":"192.0.2.7","sni":"acme.example","pubkey_fingerprint":"fp",)"
      R"("capabilities":["a"],"status":"live","trust_badge":"verified","lease_expires_at":"l",)"
      R"("unknown":{"x":1}})");
  ASSERT_TRUE(record.has_value()) << record.error().describe();
  EXPECT_EQ(record->version, 4294967295u);
  EXPECT_EQ(record->id, "acme");
  EXPECT_EQ(record->generated_at, "g");
  EXPECT_EQ(record->ttl_seconds, 18446744073709551615u);
  EXPECT_EQ(record->endpoint_ip, "192.0.2.7");
  EXPECT_EQ(record->sni, "acme.example");
  EXPECT_EQ(record->pubkey_fingerprint, "fp");
  EXPECT_EQ(record->capabilities, std::vector<std::string>{"a"});
  EXPECT_EQ(record->status, "live");
  EXPECT_EQ(record->trust_badge, "verified");
  EXPECT_EQ(record->lease_expires_at, "l");
}

TEST(ReadProviderRecord, OptionalMembersMayBeAbsentOrNull) {
  for (const std::string& more :
       {std::string(), std::string(R"(,"endpoint_ip":null,"sni":null,"capabilities":null,)"
                                   R"("trust_badge":null,"pubkey_fingerprint":null)")}) {
    // An absent member and an explicit null both give an empty optional, or an empty capabilities
    // list.
    const auto record = read_provider_record(record_with("1", more));
    ASSERT_TRUE(record.has_value()) << record.error().describe();
    EXPECT_FALSE(record->endpoint_ip.has_value());
    EXPECT_FALSE(record->sni.has_value());
    EXPECT_TRUE(record->capabilities.empty());
    EXPECT_FALSE(record->trust_badge.has_value());
  }
}

class BadRecord : public ::testing::TestWithParam<std::string> {};
TEST_P(BadRecord, IsRejected) { EXPECT_FALSE(read_provider_record(GetParam()).has_value()); }
// Rejected inputs: a version below zero, one past 4294967295, or given as a string, fraction,
// exponent or null. Also rejected are a duplicated status, a non-string capability, a numeric
// endpoint_ip, a negative ttl, a missing status, text after the object and a top-level array.
INSTANTIATE_TEST_SUITE_P(
    Records, BadRecord,
    ::testing::Values(record_with("-1"), record_with("4294967296"), record_with("\"1\""),
                      record_with("1.5"), record_with("1e3"), record_with("null"),
                      record_with("1", R"(,"status":"again")"),
                      record_with("1", R"(,"capabilities":[1])"),
                      record_with("1", R"(,"endpoint_ip":7)"),
                      R"({"version":1,"id":"a","generated_at":"g","ttl_seconds":-5,)"
                      R"("status":"s","lease_expires_at":"l"})",
                      R"({"version":1,"id":"a","generated_at":"g","ttl_seconds":1,)"
                      R"("lease_expires_at":"l"})",
                      record_with("1") + "\n}", "[1,\"a\"]"));

TEST(ReadSigFile, ReadsTheThreeMembers) {
  // The extra note member is ignored.
  const auto sig = read_sig_file(R"({"alg":"ed25519","key_id":"k","sig":"AA==","note":1})");
  ASSERT_TRUE(sig.has_value());
  EXPECT_EQ(sig->alg, "ed25519");
  EXPECT_EQ(sig->key_id, "k");
  EXPECT_EQ(sig->sig, "AA==");
}

TEST(ReadSigFile, RejectsIncompleteOrDuplicatedFiles) {
  // A duplicated sig is rejected even when both values match. A bare JSON string and empty text
  // are not objects, so they are rejected too.
  for (const char* text :
       {R"({"alg":"ed25519","key_id":"k"})", R"({"alg":"ed25519","key_id":"k","sig":null})",
        R"({"alg":"ed25519","key_id":"k","sig":"AA==","sig":"AA=="})",
        R"({"alg":25519,"key_id":"k","sig":"AA=="})", R"("ed25519")", ""}) {
    EXPECT_FALSE(read_sig_file(text).has_value()) << text;
  }
}

struct KeyCase {
  std::string key;
  std::string message;
};

class UnusableRegistryKey : public ::testing::TestWithParam<KeyCase> {};
TEST_P(UnusableRegistryKey, GivesAMessage) {
  // Only public_key matters to registry_key here.
  const auto key = registry_key(RegistrySettings{
      .base = "", .key_id = "", .public_key = GetParam().key, .operator_domain = ""});
  ASSERT_FALSE(key.has_value());
  EXPECT_EQ(key.error().message(), GetParam().message);
}
// Forty base64 characters decode to 30 bytes, so that case fails the length check rather than
// decoding.
INSTANTIATE_TEST_SUITE_P(
    Keys, UnusableRegistryKey,
    ::testing::Values(
        // Without its padding.
        KeyCase{"AgAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", "decoding registry public key"},
        // Padding bits that are not zero (non-canonical).
        KeyCase{"AgAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAB=", "decoding registry public key"},
        KeyCase{"not base64!", "decoding registry public key"},
        KeyCase{"AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", "registry public key must be 32 bytes"},
        // y = 2 is not the y coordinate of any curve point.
        KeyCase{"AgAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=", "invalid ed25519 public key"}));

TEST(RegistryKey, DecodesAGoodKey) {
  // The base point of Ed25519.
  const auto key =
      registry_key(RegistrySettings{.base = "",
                                    .key_id = "",
                                    .public_key = "WGZmZmZmZmZmZmZmZmZmZmZmZmZmZmZmZmZmZmZmZmY=",
                                    .operator_domain = ""});
  ASSERT_TRUE(key.has_value()) << key.error().describe();
  // A valid key comes back as its raw bytes, so single bytes can be compared directly.
  EXPECT_EQ((*key)[0], 0x58);
}

}  // namespace
}  // namespace velmoran::vyr
