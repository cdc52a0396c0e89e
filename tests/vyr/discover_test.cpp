#include <chrono>

#include "loopback.hpp"
#include "velmoran/test/raw_https_server.hpp"
#include "velmoran/test/silent_server.hpp"

namespace velmoran::vyr::testing {
namespace {

class Discover : public LoopbackTest {};

TEST_F(Discover, ReadsTheDocumentWithTheVyrRequestHeaders) {
  serve_site("/", 200, good_metadata, "application/x-vyr+json");
  start_site();

  // The target names no port; client() supplies the site's port through options(site.port()).
  const auto metadata = client().discover("127.0.0.1", request_timeout);
  ASSERT_TRUE(metadata.has_value()) << metadata.error().describe();
  EXPECT_EQ(metadata->site.name, "Acme");

  const auto requests = site_requests.all();
  ASSERT_EQ(requests.size(), 1u);
  const RecordedRequest& request = requests[0];
  EXPECT_EQ(request.method, "GET");
  EXPECT_EQ(request.path, "/");
  // Pins the exact product and protocol string, so changing the client's version string means
  // updating this expectation.
  EXPECT_EQ(request.header("User-Agent"), "Velmoran/0.3.3 (VYR/0.4-draft)");
  EXPECT_EQ(request.header("Accept"), "application/x-vyr+json, application/json");
  // Host carries the port because the site is not on the scheme's default port.
  EXPECT_EQ(request.header("Host"), "127.0.0.1:" + std::to_string(site.port()));
  const std::string encodings = request.header("Accept-Encoding");
  // Checks only that both encodings are offered, not their order or any others.
  EXPECT_NE(encodings.find("gzip"), std::string::npos);
  EXPECT_NE(encodings.find("br"), std::string::npos);
  EXPECT_FALSE(request.has_header("Cookie"));
  EXPECT_FALSE(request.has_header("Authorization"));
  EXPECT_FALSE(request.has_header("Expect"));
}

TEST_F(Discover, AsksThePathOfTheTarget) {
  serve_site("/shop/x", 200, good_metadata, "application/json");
  start_site();
  // The path from the target passes unchanged into the request path.
  EXPECT_TRUE(client().discover("127.0.0.1/shop/x", request_timeout).has_value());
  EXPECT_EQ(site_requests.all().at(0).path, "/shop/x");
}

struct ContentTypeCase {
  std::string name;
  std::string content_type;  // empty: no header at all
  std::optional<std::string> error;
};
void PrintTo(const ContentTypeCase& c, std::ostream* os) { *os << c.name; }

class DiscoverContentType : public Discover,
                            public ::testing::WithParamInterface<ContentTypeCase> {};
// When a case sets an error, discovery must fail with exactly that message; otherwise it must
// succeed.
TEST_P(DiscoverContentType, DecidesWhetherTheHostOffersVyr) {
  serve_site("/", 200, good_metadata, GetParam().content_type);
  start_site();
  const auto metadata = client().discover("127.0.0.1", request_timeout);
  if (GetParam().error) {
    ASSERT_FALSE(metadata.has_value());
    EXPECT_EQ(metadata.error().message(), *GetParam().error);
  } else {
    EXPECT_TRUE(metadata.has_value()) << metadata.error().describe();
  }
}
// application/JSON is refused while application/json is accepted, parameters after the semicolon
// are ignored even after a tab, and a header value with non-ASCII bytes is reported with an empty
// Content-Type.
INSTANTIATE_TEST_SUITE_P(
    Cases, DiscoverContentType,
    ::testing::Values(
        ContentTypeCase{"vyr_json", "application/x-vyr+json", std::nullopt},
        ContentTypeCase{"json_with_charset", "application/json; charset=utf-8", std::nullopt},
        ContentTypeCase{"text_x_vyr", "text/x-vyr", std::nullopt},
        ContentTypeCase{"tab_inside", "application/json;\tcharset=utf-8", std::nullopt},
        ContentTypeCase{"html", "text/html",
                        "host does not offer a VYR endpoint (Content-Type: text/html)"},
        ContentTypeCase{"capital_json", "application/JSON",
                        "host does not offer a VYR endpoint (Content-Type: application/JSON)"},
        ContentTypeCase{"not_text", "application/json\xC3\xA9",
                        "host does not offer a VYR endpoint (Content-Type: )"}),
    [](const auto& info) { return info.param.name; });

struct RawCase {
  std::string name;
  std::string headers;
  std::string message;
};
void PrintTo(const RawCase& c, std::ostream* os) { *os << c.name; }

// Responses a server library would not send as they are.
class DiscoverRawContentType : public Discover, public ::testing::WithParamInterface<RawCase> {};
// The raw server sends the head exactly as written, so duplicate or missing Content-Type headers
// and non-ASCII header bytes reach the client unchanged.
TEST_P(DiscoverRawContentType, IsReadAsReceived) {
  // Content-Length is computed from good_metadata so only Content-Type differs between cases;
  // Connection: close matches the raw server closing after one reply.
  const test::RawHttpsServer raw(pki.issue_server_certificate("raw"),
                                 "HTTP/1.1 200 OK\r\n" + GetParam().headers +
                                     "Content-Length: " + std::to_string(good_metadata.size()) +
                                     "\r\nConnection: close\r\n\r\n" + good_metadata);
  // Points the client at the raw server's port rather than the fixture's site.
  const auto metadata =
      VyrClient(registry_settings(), options(raw.port())).discover("127.0.0.1", request_timeout);
  ASSERT_FALSE(metadata.has_value());
  EXPECT_EQ(metadata.error().message(), GetParam().message);
}
// When two Content-Type headers arrive, the first one is judged; a missing header reads as empty.
INSTANTIATE_TEST_SUITE_P(
    Cases, DiscoverRawContentType,
    ::testing::Values(RawCase{"missing", "", "host does not offer a VYR endpoint (Content-Type: )"},
                      RawCase{"first_of_two",
                              "Content-Type: text/html\r\nContent-Type: application/json\r\n",
                              "host does not offer a VYR endpoint (Content-Type: text/html)"},
                      RawCase{"latin1_byte", "Content-Type: application/json; x=\xE9\r\n",
                              "host does not offer a VYR endpoint (Content-Type: )"}),
    [](const auto& info) { return info.param.name; });

struct StatusCase {
  int status;
  std::string message;
};

class DiscoverStatus : public Discover, public ::testing::WithParamInterface<StatusCase> {};
// messages() compares the whole error chain, so the status error must carry no cause.
TEST_P(DiscoverStatus, NamesTheStatus) {
  serve_site("/", GetParam().status, good_metadata, "application/json");
  start_site();
  const auto metadata = client().discover("127.0.0.1", request_timeout);
  ASSERT_FALSE(metadata.has_value());
  EXPECT_EQ(messages(metadata.error()), std::vector<std::string>{GetParam().message});
}
// 599 has no known reason phrase, so a placeholder fills that part of the message; a 3xx is
// reported like any other non-success status.
INSTANTIATE_TEST_SUITE_P(
    Codes, DiscoverStatus,
    ::testing::Values(StatusCase{404, "VYR endpoint returned 404 Not Found"},
                      StatusCase{500, "VYR endpoint returned 500 Internal Server Error"},
                      StatusCase{418, "VYR endpoint returned 418 I'm a teapot"},
                      StatusCase{301, "VYR endpoint returned 301 Moved Permanently"},
                      StatusCase{599, "VYR endpoint returned 599 <unknown status code>"}));

TEST_F(Discover, AnUnreadableDocumentIsAParsingError) {
  // The document has a protocol but no version, so parsing fails and the cause is expected to
  // mention "version".
  serve_site("/", 200, R"({"protocol":"VYR"})", "application/json");
  start_site();
  const auto metadata = client().discover("127.0.0.1", request_timeout);
  ASSERT_FALSE(metadata.has_value());
  EXPECT_EQ(metadata.error().message(), "parsing VYR metadata");
  ASSERT_NE(metadata.error().cause(), nullptr);
  EXPECT_NE(metadata.error().cause()->message().find("version"), std::string::npos);
}

TEST_F(Discover, DecodesCompressedBodies) {
  // Each encoding gets its own server and certificate named after it, so the PEM files in the PKI
  // folder do not collide.
  for (const auto& [encoding, body] :
       {std::pair{"gzip", gzip(good_metadata)}, std::pair{"br", brotli(good_metadata)}}) {
    test::HttpsServer compressed(pki.issue_server_certificate(encoding));
    // The body is already compressed and labelled with the matching Content-Encoding, so the
    // client must decode it to reach the site name.
    compressed.server().Get("/",
                            [encoding, body](const httplib::Request&, httplib::Response& response) {
                              response.set_header("Content-Encoding", encoding);
                              response.set_content(body, "application/x-vyr+json");
                            });
    const int port = compressed.start();
    const auto metadata =
        VyrClient(registry_settings(), options(port)).discover("127.0.0.1", request_timeout);
    ASSERT_TRUE(metadata.has_value()) << encoding << ": " << metadata.error().describe();
    EXPECT_EQ(metadata->site.name, "Acme");
  }
}

TEST_F(Discover, RequestFailures) {
  serve_site("/", 200, good_metadata, "application/json");
  start_site();
  // unused_loopback_port gives a port where nothing listens, so the connection is refused.
  const VyrClient unreachable(registry_settings(), options(test::unused_loopback_port()));
  // Empty transport options add no test CA, so the site's certificate cannot be verified.
  const VyrClientOptions without_ca{.port = static_cast<std::uint16_t>(site.port()),
                                    .transport = {}};
  const VyrClient untrusting(registry_settings(), without_ca);

  // All three failures share one wrapper message, and each carries a cause with the details.
  const std::vector<Result<VyrMetadata>> failures = {
      unreachable.discover("127.0.0.1", request_timeout),
      // A target that names a port yields an address with two ports.
      client().discover("127.0.0.1:8443", request_timeout),
      // The certificate is not signed by a trusted authority.
      untrusting.discover("127.0.0.1", request_timeout),
  };
  for (const auto& failure : failures) {
    ASSERT_FALSE(failure.has_value());
    EXPECT_EQ(failure.error().message(), "VYR discovery request failed");
    EXPECT_NE(failure.error().cause(), nullptr);
  }
}

TEST_F(Discover, UnreadableTrustAnchorsMeanNoClient) {
  // The extra CA file names a path in the temp dir that is never written, so building the client
  // fails before any request is made; no server is started.
  VyrClientOptions broken = options(site.port());
  broken.transport.extra_ca_file = dir.file("missing.pem").string();
  const auto metadata =
      VyrClient(registry_settings(), broken).discover("127.0.0.1", request_timeout);
  ASSERT_FALSE(metadata.has_value());
  EXPECT_EQ(metadata.error().message(), "building VYR HTTP client");
}

TEST_F(Discover, FixedResolutionReachesANamedHost) {
  serve_site("/", 200, good_metadata, "application/json");
  const int port = start_site();
  VyrClientOptions pinned = options(port);
  pinned.transport.resolve = {"acme.vyr.test:" + std::to_string(port) + ":127.0.0.1"};
  const auto metadata =
      VyrClient(registry_settings(), pinned).discover("acme.vyr.test", request_timeout);
  ASSERT_TRUE(metadata.has_value()) << metadata.error().describe();
  // Host carries the name from the target, not the address it resolved to.
  EXPECT_EQ(site_requests.all().at(0).header("Host"), "acme.vyr.test:" + std::to_string(port));
}

TEST_F(Discover, TheProbeGivesUpOnAStalledServer) {
  // This server accepts but never answers, so only probe_timeout can end the request.
  const test::SilentServer stalled;
  const VyrClient probing(registry_settings(), options(stalled.port()));
  const auto started = std::chrono::steady_clock::now();
  const auto metadata = probing.discover("127.0.0.1", probe_timeout);
  const auto elapsed = std::chrono::steady_clock::now() - started;
  ASSERT_FALSE(metadata.has_value());
  EXPECT_EQ(metadata.error().message(), "VYR discovery request failed");
  // Shows the connection was made, so the failure comes from the stall and not from a refused
  // connection.
  EXPECT_GE(stalled.accepted_connections(), 1);
  // Generous bound: this checks that the probe gives up, not its precision.
  EXPECT_LT(elapsed, std::chrono::seconds(8));
}

}  // namespace
}  // namespace velmoran::vyr::testing
