#pragma once
// Transport settings shared by the VYR client and the registry lookup. The
// program uses the defaults; tests and the `vyr` tool use the overrides to
// reach servers on loopback.
#include <optional>
#include <string>
#include <vector>

namespace velmoran::vyr {

struct TransportOptions {
  // A PEM file of extra trust anchors, trusted in addition to the system's.
  std::optional<std::string> extra_ca_file;
  // Fixed name resolutions in curl's form "HOST:PORT:ADDRESS" (IPv6 in brackets).
  std::vector<std::string> resolve;
};

}  // namespace velmoran::vyr
