/*
 * Drives the sign-in callback listener through prepare_sign_in and await_sign_in_code with raw
 * loopback requests, and compares each full HTTP answer byte for byte with pages rebuilt here. The
 * LoopbackWait fixture prepares a sign-in on free ports and runs the wait on another thread with a
 * 5 ms poll. A test can then read the result or check that the wait is still pending. The cases
 * pin down which requests end the wait: a matching code and state, a mismatched state, a service
 * error, the deadline, or an accept failure. They also pin down which requests only get an answer
 * while the wait goes on.
 */
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <future>

#include "loopback_client.hpp"
#include "velmoran/kuvo/percent_encoding.hpp"
#include "velmoran/kuvo/sign_in.hpp"

namespace velmoran::kuvo {
namespace {

using namespace std::chrono_literals;

// These builders must reproduce the listener's markup and headers exactly, because the tests
// compare whole responses with ==; any change to the listener's bytes has to be made here too.
const std::string style =
    "html,body{height:100%;margin:0}body{display:flex;align-items:center;justify-content:center;"
    "background:#07080f;color:#e6ebf4;font:16px/1.6 -apple-system,Segoe UI,Roboto,sans-serif}"
    ".c{text-align:center;max-width:420px;padding:32px}h1{font-size:22px;margin:0 0 10px;"
    "background:linear-gradient(90deg,#818cf8,#22d3ee);-webkit-background-clip:text;"
    "background-clip:text;color:transparent}p{color:#9aa4b2;margin:0}";

std::string page(const std::string& title, const std::string& message) {
  return "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>" + title + "</title><style>" +
         style + "</style></head><body><div class=\"c\"><h1>" + title + "</h1><p>" + message +
         "</p></div></body></html>";
}

std::string html_answer(const std::string& status, const std::string& body) {
  // Content-Length is the body's byte count. Connection: close means the listener closes after
  // answering, and that close is what ends read_to_end in the client.
  return "HTTP/1.1 " + status + "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\nConnection: close\r\nCache-Control: no-store\r\n\r\n" +
         body;
}

std::string text_answer(const std::string& status, const std::string& body) {
  return "HTTP/1.1 " + status + "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

const std::string not_found = text_answer("404 Not Found", "Not Found");
const std::string missing = text_answer("400 Bad Request", "missing code or state");
const std::string success = html_answer(
    "200 OK", page("Signed in to Velmoran", "You can close this tab and return to Velmoran."));
const std::string mismatch =
    html_answer("400 Bad Request",
                page("Sign-in failed", "The sign-in state did not match. Please try again."));

// A sign-in waiting on a free port, with a short poll so the tests run quickly.
class LoopbackWait : public testing::Test {
 protected:
  void SetUp() override {
    // Sixteen ports that were free a moment ago, so the tests depend on no fixed port.
    auto prepared = prepare_sign_in(IdentitySettings{}, test::free_ports(16));
    ASSERT_TRUE(prepared) << prepared.error().message();
    pending = std::move(*prepared);
  }

  void start(std::chrono::milliseconds deadline = 20s) {
    // The port is read on the test thread before the wait starts on its own thread.
    port = pending.listener.port();
    outcome = std::async(std::launch::async, [this, deadline] {
      return await_sign_in_code(pending, {.poll_interval = 5ms, .deadline = deadline});
    });
  }

  Result<std::string> finish() {
    // Gives the wait ten seconds to end; if it has not ended, the check fails and get then blocks
    // until it does.
    EXPECT_EQ(outcome.wait_for(10s), std::future_status::ready);
    return outcome.get();
  }

  // True when the wait is still running 50 ms after the call.
  bool still_waiting() { return outcome.wait_for(50ms) == std::future_status::timeout; }

  // Proves the wait went on: a good redirect still ends it with its code.
  void expect_still_accepting() {
    ASSERT_TRUE(still_waiting());
    EXPECT_EQ(test::browser_get(port, "/callback?code=late&state=" + pending.state), success);
    auto code = finish();
    ASSERT_TRUE(code) << code.error().message();
    EXPECT_EQ(*code, "late");
  }

  PendingSignIn pending;
  std::uint16_t port = 0;
  std::future<Result<std::string>> outcome;
};

TEST_F(LoopbackWait, GoodRedirectAnswersSuccessAndGivesTheCode) {
  start();
  // The code arrives percent-encoded and comes back decoded, with %2B turned into +.
  EXPECT_EQ(test::browser_get(port, "/callback?code=abc%2B1&state=" + pending.state), success);
  auto code = finish();
  ASSERT_TRUE(code) << code.error().message();
  EXPECT_EQ(*code, "abc+1");
}

struct KeepWaitingCase {
  std::string name;
  std::string request;
  std::string answer;
};

// Lets gtest print a case by its name rather than by its raw request bytes.
void PrintTo(const KeepWaitingCase& request, std::ostream* out) { *out << request.name; }

class LoopbackKeepsWaiting : public LoopbackWait,
                             public testing::WithParamInterface<KeepWaitingCase> {};

TEST_P(LoopbackKeepsWaiting, AnswersAndWaitsOn) {
  start();
  EXPECT_EQ(test::loopback_request(port, GetParam().request), GetParam().answer);
  expect_still_accepting();
}

// Each of these requests gets an answer but leaves the wait running. Unknown paths and a missing
// target get 404, and a callback lacking either code or state gets 400 whatever the method. Only
// the request line is read, so a state in a header line does not count.
INSTANTIATE_TEST_SUITE_P(
    Requests, LoopbackKeepsWaiting,
    testing::Values(
        KeepWaitingCase{"favicon", "GET /favicon.ico HTTP/1.1\r\nHost: localhost\r\n\r\n",
                        not_found},
        KeepWaitingCase{"root", "GET / HTTP/1.1\r\n\r\n", not_found},
        KeepWaitingCase{"no_target", "GET\r\n\r\n", not_found},
        KeepWaitingCase{"callback_without_query", "GET /callback HTTP/1.1\r\n\r\n", missing},
        KeepWaitingCase{"code_without_state", "GET /callback?code=abc HTTP/1.1\r\n\r\n", missing},
        KeepWaitingCase{"empty_pieces", "GET /callback?&&code=a&& HTTP/1.1\r\n\r\n", missing},
        KeepWaitingCase{"any_method", "POST /callback?code=x HTTP/1.1\r\n\r\n", missing},
        KeepWaitingCase{"state_only_in_a_later_line",
                        "GET /callback?code=abc HTTP/1.1\r\nX-State: state=1\r\n\r\n", missing}),
    [](const auto& info) { return info.param.name; });

TEST_F(LoopbackWait, RightStateWithoutCodeIsAMismatch) {
  start();
  // A matching state with no code counts as a mismatch and ends the sign-in, while a code with no
  // state only gets the missing answer.
  EXPECT_EQ(test::browser_get(port, "/callback?state=" + pending.state), mismatch);
  auto code = finish();
  ASSERT_FALSE(code);
  EXPECT_EQ(code.error().message(), "state mismatch");
}

TEST_F(LoopbackWait, WrongStateIsAMismatch) {
  start();
  // The leading "x" makes the state differ from the expected one.
  EXPECT_EQ(test::browser_get(port, "/callback?code=abc&state=x" + pending.state), mismatch);
  auto code = finish();
  ASSERT_FALSE(code);
  EXPECT_EQ(code.error().message(), "state mismatch");
}

TEST_F(LoopbackWait, ServiceErrorIsShownEscapedAndEndsTheSignIn) {
  start();
  EXPECT_EQ(test::browser_get(port, "/callback?error=access_denied&state=" + pending.state),
            html_answer("400 Bad Request",
                        page("Sign-in failed", "Kuvo returned an error: access_denied")));
  // The error ends the wait even though no code was sent.
  auto code = finish();
  ASSERT_FALSE(code);
  EXPECT_EQ(code.error().message(), "sign-in error: access_denied");
}

TEST_F(LoopbackWait, ErrorWinsOverEverythingAndIsEscaped) {
  start();
  // No state, a code, and markup in the error value.
  EXPECT_EQ(test::browser_get(port, "/callback?code=a&error=%3Cb%3E%26x"),
            html_answer("400 Bad Request",
                        page("Sign-in failed", "Kuvo returned an error: &lt;b&gt;&amp;x")));
  // The page carries the HTML-escaped error, while the error message keeps the decoded raw text.
  auto code = finish();
  ASSERT_FALSE(code);
  EXPECT_EQ(code.error().message(), "sign-in error: <b>&x");
}

TEST_F(LoopbackWait, ComparesTheStateAfterDecoding) {
  // This state holds a space, a slash, a plus and two non-ASCII bytes; it matches only if the
  // listener decodes the query value before comparing.
  pending.state = "st ate/\xC3\xA9+";
  start();
  EXPECT_EQ(test::browser_get(port, "/callback?code=c1&state=" + percent_encode(pending.state)),
            success);
  auto code = finish();
  ASSERT_TRUE(code) << code.error().message();
  EXPECT_EQ(*code, "c1");
}

TEST_F(LoopbackWait, PlusInTheStateStandsForASpace) {
  pending.state = "two words";
  start();
  // Parameter order does not matter, and + in a value decodes to a space before the comparison.
  EXPECT_EQ(test::browser_get(port, "/callback?state=two+words&code=c2"), success);
  auto code = finish();
  ASSERT_TRUE(code);
  EXPECT_EQ(*code, "c2");
}

TEST_F(LoopbackWait, LaterParametersReplaceEarlierOnes) {
  start();
  // The last state and the last code win; codex is a different name and other has no value, so
  // neither one affects the result.
  EXPECT_EQ(test::browser_get(port, "/callback?state=wrong&code=first&state=" + pending.state +
                                        "&code=second&codex=1&other"),
            success);
  auto code = finish();
  ASSERT_TRUE(code);
  EXPECT_EQ(*code, "second");
}

TEST_F(LoopbackWait, OnlyThePathPrefixIsCompared) {
  start();
  // /callbackx is accepted because only the "/callback" prefix of the target is checked.
  EXPECT_EQ(test::browser_get(port, "/callbackx?code=a&state=" + pending.state), success);
  auto code = finish();
  ASSERT_TRUE(code);
  EXPECT_EQ(*code, "a");
}

TEST_F(LoopbackWait, BareLineFeedsAndTabsAreAccepted) {
  start();
  // Tabs separate the parts of the request line and bare line feeds end the lines, with an
  // HTTP/1.0 version.
  EXPECT_EQ(test::loopback_request(
                port, "GET\t/callback?code=z&state=" + pending.state + "\tHTTP/1.0\nHost: x\n\n"),
            success);
  auto code = finish();
  ASSERT_TRUE(code);
  EXPECT_EQ(*code, "z");
}

TEST_F(LoopbackWait, RequestSplitOverTwoPacketsIsJudgedByItsFirstPart) {
  start();
  // The first part holds a code but only "sta", so it is judged as a code without a state and gets
  // 400 while the wait continues.
  EXPECT_EQ(test::split_request(port, "GET /callback?code=abc&sta",
                                "te=" + pending.state + " HTTP/1.1\r\n\r\n"),
            missing);
  expect_still_accepting();
}

TEST_F(LoopbackWait, SilentClientDoesNotEndTheWait) {
  start();
  // Connects and closes without sending anything: nothing read counts as no target.
  EXPECT_EQ(test::split_request(port, "", ""), not_found);
  expect_still_accepting();
}

TEST_F(LoopbackWait, EndsAfterTheDeadline) {
  // The deadline is 300 ms; the favicon request does not end the wait, and the timeout then does.
  start(300ms);
  EXPECT_EQ(test::browser_get(port, "/favicon.ico"), not_found);
  auto code = finish();
  ASSERT_FALSE(code);
  EXPECT_EQ(code.error().message(), "Timed out waiting for the sign-in redirect.");
}

TEST(LoopbackAccept, AcceptFailureEndsTheSignIn) {
  PendingSignIn broken;
  broken.state = "s";
  // This socket was never bound or made to listen, so accept fails and the wait ends with that
  // error rather than polling until the deadline.
  broken.listener = Listener(::socket(AF_INET, SOCK_STREAM, 0));  // never listening
  auto code = await_sign_in_code(broken, {.poll_interval = 5ms, .deadline = 1s});
  ASSERT_FALSE(code);
  EXPECT_TRUE(code.error().message().starts_with("callback accept failed: "))
      << code.error().message();
}

bool accepts_connections(std::uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool connected = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return connected;
}

TEST(LoopbackSignIn, ClosesTheListenerWhateverTheOutcome) {
  auto pending = prepare_sign_in(IdentitySettings{}, test::free_ports(16));
  ASSERT_TRUE(pending);
  const std::uint16_t port = pending->listener.port();
  ASSERT_TRUE(accepts_connections(port));
  // pending is captured by reference and moved into run_loopback_sign_in on the worker thread;
  // port was copied out before that.
  auto outcome = std::async(std::launch::async, [&] {
    return run_loopback_sign_in(std::move(*pending), IdentitySettings{}, SessionFile{},
                                {.poll_interval = 5ms, .deadline = 20s});
  });
  // The connection above was a silent client; it got its 404 and the wait went on.
  test::browser_get(port, "/callback?error=access_denied");
  auto session = outcome.get();
  ASSERT_FALSE(session);
  EXPECT_EQ(session.error().message(), "sign-in error: access_denied");
  // After the run ends with an error the port refuses connections, which shows the listener was
  // closed.
  EXPECT_FALSE(accepts_connections(port));
}

}  // namespace
}  // namespace velmoran::kuvo
