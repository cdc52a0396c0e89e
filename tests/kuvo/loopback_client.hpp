#pragma once
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace velmoran::test {

// Talks to a loopback listener the way a browser does: connects to 127.0.0.1:`port`, sends
// `request`, and returns everything the server writes until it closes the connection.
std::string loopback_request(std::uint16_t port, const std::string& request);

// A GET for `target` as a browser would send it after a redirect.
std::string browser_get(std::uint16_t port, const std::string& target);

// Sends `first`, reads the whole answer, then tries to send `rest` on the same connection:
// the server sees the request split over two packets and must judge it by the first.
std::string split_request(std::uint16_t port, const std::string& first, const std::string& rest);

// Holds `count` loopback ports busy with listening sockets of its own.
class OccupiedPorts {
 public:
  explicit OccupiedPorts(std::size_t count);
  OccupiedPorts(const OccupiedPorts&) = delete;
  OccupiedPorts& operator=(const OccupiedPorts&) = delete;
  ~OccupiedPorts();

  const std::vector<std::uint16_t>& ports() const { return ports_; }
  // Frees the port at `index`; it stays listed.
  void release(std::size_t index);

 private:
  std::vector<int> fds_;
  std::vector<std::uint16_t> ports_;
};

// `count` loopback ports that were free a moment ago, for a sign-in port pool that needs no
// fixed ports.
std::vector<std::uint16_t> free_ports(std::size_t count);

}  // namespace velmoran::test
