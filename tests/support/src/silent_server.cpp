/*
 * Accepts TCP connections on a loopback port and never reads or writes on them, so clients stall
 * waiting for a reply. accept_loop runs on a thread, storing each accepted socket under mutex_ and
 * counting it in accepted_. The destructor stops the loop and joins, and only then closes the
 * listener and every held connection. unused_loopback_port is a separate helper that returns a
 * port where nothing listens.
 */
#include "velmoran/test/silent_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace velmoran::test {

SilentServer::SilentServer() {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0) throw std::runtime_error("SilentServer: socket failed");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(listener_, 16) != 0 ||
      ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(listener_);
    throw std::runtime_error("SilentServer: cannot listen on 127.0.0.1");
  }
  port_ = ntohs(address.sin_port);
  // Started last, after port_ is set and the listener is ready.
  thread_ = std::thread([this] { accept_loop(); });
}

SilentServer::~SilentServer() {
  stopping_ = true;
  thread_.join();
  ::close(listener_);
  const std::lock_guard lock(mutex_);
  for (int connection : connections_) ::close(connection);
}

// Binds a probe socket to a kernel-chosen port, reads the number, then closes the socket, so
// nothing is listening there when the number is returned.
int unused_loopback_port() {
  const int probe = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (probe < 0 || ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    if (probe >= 0) ::close(probe);
    throw std::runtime_error("unused_loopback_port: cannot bind 127.0.0.1");
  }
  // Bound but never listening: the port is taken from the ephemeral range and
  // refuses connections until it is closed again.
  ::close(probe);
  return ntohs(address.sin_port);
}

void SilentServer::accept_loop() {
  while (!stopping_) {
    pollfd ready{.fd = listener_, .events = POLLIN, .revents = 0};
    // The 20 ms poll timeout bounds how long the destructor waits for the loop to notice
    // stopping_.
    if (::poll(&ready, 1, 20) <= 0) continue;
    const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    const std::lock_guard lock(mutex_);
    // Connections are kept open rather than closed, so the peer sees an established connection
    // that never answers.
    connections_.push_back(connection);
    ++accepted_;
  }
}

}  // namespace velmoran::test
