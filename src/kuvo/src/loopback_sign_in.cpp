/*
 * Waits for the browser's redirect on the loopback listener and turns it into an authorization
 * code. await_sign_in_code polls the non-blocking listener with accept4 until a connection arrives
 * or the deadline passes. serve reads each connection once and answers it, and a Connection closes
 * it. A connection either ends the wait with a code or an error, or is answered and ignored, so
 * requests for other paths do not cancel the sign-in. run_loopback_sign_in then hands the code,
 * redirect address and verifier from the same PendingSignIn to exchange_code.
 */
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "velmoran/kuvo/account.hpp"
#include "velmoran/kuvo/answer_page.hpp"
#include "velmoran/kuvo/percent_encoding.hpp"
#include "velmoran/kuvo/sign_in.hpp"
#include "velmoran/unicode_text.hpp"

namespace velmoran::kuvo {
namespace {

// Only one read of at most 4096 bytes is made, so the request line carrying code and state must
// arrive within it.
constexpr std::size_t max_request_bytes = 4096;
// Split by prepare into 3 s and 0 µs.
constexpr int receive_timeout_ms = 3000;

// One accepted connection, closed when dropped.
class Connection {
 public:
  explicit Connection(int fd) : fd_(fd) {}
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  // Closes without a check because the descriptor always comes from a successful accept4.
  ~Connection() { ::close(fd_); }

  // Blocking mode and a receive limit, so a silent client cannot stall the wait for long.
  void prepare() const {
    const int flags = ::fcntl(fd_, F_GETFL);
    // Clears O_NONBLOCK so that recv waits, bounded by SO_RCVTIMEO, instead of returning at once
    // with nothing.
    if (flags >= 0) ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
    timeval limit{};
    // 3000 ms gives tv_sec 3 and tv_usec 0; a value of 2500 would give 2 and 500000.
    limit.tv_sec = receive_timeout_ms / 1000;
    limit.tv_usec = (receive_timeout_ms % 1000) * 1000;
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  }

  // The first part of the request: one read, an error counting as nothing read.
  std::string read_once() const {
    std::string bytes(max_request_bytes, '\0');
    const ssize_t got = ::recv(fd_, bytes.data(), bytes.size(), 0);
    // A time-out or error (-1) and a closed peer (0) both give an empty string, for which
    // request_target finds no target, so the client gets a 404.
    bytes.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return bytes;
  }

  // Writes all of `answer`; a failed write just ends the attempt.
  void write_all(std::string_view answer) const {
    while (!answer.empty()) {
      // With MSG_NOSIGNAL, a peer that has closed makes send fail with EPIPE instead of raising
      // SIGPIPE.
      const ssize_t sent = ::send(fd_, answer.data(), answer.size(), MSG_NOSIGNAL);
      if (sent < 0 && errno == EINTR) continue;
      if (sent <= 0) return;
      // A partial send advances the view: sending 1000 bytes with 600 accepted leaves 400 for the
      // next pass. SHUT_WR runs only after everything is sent; the descriptor itself is closed by
      // the destructor.
      answer.remove_prefix(static_cast<std::size_t>(sent));
    }
    ::shutdown(fd_, SHUT_WR);
  }

 private:
  int fd_;
};

std::string html_answer(int code, std::string_view title, std::string_view message) {
  const std::string body = answer_page_html(title, message);
  // Every code other than 200 gets the reason " Bad Request"; serve passes only 200 and 400.
  return "HTTP/1.1 " + std::to_string(code) + (code == 200 ? " OK" : " Bad Request") +
         "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\nConnection: close\r\nCache-Control: no-store\r\n\r\n" +
         body;
}

std::string text_answer(int code, std::string_view body) {
  // Every code other than 404 gets the reason " Bad Request"; serve passes only 404 and 400.
  return "HTTP/1.1 " + std::to_string(code) + (code == 404 ? " Not Found" : " Bad Request") +
         "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " +
         std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + std::string(body);
}

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The second white-space separated word of the request line, if any.
std::optional<std::string> request_target(std::string_view request) {
  // Only the first line is read; e.g. "GET /callback?code=x&state=y HTTP/1.1\r\n" yields
  // "/callback?code=x&state=y".
  std::string_view line = request.substr(0, request.find('\n'));
  if (line.ends_with('\r')) line.remove_suffix(1);
  std::vector<std::string_view> words;
  std::size_t at = 0;
  // Stops after two words, so the protocol version and the rest of the line are never scanned.
  while (words.size() < 2) {
    while (at < line.size() && is_space(line[at])) ++at;
    if (at == line.size()) break;
    std::size_t end = at;
    while (end < line.size() && !is_space(line[end])) ++end;
    words.push_back(line.substr(at, end - at));
    at = end;
  }
  if (words.size() < 2) return std::nullopt;
  return std::string(words[1]);
}

struct CallbackParams {
  std::optional<std::string> code;
  std::optional<std::string> state;
  std::optional<std::string> error;
};

CallbackParams callback_params(std::string_view target) {
  CallbackParams params;
  const std::size_t question = target.find('?');
  // With no "?" the query is empty and all three fields stay unset.
  std::string_view query = question == std::string_view::npos ? "" : target.substr(question + 1);
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    const std::string_view piece = query.substr(0, amp);
    query = amp == std::string_view::npos ? "" : query.substr(amp + 1);
    // "&&" and a trailing "&" produce empty pieces, which are skipped.
    if (piece.empty()) continue;
    const std::size_t equals = piece.find('=');
    const std::string name = percent_decode(piece.substr(0, equals));
    std::string value =
        equals == std::string_view::npos ? "" : percent_decode(piece.substr(equals + 1));
    if (name == "code") {
      // For a repeated name the last value wins: "state=a&state=b" gives "b".
      params.code = std::move(value);
    } else if (name == "state") {
      params.state = std::move(value);
    } else if (name == "error") {
      params.error = std::move(value);
    }
  }
  return params;
}

// What one connection decided: keep waiting (nothing), or the end of the wait.
using Verdict = std::optional<Result<std::string>>;

Verdict serve(const Connection& connection, const std::string& expected_state) {
  connection.prepare();
  const std::string request = utf8_lossy(connection.read_once());
  const std::optional<std::string> target = request_target(request);
  // Any target whose text begins with "/callback" is treated as the redirect; every other target
  // gets a 404 and the wait goes on.
  if (!target || !target->starts_with("/callback")) {
    connection.write_all(text_answer(404, "Not Found"));
    return std::nullopt;
  }
  CallbackParams params = callback_params(*target);
  // error is checked first, so a redirect that carries it ends the wait whatever its state.
  if (params.error) {
    connection.write_all(
        html_answer(400, "Sign-in failed", "Kuvo returned an error: " + *params.error));
    return Result<std::string>(fail("sign-in error: " + *params.error));
  }
  // A request with no state is answered with 400 but does not end the wait.
  if (!params.state) {
    connection.write_all(text_answer(400, "missing code or state"));
    return std::nullopt;
  }
  // A matching state with no code also ends the wait as "state mismatch"; e.g. "?state=abc" alone
  // when "abc" is expected.
  if (!params.code || *params.state != expected_state) {
    connection.write_all(
        html_answer(400, "Sign-in failed", "The sign-in state did not match. Please try again."));
    return Result<std::string>(fail("state mismatch"));
  }
  connection.write_all(
      html_answer(200, "Signed in to Velmoran", "You can close this tab and return to Velmoran."));
  return Result<std::string>(std::move(*params.code));
}

// Errors that concern only the connection being accepted, not the listener.
bool is_transient_accept_error(int error) {
  // true means only this accept attempt failed, so polling continues; any other error, such as
  // EBADF, ends the wait.
  switch (error) {
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    // Guarded because a second case label with the same value as EAGAIN would not compile.
    case EWOULDBLOCK:
#endif
    case EINTR:
    case ECONNABORTED:
    case EPROTO:
    case ENETDOWN:
    case ENOPROTOOPT:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETUNREACH:
    case EOPNOTSUPP:
      return true;
    default:
      return false;
  }
}

}  // namespace

Result<std::string> await_sign_in_code(const PendingSignIn& pending, SignInTiming timing) {
  // steady_clock, so changes to the wall clock cannot move the deadline; with the defaults it lies
  // 300 s ahead.
  const auto deadline = std::chrono::steady_clock::now() + timing.deadline;
  for (;;) {
    // Checked only between attempts, so a connection that is being served can carry the wait past
    // the deadline.
    if (std::chrono::steady_clock::now() > deadline) {
      return fail("Timed out waiting for the sign-in redirect.");
    }
    // SOCK_CLOEXEC keeps the accepted socket out of any child process.
    const int fd = ::accept4(pending.listener.fd(), nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) {
      const int error = errno;
      if (!is_transient_accept_error(error)) {
        return fail("callback accept failed: " + std::system_category().message(error));
      }
      // With no connection pending, accept4 fails with EAGAIN and the loop sleeps; at the default
      // 120 ms that is about 2500 polls in 300 s.
      std::this_thread::sleep_for(timing.poll_interval);
      continue;
    }
    Connection connection(fd);
    // The Connection closes at the end of each pass, after its answer has been written.
    if (Verdict verdict = serve(connection, pending.state)) return std::move(*verdict);
  }
}

Result<Session> run_loopback_sign_in(PendingSignIn pending, const IdentitySettings& settings,
                                     const SessionFile& file, SignInTiming timing) {
  // The listener is part of `pending` and closes when this returns, whatever the outcome.
  Result<std::string> code = await_sign_in_code(pending, timing);
  // Only the error is carried over, because the value types of the two Results differ.
  if (!code) return std::unexpected(code.error());
  return exchange_code(settings, file, *code, pending.redirect_uri, pending.verifier);
}

}  // namespace velmoran::kuvo
