/*
 * Tests fetch_verified and fetch_provider against a loopback registry. The record is fetched
 * first, then its .sig file, and the signature is checked against the record's decoded bytes with
 * the configured key. Only then are the bytes returned or read as a provider record.
 * publish_record serves a record with a matching signature from signing_key, while
 * serve_registry_file serves any status and body; start_registry must follow either. The
 * parameterised cases pin the check order by giving each case every later fault too.
 */
#include "velmoran/vyr/registry.hpp"
#include "loopback.hpp"

namespace velmoran::vyr::testing {
namespace {

// The lease date is long past, yet fetch_provider still succeeds with it.
const std::string record =
    R"({"version":1,"id":"acme","generated_at":"2026-01-01T00:00:00Z","ttl_seconds":300,)"
    R"("endpoint_ip":"127.0.0.1","sni":"acme.vyr.test","status":"live","trust_badge":"verified",)"
    R"("lease_expires_at":"2001-01-01T00:00:00Z"})";

class Registry : public LoopbackTest {
 protected:
  // Only the transport part of the options is used, so the port given is 0.
  Result<std::string> fetch(const RegistrySettings& settings) {
    return fetch_verified(settings, registry_address("acme.json"), options(0).transport);
  }
  Result<std::string> fetch() { return fetch(registry_settings()); }
  std::string sig_with(const std::string& alg, const std::string& key_id, const std::string& sig) {
    return R"({"alg":")" + alg + R"(","key_id":")" + key_id + R"(","sig":")" + sig + R"("})";
  }
};

// Exactly two GETs are made, record first. They send a plain User-Agent and no Accept header,
// unlike the VYR query.
TEST_F(Registry, FetchesTheRecordThenItsSignature) {
  publish_record("acme", record);
  start_registry();

  const auto bytes = fetch();
  ASSERT_TRUE(bytes.has_value()) << bytes.error().describe();
  EXPECT_EQ(*bytes, record);

  const auto requests = registry_requests.all();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].path, "/registry/providers/acme.json");
  EXPECT_EQ(requests[1].path, "/registry/providers/acme.json.sig");
  for (const RecordedRequest& request : requests) {
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.header("User-Agent"), "Velmoran/0.3.3");
    EXPECT_FALSE(request.has_header("Accept"));
  }
}

TEST_F(Registry, FetchProviderReadsTheVerifiedRecord) {
  publish_record("acme", record);
  start_registry();
  const auto provider = fetch_provider(registry_settings(), "acme", options(0).transport);
  ASSERT_TRUE(provider.has_value()) << provider.error().describe();
  EXPECT_EQ(provider->endpoint_ip, "127.0.0.1");
  EXPECT_EQ(provider->sni, "acme.vyr.test");
  EXPECT_EQ(provider->status, "live");
}

// The record travels gzip-compressed while the signature covers the plain text. Verification
// passes only because it runs on the bytes after content decoding.
TEST_F(Registry, SignatureCoversTheDecodedBytes) {
  registry.server().Get("/registry/providers/acme.json",
                        [](const httplib::Request&, httplib::Response& response) {
                          response.set_header("Content-Encoding", "gzip");
                          response.set_content(gzip(record), "application/octet-stream");
                        });
  serve_registry_file("acme.json.sig", 200, signing_key.sig_file(record, test_key_id));
  start_registry();
  const auto bytes = fetch();
  ASSERT_TRUE(bytes.has_value()) << bytes.error().describe();
  EXPECT_EQ(*bytes, record);
}

// A 404 for the record ends the fetch after one request, even though a valid .sig is served.
TEST_F(Registry, AMissingRecordStopsBeforeTheSignature) {
  serve_registry_file("acme.json", 404, "no");
  serve_registry_file("acme.json.sig", 200, signing_key.sig_file(record, test_key_id));
  start_registry();
  const auto bytes = fetch();
  ASSERT_FALSE(bytes.has_value());
  EXPECT_EQ(messages(bytes.error()),
            (std::vector<std::string>{"fetching " + registry_address("acme.json"),
                                      "HTTP status 404 Not Found"}));
  EXPECT_EQ(registry_requests.all().size(), 1u);
}

// Each case breaks one thing; the checks run in a fixed order, so every
// case also carries the faults of the later checks and must still get its own message.
struct CheckCase {
  std::string name;
  std::string served_record;
  int sig_status;
  std::string sig_body;  // "{good}" stands for the correct signature file
  std::string message;
};
// Lets gtest name each case in its output by its name field.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

class RegistryChecks : public Registry, public ::testing::WithParamInterface<CheckCase> {};
TEST_P(RegistryChecks, FailWithTheirMessageInOrder) {
  const CheckCase& c = GetParam();
  serve_registry_file("acme.json", 200, c.served_record);
  // The good signature is made over the constant record, not the served one. The last cases
  // therefore serve altered bytes whose signature no longer matches.
  serve_registry_file(
      "acme.json.sig", c.sig_status,
      c.sig_body == "{good}" ? signing_key.sig_file(record, test_key_id) : c.sig_body);
  start_registry();
  const auto bytes = fetch();
  ASSERT_FALSE(bytes.has_value());
  std::string expected = c.message;
  // The signature address comes from registry_address, so the expected message is completed here.
  if (expected == "fetching {sig}") expected = "fetching " + registry_address("acme.json.sig");
  EXPECT_EQ(bytes.error().message(), expected);
}

const std::string good_sig = "{good}";
const std::string sig_63_bytes = std::string(84, 'A');  // 63 zero bytes, no padding needed

// The cases follow the checks in order: the .sig status, its JSON, a case-sensitive algorithm
// name, then key_id before any base64 decoding, then padded base64, then exactly 64 bytes, then
// verification. For the padding case, 64 bytes encode to 88 characters ending in "==", so 86
// characters without them fail to decode.
INSTANTIATE_TEST_SUITE_P(
    Order, RegistryChecks,
    ::testing::Values(
        CheckCase{"signature_missing", record, 404, "", "fetching {sig}"},
        CheckCase{"signature_not_json", record, 200, "ed25519", "parsing registry .sig file"},
        CheckCase{"signature_without_sig", record, 200,
                  R"({"alg":"ed25519","key_id":"test-root-1"})", "parsing registry .sig file"},
        CheckCase{"capital_algorithm", record + "\n", 200,
                  R"({"alg":"Ed25519","key_id":"other","sig":"!"})",
                  "unsupported signature algorithm: Ed25519"},
        CheckCase{"other_key_id_before_base64", record + "\n", 200,
                  R"({"alg":"ed25519","key_id":"other","sig":"!!not base64!!"})",
                  "signature key_id mismatch: expected test-root-1, got other"},
        CheckCase{
            "sig_without_padding", record, 200,
            R"({"alg":"ed25519","key_id":"test-root-1","sig":")" + std::string(86, 'A') + R"("})",
            "decoding signature bytes"},
        CheckCase{"sig_of_63_bytes", record, 200,
                  R"({"alg":"ed25519","key_id":"test-root-1","sig":")" + sig_63_bytes + R"("})",
                  "signature must be 64 bytes"},
        CheckCase{"unsigned_trailing_newline", record + "\n", 200, good_sig,
                  "registry signature verification failed \u2014 file may be tampered"},
        CheckCase{"other_record", record + " ", 200, good_sig,
                  "registry signature verification failed \u2014 file may be tampered"}),
    [](const auto& info) { return info.param.name; });

TEST_F(Registry, AnUnusableKeyIsReportedAfterTheSignatureChecks) {
  publish_record("acme", record);
  start_registry();
  RegistrySettings settings = registry_settings();
  // "AAAA" decodes to 3 bytes, so the key fails its length check once the signature checks have
  // passed.
  settings.public_key = "AAAA";
  const auto bytes = fetch(settings);
  ASSERT_FALSE(bytes.has_value());
  EXPECT_EQ(bytes.error().message(), "registry public key must be 32 bytes");
}

// The record is signed correctly, so verification passes. The version of -1 fails only when
// fetch_provider reads the record.
TEST_F(Registry, ASignedButUnreadableRecordIsAParsingError) {
  const std::string bad = R"({"version":-1,"id":"acme"})";
  publish_record("acme", bad);
  start_registry();
  const auto provider = fetch_provider(registry_settings(), "acme", options(0).transport);
  ASSERT_FALSE(provider.has_value());
  EXPECT_EQ(provider.error().message(), "parsing provider record");
}

TEST_F(Registry, UnreadableTrustAnchorsMeanNoClient) {
  TransportOptions broken = options(0).transport;
  // A missing extra CA file means the registry client cannot be built, so nothing is fetched.
  broken.extra_ca_file = dir.file("missing.pem").string();
  const auto bytes = fetch_verified(registry_settings(), registry_address("acme.json"), broken);
  ASSERT_FALSE(bytes.has_value());
  EXPECT_EQ(bytes.error().message(), "building registry HTTP client");
}

}  // namespace
}  // namespace velmoran::vyr::testing
