/*
 * Checks that text is an IPv4 or bracketed IPv6 address followed by a colon and a decimal port,
 * and returns only the host part. The port is parsed for validation and then dropped.
 */
#include "socket_address.hpp"

#include <arpa/inet.h>

#include <charconv>
#include <cstdint>

namespace velmoran::vyr {

Result<std::string> parse_socket_address(std::string_view text) {
  // The last colon is the one before the port, so colons inside an IPv6 address stay in the host
  // part.
  const auto colon = text.rfind(':');
  if (colon == std::string_view::npos) return fail("invalid socket address syntax");
  const std::string_view port_text = text.substr(colon + 1);
  std::uint16_t port = 0;
  const auto [end, status] =
      std::from_chars(port_text.data(), port_text.data() + port_text.size(), port);
  if (port_text.empty() || status != std::errc() || end != port_text.data() + port_text.size()) {
    return fail("invalid socket address syntax");
  }

  const std::string_view host = text.substr(0, colon);
  unsigned char binary[16];
  // Size above 2 keeps "[]" out. "[::1]:8080" yields "[::1]", while an unbracketed "::1:80" goes
  // to the IPv4 branch and fails.
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
    const std::string inner(host.substr(1, host.size() - 2));
    if (inet_pton(AF_INET6, inner.c_str(), binary) == 1) return std::string(host);
  } else if (const std::string plain(host); inet_pton(AF_INET, plain.c_str(), binary) == 1) {
    return plain;
  }
  return fail("invalid socket address syntax");
}

}  // namespace velmoran::vyr
