#pragma once
#include <array>
#include <chrono>
#include <cstdint>
#include <span>
#include <string>

#include "velmoran/error.hpp"
#include "velmoran/kuvo/identity_settings.hpp"
#include "velmoran/kuvo/session.hpp"
#include "velmoran/kuvo/session_file.hpp"

namespace velmoran::kuvo {

// The loopback ports registered with the identity service for our redirect URIs.
inline constexpr std::array<std::uint16_t, 16> sign_in_ports = {
    8765,  8931,  9147,  9613,  17623, 19271, 24681, 27509,
    33795, 36217, 41209, 43867, 46531, 48317, 52189, 54973};

// A TCP listening socket that is closed when dropped. Move-only.
class Listener {
 public:
  Listener() = default;
  explicit Listener(int fd) : fd_(fd) {}
  Listener(Listener&& other) noexcept;
  Listener& operator=(Listener&& other) noexcept;
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;
  ~Listener();

  int fd() const { return fd_; }
  std::uint16_t port() const;

 private:
  int fd_ = -1;
};

// A sign-in that has its port and is waiting for the identity service's redirect.
struct PendingSignIn {
  std::string auth_url;      // the authorize address to open in a tab
  std::string verifier;      // PKCE code verifier, 43 characters
  std::string state;         // anti-forgery value, 22 characters
  std::string redirect_uri;  // "http://localhost:" + port + "/callback"
  Listener listener;         // bound to 127.0.0.1, non-blocking
};

struct SignInTiming {
  std::chrono::milliseconds poll_interval{120};
  std::chrono::milliseconds deadline{std::chrono::seconds(300)};
};

// Makes the PKCE values and binds the first free port of `ports`, tried in a fresh random
// order. Fails with the "ports are busy" text when none can be bound.
Result<PendingSignIn> prepare_sign_in(const IdentitySettings& settings,
                                      std::span<const std::uint16_t> ports = sign_in_ports);

// Waits on the listener for the redirect, answers the browser tab, and returns the
// authorization code, or the failure text. The listener is left open.
Result<std::string> await_sign_in_code(const PendingSignIn& pending, SignInTiming timing = {});

// The whole wait-and-exchange: the code from the redirect is traded for a session with
// exchange_code. The listener is closed when this returns, whatever the outcome.
Result<Session> run_loopback_sign_in(PendingSignIn pending, const IdentitySettings& settings,
                                     const SessionFile& file, SignInTiming timing = {});

}  // namespace velmoran::kuvo
