/*
 * Checks VyrClient::query end to end against a loopback HTTPS site: the exact POST it sends, how
 * it reads plain and brotli-compressed answers, and the fixed message each failure carries.
 * serve_site installs a handler, and start_site must follow before the client is used.
 * site_requests then holds what the site received. Failures are covered at each stage: building
 * the client, serialising the query, sending it, the HTTP status and parsing the answer.
 */
#include "loopback.hpp"
#include "velmoran/test/silent_server.hpp"

namespace velmoran::vyr::testing {
namespace {

class Query : public LoopbackTest {};

TEST_F(Query, PostsTheQueryAndReadsTheAnswer) {
  serve_site("/shop", 200, good_answer, "text/plain");
  start_site();

  // The target is a host followed by a path, and the POST goes to that path.
  const auto answer = client().query("127.0.0.1/shop", VyrQuery{.input = "Hi"});
  ASSERT_TRUE(answer.has_value()) << answer.error().describe();
  EXPECT_EQ(answer->intent, "hours");

  const auto requests = site_requests.all();
  ASSERT_EQ(requests.size(), 1u);
  const RecordedRequest& request = requests[0];
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.path, "/shop");
  EXPECT_EQ(
      request.body,
      R"({"type":"query","id":"q1","input":"Hi","context":{"client":"Velmoran","language":"en-US"}})");
  EXPECT_EQ(request.header("Content-Type"), "application/json");
  EXPECT_EQ(request.header("Accept"), "application/x-vyr+json, application/json");
  EXPECT_EQ(request.header("User-Agent"), "Velmoran/0.3.3 (VYR/0.4-draft)");
  EXPECT_FALSE(request.has_header("Content-Encoding"));
  EXPECT_FALSE(request.has_header("Expect"));
}

TEST_F(Query, LargeQuestionsAreSentAsWritten) {
  serve_site("/", 200, good_answer, "application/json");
  start_site();
  // The envelope around the input is 88 bytes, since the expected body above is 90 bytes with the
  // two-byte "Hi". So 300000 'q' characters, which need no escaping, must give a 300088-byte body,
  // with nothing trimmed or split.
  const std::string question(300000, 'q');
  ASSERT_TRUE(client().query("127.0.0.1", VyrQuery{.input = question}).has_value());
  EXPECT_EQ(site_requests.all().at(0).body.size(), question.size() + 88);
}

// One failing status: the status and body the site serves, and the message expected back, of the
// form "VYR query <status> <reason>: <body>".
struct FailureCase {
  int status;
  std::string body;
  std::string message;
};

class QueryStatus : public Query, public ::testing::WithParamInterface<FailureCase> {};
TEST_P(QueryStatus, CarriesTheStatusAndBody) {
  serve_site("/", GetParam().status, GetParam().body, "text/plain");
  start_site();
  const auto answer = client().query("127.0.0.1", VyrQuery{.input = "Hi"});
  ASSERT_FALSE(answer.has_value());
  EXPECT_EQ(answer.error().message(), GetParam().message);
}
// An empty body still leaves the colon and space. A status with no standard reason phrase gets
// "<unknown status code>". An invalid byte in the body comes back as the UTF-8 replacement
// character.
INSTANTIATE_TEST_SUITE_P(
    Codes, QueryStatus,
    ::testing::Values(
        FailureCase{400, "Invalid JSON body.", "VYR query 400 Bad Request: Invalid JSON body."},
        FailureCase{500, "boom", "VYR query 500 Internal Server Error: boom"},
        FailureCase{503, "", "VYR query 503 Service Unavailable: "},
        FailureCase{599, "x", "VYR query 599 <unknown status code>: x"},
        FailureCase{502, "bad \xff byte", "VYR query 502 Bad Gateway: bad \xEF\xBF\xBD byte"}));

// The served block has no kind member, and the client reports only a fixed parse message rather
// than the body.
TEST_F(Query, AnUnreadableAnswerIsAParsingError) {
  serve_site("/", 200, R"({"type":"a","id":"q1","blocks":[{"text":"no kind"}],"suggestions":[]})",
             "application/json");
  start_site();
  const auto answer = client().query("127.0.0.1", VyrQuery{.input = "Hi"});
  ASSERT_FALSE(answer.has_value());
  EXPECT_EQ(answer.error().message(), "parsing VYR response");
}

TEST_F(Query, DecodesCompressedAnswers) {
  // Bypasses serve_site to add a Content-Encoding header, so the brotli body must be decoded
  // before it is read.
  site.server().Post("/", [](const httplib::Request&, httplib::Response& response) {
    response.set_header("Content-Encoding", "br");
    response.set_content(brotli(good_answer), "application/x-vyr+json");
  });
  start_site();
  const auto answer = client().query("127.0.0.1", VyrQuery{.input = "Hi"});
  ASSERT_TRUE(answer.has_value()) << answer.error().describe();
  EXPECT_EQ(answer->suggestions, std::vector<std::string>{"Where?"});
}

TEST_F(Query, RequestFailures) {
  // Nothing listens on this port, so the send itself fails.
  const VyrClient unreachable(registry_settings(), options(test::unused_loopback_port()));
  const auto answer = unreachable.query("127.0.0.1", VyrQuery{.input = "Hi"});
  ASSERT_FALSE(answer.has_value());
  EXPECT_EQ(answer.error().message(), "VYR query request failed");

  VyrClientOptions broken = options(site.port());
  // A missing extra CA file stops the client from being built, so the query fails before any
  // connection.
  broken.transport.extra_ca_file = dir.file("missing.pem").string();
  const auto unbuilt = VyrClient(registry_settings(), broken).query("127.0.0.1", VyrQuery{});
  ASSERT_FALSE(unbuilt.has_value());
  EXPECT_EQ(unbuilt.error().message(), "building VYR HTTP client");
}

TEST_F(Query, TextThatCannotBeWrittenIsNotSent) {
  serve_site("/", 200, good_answer, "application/json");
  start_site();
  // The 0xff byte is not valid UTF-8, so the query cannot be written as JSON. The empty request
  // list shows it fails before anything is sent.
  const auto answer = client().query("127.0.0.1", VyrQuery{.input = "bad \xff"});
  ASSERT_FALSE(answer.has_value());
  EXPECT_EQ(answer.error().message(), "serialising VYR query");
  EXPECT_TRUE(site_requests.all().empty());
}

}  // namespace
}  // namespace velmoran::vyr::testing
