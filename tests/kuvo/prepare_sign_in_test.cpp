/*
 * Checks prepare_sign_in: the PKCE verifier, the state and the authorize URL it builds, and how it
 * picks a loopback port from a pool. s256 recomputes the S256 challenge separately with libsodium,
 * so the whole URL can be compared as one string. The port tests use free_ports and OccupiedPorts
 * from loopback_client to control which ports in the pool are busy.
 */
#include <gtest/gtest.h>
#include <sodium.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <regex>
#include <set>

#include "loopback_client.hpp"
#include "velmoran/kuvo/sign_in.hpp"

namespace velmoran::kuvo {
namespace {

const IdentitySettings settings{.origin = "https://kuvo.example",
                                .client_id = "CsKj70omTRoIrgdD8BFmnVEvs4oFwaqf3caUHxk5",
                                .http = {}};

std::string s256(const std::string& verifier) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(verifier.data()),
                     verifier.size());
  // The encoded length leaves room for the terminating NUL, so the array converts straight to
  // std::string.
  char encoded[sodium_base64_ENCODED_LEN(sizeof digest, sodium_base64_VARIANT_URLSAFE_NO_PADDING)];
  sodium_bin2base64(encoded, sizeof encoded, digest, sizeof digest,
                    sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  return encoded;
}

TEST(PrepareSignIn, BuildsTheAuthorizeAddressWithItsParametersInOrder) {
  const auto pool = test::free_ports(16);
  auto pending = prepare_sign_in(settings, pool);
  ASSERT_TRUE(pending) << pending.error().message();

  const std::regex base64url("[A-Za-z0-9_-]+");
  EXPECT_EQ(pending->verifier.size(), 43u);
  EXPECT_EQ(pending->state.size(), 22u);
  EXPECT_TRUE(std::regex_match(pending->verifier, base64url));
  EXPECT_TRUE(std::regex_match(pending->state, base64url));

  const std::uint16_t port = pending->listener.port();
  EXPECT_NE(std::find(pool.begin(), pool.end(), port), pool.end());
  EXPECT_EQ(pending->redirect_uri, "http://localhost:" + std::to_string(port) + "/callback");

  const std::string challenge = s256(pending->verifier);
  // A SHA-256 digest is 32 bytes, and 32 bytes in base64url without padding take 43 characters.
  EXPECT_EQ(challenge.size(), 43u);
  // The parameters must appear in exactly this order, with redirect_uri and the space-separated
  // scope percent-encoded.
  EXPECT_EQ(pending->auth_url,
            "https://kuvo.example/oauth/authorize/?response_type=code"
            "&client_id=CsKj70omTRoIrgdD8BFmnVEvs4oFwaqf3caUHxk5"
            "&redirect_uri=http%3A%2F%2Flocalhost%3A" +
                std::to_string(port) + "%2Fcallback&scope=openid%20profile%20email&state=" +
                pending->state + "&code_challenge=" + challenge + "&code_challenge_method=S256");
}

TEST(PrepareSignIn, EachSignInGetsNewSecrets) {
  const auto pool = test::free_ports(16);
  auto first = prepare_sign_in(settings, pool);
  // first still holds its listener, so second cannot bind the same port and must take another.
  auto second = prepare_sign_in(settings, pool);
  ASSERT_TRUE(first && second);
  EXPECT_NE(first->verifier, second->verifier);
  EXPECT_NE(first->state, second->state);
  EXPECT_NE(first->listener.port(), second->listener.port());
}

TEST(PrepareSignIn, TriesThePortsInANewOrderEachTime) {
  const auto pool = test::free_ports(16);
  std::set<std::uint16_t> chosen;
  // Each pending sign-in is destroyed at the end of its iteration, which frees its port; seeing
  // more than one port across 24 runs shows the order is not fixed.
  for (int i = 0; i < 24; ++i) {
    auto pending = prepare_sign_in(settings, pool);
    ASSERT_TRUE(pending);
    chosen.insert(pending->listener.port());
  }
  EXPECT_GT(chosen.size(), 1u);
}

TEST(PrepareSignIn, FailsWhenEveryPortIsBusy) {
  test::OccupiedPorts occupied(16);
  auto pending = prepare_sign_in(settings, occupied.ports());
  ASSERT_FALSE(pending);
  EXPECT_EQ(pending.error().message(),
            "All Velmoran sign-in ports are busy \xE2\x80\x94 close other apps and try again.");
}

TEST(PrepareSignIn, FindsTheOnlyFreePort) {
  // The only free port is placed first, in the middle and last in the pool, and each placement is
  // tried eight times.
  for (std::size_t free_index : {0u, 7u, 15u}) {
    test::OccupiedPorts occupied(16);
    occupied.release(free_index);
    for (int attempt = 0; attempt < 8; ++attempt) {
      auto pending = prepare_sign_in(settings, occupied.ports());
      ASSERT_TRUE(pending) << pending.error().message();
      EXPECT_EQ(pending->listener.port(), occupied.ports()[free_index]);
    }
  }
}

TEST(PrepareSignIn, ListensOnLoopbackOnlyInNonBlockingMode) {
  auto pending = prepare_sign_in(settings, test::free_ports(16));
  ASSERT_TRUE(pending);
  sockaddr_in address{};
  socklen_t length = sizeof address;
  ASSERT_EQ(::getsockname(pending->listener.fd(), reinterpret_cast<sockaddr*>(&address), &length),
            0);
  EXPECT_EQ(ntohl(address.sin_addr.s_addr), INADDR_LOOPBACK);
  // In non-blocking mode accept returns at once when no browser has connected.
  EXPECT_TRUE(::fcntl(pending->listener.fd(), F_GETFL) & O_NONBLOCK);
}

TEST(PrepareSignIn, UsesTheRegisteredPoolByDefault) {
  auto pending = prepare_sign_in(settings);
  ASSERT_TRUE(pending) << pending.error().message();
  // With no pool given, the port comes from sign_in_ports.
  EXPECT_NE(std::find(sign_in_ports.begin(), sign_in_ports.end(), pending->listener.port()),
            sign_in_ports.end());
}

}  // namespace
}  // namespace velmoran::kuvo
