/*
 * Tests VyrClient::resolve and endpoint_metadata. A host target, with or without a path, is
 * discovered directly at the site and has no listing. A bare name is first looked up in the
 * loopback registry; its verified record gives the address to connect to and the TLS name to
 * present, and the result carries the record's status and trust badge. Endpoint addresses must be
 * bare IPv4 or bracketed IPv6, and registry failures come back wrapped with the name.
 */
#include "loopback.hpp"
#include "velmoran/test/silent_server.hpp"

namespace velmoran::vyr::testing {
namespace {

// endpoint_members go straight before status, so each member must end with a comma, or the string
// must be empty. For example, R"("sni":"acme.vyr.test",)" leaves out endpoint_ip.
std::string record_for(const std::string& endpoint_members) {
  return R"({"version":1,"id":"acme","generated_at":"g","ttl_seconds":60,)" + endpoint_members +
         R"("status":"live","trust_badge":"verified","lease_expires_at":"2001-01-01T00:00:00Z"})";
}

class Resolve : public LoopbackTest {};

// The registry runs only so its empty request list proves it was never asked. base_url keeps the
// scheme and host but drops the path.
TEST_F(Resolve, AHostTargetIsDiscoveredWithoutTheRegistry) {
  serve_site("/shop", 200, good_metadata, "application/json");
  start_site();
  start_registry();
  const auto resolved = client().resolve("127.0.0.1/shop");
  ASSERT_TRUE(resolved.has_value()) << resolved.error().describe();
  EXPECT_EQ(resolved->metadata.site.name, "Acme");
  EXPECT_EQ(resolved->base_url, "https://127.0.0.1");
  EXPECT_FALSE(resolved->listing.has_value());
  EXPECT_TRUE(registry_requests.all().empty());
}

TEST_F(Resolve, AHostTargetFailureIsTheDiscoveryError) {
  serve_site("/", 404, "", "text/plain");
  start_site();
  const auto resolved = client().resolve("127.0.0.1");
  ASSERT_FALSE(resolved.has_value());
  EXPECT_EQ(resolved.error().message(), "VYR endpoint returned 404 Not Found");
}

TEST_F(Resolve, ANameIsReachedAtTheRegistryAddressUnderItsTlsName) {
  // acme.vyr.test does not exist in DNS: only the fixed resolution reaches it.
  serve_site("/", 200, good_metadata, "text/html");
  const int port = start_site();
  publish_record("acme", record_for(R"("endpoint_ip":"127.0.0.1","sni":"acme.vyr.test",)"));
  start_registry();

  // The path after the name is not used for discovery, so the site is asked at "/".
  const auto resolved = client().resolve("acme/help");
  ASSERT_TRUE(resolved.has_value()) << resolved.error().describe();
  EXPECT_EQ(resolved->base_url, "https://acme.vyr.test");
  ASSERT_TRUE(resolved->listing.has_value());
  EXPECT_EQ(resolved->listing->status, "live");
  EXPECT_EQ(resolved->listing->trust_badge, "verified");

  const auto requests = site_requests.all();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].path, "/");
  // The Host header carries the TLS name from the record plus the site's port, not the endpoint
  // IP.
  EXPECT_EQ(requests[0].header("Host"), "acme.vyr.test:" + std::to_string(port));
  EXPECT_EQ(requests[0].header("Accept"), "application/x-vyr+json, application/json");
}

// With an empty sni, the registry name itself is presented and becomes the host of base_url.
TEST_F(Resolve, AnEmptySniPresentsTheName) {
  serve_site("/", 200, good_metadata, "application/json");
  const int port = start_site();
  publish_record("acme", record_for(R"("endpoint_ip":"127.0.0.1","sni":"",)"));
  start_registry();
  const auto resolved = client().resolve("acme");
  ASSERT_TRUE(resolved.has_value()) << resolved.error().describe();
  EXPECT_EQ(resolved->base_url, "https://acme");
  EXPECT_EQ(site_requests.all().at(0).header("Host"), "acme:" + std::to_string(port));
}

TEST_F(Resolve, BracketedIpv6EndpointsWork) {
  // The certificate names acme.vyr.test, the sni the record gives, while the record's endpoint is
  // the bracketed loopback address.
  test::HttpsServer ipv6_site(pki.issue_server_certificate("ipv6", {"acme.vyr.test"}));
  ipv6_site.server().Get("/", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(good_metadata, "application/json");
  });
  int port = 0;
  // start throws std::runtime_error where ::1 cannot be bound, and the test is then skipped
  // instead of failing.
  try {
    port = ipv6_site.start("::1");
  } catch (const std::runtime_error&) {
    GTEST_SKIP() << "no IPv6 loopback here";
  }
  publish_record("acme", record_for(R"("endpoint_ip":"[::1]","sni":"acme.vyr.test",)"));
  start_registry();
  // A separate client is needed because the site port comes from the options and this server
  // listens on its own port.
  const VyrClient ipv6_client(registry_settings(), options(port));
  const auto resolved = ipv6_client.resolve("acme");
  EXPECT_TRUE(resolved.has_value()) << resolved.error().describe();
}

struct EndpointFailure {
  std::string name;
  std::string endpoint_members;
  int site_status;
  std::string site_body;
  std::vector<std::string> messages;  // "{port}" stands for the site's port
};
void PrintTo(const EndpointFailure& c, std::ostream* os) { *os << c.name; }

class ResolveFailure : public Resolve, public ::testing::WithParamInterface<EndpointFailure> {};
TEST_P(ResolveFailure, GivesTheEndpointMessage) {
  const EndpointFailure& c = GetParam();
  serve_site("/", c.site_status, c.site_body, "application/json");
  const int port = start_site();
  publish_record("acme", record_for(c.endpoint_members));
  start_registry();
  std::vector<std::string> expected = c.messages;
  for (std::string& message : expected) {
    if (const auto at = message.find("{port}"); at != std::string::npos) {
      // Six is the length of "{port}".
      message.replace(at, 6, std::to_string(port));
    }
  }
  const auto resolved = client().resolve("acme");
  ASSERT_FALSE(resolved.has_value());
  const auto chain = messages(resolved.error());
  // Only the leading messages of the chain are compared, as many as expected holds, so deeper
  // causes may vary. A shorter chain fails because the sizes differ.
  EXPECT_EQ(std::vector<std::string>(chain.begin(),
                                     chain.begin() + std::min(chain.size(), expected.size())),
            expected);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, ResolveFailure,
    ::testing::Values(EndpointFailure{"no_endpoint",
                                      R"("sni":"acme.vyr.test",)",
                                      200,
                                      good_metadata,
                                      {"registry record has no endpoint"}},
                      EndpointFailure{"unbracketed_ipv6",
                                      R"("endpoint_ip":"2001:db8::1",)",
                                      200,
                                      good_metadata,
                                      {"invalid endpoint 2001:db8::1:{port}"}},
                      EndpointFailure{"host_name_endpoint",
                                      R"("endpoint_ip":"localhost",)",
                                      200,
                                      good_metadata,
                                      {"invalid endpoint localhost:{port}"}},
                      EndpointFailure{"endpoint_with_port",
                                      R"("endpoint_ip":"127.0.0.1:80",)",
                                      200,
                                      good_metadata,
                                      {"invalid endpoint 127.0.0.1:80:{port}"}},
                      EndpointFailure{"name_not_in_certificate",
                                      R"("endpoint_ip":"127.0.0.1","sni":"other.vyr.test",)",
                                      200,
                                      good_metadata,
                                      {"VYR endpoint request failed"}},
                      EndpointFailure{
                          "endpoint_not_found",
                          R"("endpoint_ip":"127.0.0.1","sni":"acme.vyr.test",)",
                          404,
                          "",
                          {"VYR endpoint returned non-success", "HTTP status 404 Not Found"}},
                      EndpointFailure{"endpoint_document_unreadable",
                                      R"("endpoint_ip":"127.0.0.1","sni":"acme.vyr.test",)",
                                      200,
                                      "{}",
                                      {"parsing VYR metadata"}}),
    [](const auto& info) { return info.param.name; });

// The registry 404 is wrapped once with the name being resolved, on top of the fetch's own
// two-message chain.
TEST_F(Resolve, RegistryFailuresAreWrappedWithTheName) {
  serve_registry_file("acme.json", 404, "");
  start_registry();
  const auto resolved = client().resolve("acme");
  ASSERT_FALSE(resolved.has_value());
  EXPECT_EQ(messages(resolved.error()),
            (std::vector<std::string>{"resolving vyr registry name 'acme'",
                                      "fetching " + registry_address("acme.json"),
                                      "HTTP status 404 Not Found"}));
}

TEST_F(Resolve, UnreadableTrustAnchorsMeanNoEndpointClient) {
  VyrClientOptions broken = options(site.port());
  broken.transport.extra_ca_file = dir.file("missing.pem").string();
  // endpoint_metadata takes the endpoint IP and TLS name directly, with no registry lookup. The
  // missing CA file stops its client from being built.
  const auto metadata =
      VyrClient(registry_settings(), broken).endpoint_metadata("127.0.0.1", "acme.vyr.test");
  ASSERT_FALSE(metadata.has_value());
  EXPECT_EQ(metadata.error().message(), "building endpoint VYR client");
}

TEST_F(Resolve, NobodyAtTheEndpoint) {
  // Nothing listens on this port, so the request fails.
  const VyrClient unreachable(registry_settings(), options(test::unused_loopback_port()));
  const auto metadata = unreachable.endpoint_metadata("127.0.0.1", "acme.vyr.test");
  ASSERT_FALSE(metadata.has_value());
  EXPECT_EQ(metadata.error().message(), "VYR endpoint request failed");
}

}  // namespace
}  // namespace velmoran::vyr::testing
