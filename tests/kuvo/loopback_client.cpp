#include "loopback_client.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace velmoran::test {
namespace {

int connect_loopback(std::uint16_t port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (fd < 0 || ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    if (fd >= 0) ::close(fd);
    throw std::runtime_error("cannot connect to loopback port " + std::to_string(port));
  }
  // The receive timeout keeps read_to_end from hanging on a server that never closes: recv fails
  // after 10 s and the read ends with whatever arrived.
  timeval limit{.tv_sec = 10, .tv_usec = 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  return fd;
}

void send_all(int fd, const std::string& bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    // MSG_NOSIGNAL makes a write to a closed peer return an error instead of raising SIGPIPE; a
    // failed or zero send ends the loop silently, and the rest goes unsent.
    const ssize_t sent = ::send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
    if (sent <= 0) return;
    at += static_cast<std::size_t>(sent);
  }
}

std::string read_to_end(int fd) {
  std::string answer;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::recv(fd, buffer, sizeof buffer, 0);
    // Zero means the peer closed, and a negative value covers errors and the receive timeout;
    // either one ends the answer.
    if (got <= 0) return answer;
    answer.append(buffer, static_cast<std::size_t>(got));
  }
}

}  // namespace

std::string loopback_request(std::uint16_t port, const std::string& request) {
  const int fd = connect_loopback(port);
  send_all(fd, request);
  std::string answer = read_to_end(fd);
  ::close(fd);
  return answer;
}

std::string browser_get(std::uint16_t port, const std::string& target) {
  return loopback_request(port, "GET " + target +
                                    " HTTP/1.1\r\nHost: localhost:" + std::to_string(port) +
                                    "\r\nUser-Agent: Mozilla/5.0\r\nAccept: text/html\r\n\r\n");
}

std::string split_request(std::uint16_t port, const std::string& first, const std::string& rest) {
  const int fd = connect_loopback(port);
  send_all(fd, first);
  // The whole answer is read before `rest` is sent, so the server has already judged the request
  // by `first` alone; the second send may meet a closed connection, and its outcome is not
  // reported.
  std::string answer = read_to_end(fd);
  send_all(fd, rest);
  ::close(fd);
  return answer;
}

OccupiedPorts::OccupiedPorts(std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // sin_port stays zero from the value-initialization, so bind lets the kernel pick a free port,
    // and getsockname then reads it back.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(fd, 1) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      throw std::runtime_error("cannot occupy a loopback port");
    }
    fds_.push_back(fd);
    ports_.push_back(ntohs(address.sin_port));
  }
}

OccupiedPorts::~OccupiedPorts() {
  for (const int fd : fds_) {
    if (fd >= 0) ::close(fd);
  }
}

void OccupiedPorts::release(std::size_t index) {
  ::close(fds_.at(index));
  // The slot becomes -1 so the destructor skips it; ports_ is left as it was, so indices still
  // match the ports the caller saw.
  fds_.at(index) = -1;
}

std::vector<std::uint16_t> free_ports(std::size_t count) {
  // The ports are copied out before `ports` is destroyed, and its destructor closes every socket,
  // so they are free on return but any process may take them again.
  OccupiedPorts ports(count);
  return ports.ports();
}

}  // namespace velmoran::test
