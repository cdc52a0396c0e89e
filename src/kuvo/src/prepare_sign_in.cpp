/*
 * Sets up a PKCE authorization-code sign-in. It makes a random verifier and state with libsodium,
 * derives the S256 challenge, binds a loopback listener on one of the given ports, and builds the
 * authorize address that carries all of them. The returned PendingSignIn holds everything
 * await_sign_in_code and exchange_code need later, and its listener is the only resource left
 * open.
 */
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sodium.h>
#include <sys/socket.h>
#include <unistd.h>

#include <optional>
#include <vector>

#include "velmoran/kuvo/percent_encoding.hpp"
#include "velmoran/kuvo/sign_in.hpp"

namespace velmoran::kuvo {
namespace {

std::string base64url(const unsigned char* bytes, std::size_t size) {
  // The encoded length libsodium reports counts the terminating zero, so the text is trimmed to
  // its real length afterwards.
  std::string text(sodium_base64_ENCODED_LEN(size, sodium_base64_VARIANT_URLSAFE_NO_PADDING), '\0');
  sodium_bin2base64(text.data(), text.size(), bytes, size,
                    sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  // 32 bytes encode to 43 characters and 16 bytes to 22, with no padding.
  text.resize(std::char_traits<char>::length(text.c_str()));
  return text;
}

std::string random_base64url(std::size_t size) {
  std::vector<unsigned char> bytes(size);
  // Requires sodium_init, which prepare_sign_in calls first.
  randombytes_buf(bytes.data(), bytes.size());
  return base64url(bytes.data(), bytes.size());
}

std::string code_challenge(std::string_view verifier) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  // The challenge is the unpadded base64url of SHA-256 over the verifier's characters, i.e. the
  // S256 method named in the authorize address.
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(verifier.data()),
                     verifier.size());
  return base64url(digest, sizeof digest);
}

// Fisher-Yates with the process's secure generator.
std::vector<std::uint16_t> shuffled(std::span<const std::uint16_t> ports) {
  std::vector<std::uint16_t> order(ports.begin(), ports.end());
  // Walks from the end down to index 1, swapping position i-1 with a uniform j in [0, i-1], so
  // every order of the ports is equally likely.
  for (std::size_t i = order.size(); i > 1; --i) {
    const auto j = randombytes_uniform(static_cast<std::uint32_t>(i));
    std::swap(order[i - 1], order[j]);
  }
  return order;
}

std::optional<Listener> bind_loopback(std::uint16_t port) {
  // The Listener owns the socket at once, so every early return below closes it.
  Listener listener(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (listener.fd() < 0) return std::nullopt;
  // Lets a port whose last redirect connection lingers in TIME_WAIT be taken again; a port
  // that another program listens on still fails to bind.
  const int on = 1;
  ::setsockopt(listener.fd(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(listener.fd(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener.fd(), SOMAXCONN) != 0) {
    // A failed bind or listen drops the socket, and the caller moves on to the next port.
    return std::nullopt;
  }
  return listener;
}

}  // namespace

Result<PendingSignIn> prepare_sign_in(const IdentitySettings& settings,
                                      std::span<const std::uint16_t> ports) {
  // sodium_init returns a negative value only on failure; later calls return 1, so calling it on
  // every sign-in is harmless.
  if (sodium_init() < 0) return fail("secure random generator unavailable");
  PendingSignIn pending;
  pending.verifier = random_base64url(32);
  const std::string challenge = code_challenge(pending.verifier);
  pending.state = random_base64url(16);

  std::optional<Listener> listener;
  // Stops at the first port that binds; an empty span leaves listener unset and yields the busy
  // text.
  for (const std::uint16_t port : shuffled(ports)) {
    listener = bind_loopback(port);
    if (listener) break;
  }
  if (!listener) {
    return fail("All Velmoran sign-in ports are busy \u2014 close other apps and try again.");
  }
  const int flags = ::fcntl(listener->fd(), F_GETFL);
  // Non-blocking, so accept4 in await_sign_in_code returns EAGAIN instead of waiting and the
  // deadline can be checked.
  if (flags >= 0) ::fcntl(listener->fd(), F_SETFL, flags | O_NONBLOCK);

  pending.redirect_uri = "http://localhost:" + std::to_string(listener->port()) + "/callback";
  pending.auth_url = authorize_endpoint(settings) +
                     "?response_type=code&client_id=" + percent_encode(settings.client_id) +
                     "&redirect_uri=" + percent_encode(pending.redirect_uri) +
                     "&scope=" + percent_encode("openid profile email") +
                     "&state=" + percent_encode(pending.state) +
                     "&code_challenge=" + percent_encode(challenge) + "&code_challenge_method=S256";
  // Moved in last, so each early return above drops the socket rather than leaving it in a
  // half-built result.
  pending.listener = std::move(*listener);
  return pending;
}

}  // namespace velmoran::kuvo
