#pragma once
// The VYR client: discovery, questions and registry-backed resolution over
// HTTPS. Every operation blocks, builds its own short-lived HTTP client, keeps
// nothing between calls and may run on any thread.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "velmoran/error.hpp"
#include "velmoran/vyr/documents.hpp"
#include "velmoran/vyr/registry.hpp"
#include "velmoran/vyr/transport.hpp"

namespace velmoran::vyr {

inline constexpr std::uint16_t VYR_PORT = 710;
inline constexpr std::string_view vyr_user_agent = "Velmoran/0.3.3 (VYR/0.4-draft)";
inline constexpr std::string_view vyr_accept = "application/x-vyr+json, application/json";
// Time-out of the discovery of a bare host typed in the address field.
inline constexpr std::chrono::milliseconds probe_timeout{1500};
// Time-out of every other VYR request.
inline constexpr std::chrono::milliseconds request_timeout{10000};

struct VyrClientOptions {
  // The port of every VYR endpoint; only tests and tools change it.
  std::uint16_t port = VYR_PORT;
  TransportOptions transport;
};

// Badges of a site that came from the registry.
struct VyrListing {
  std::string status;
  std::optional<std::string> trust_badge{};
};

struct VyrResolved {
  VyrMetadata metadata;
  std::string base_url;  // "https://" + the host the site was reached under
  std::optional<VyrListing> listing{};
};

// "https://" + host part + ":" + port + path ("/" when the target has none).
std::string endpoint_url(std::string_view site_target, std::uint16_t port = VYR_PORT);

// The registry name of a site target: its first segment when it has no dot.
std::optional<std::string> registry_name(std::string_view site_target);

class VyrClient {
 public:
  explicit VyrClient(RegistrySettings registry, VyrClientOptions options = {});

  std::string endpoint_url(std::string_view site_target) const;
  Result<VyrMetadata> discover(std::string_view site_target,
                               std::chrono::milliseconds timeout) const;
  Result<VyrResponse> query(std::string_view site_target, const VyrQuery& query) const;
  Result<VyrResolved> resolve(std::string_view site_target) const;
  // Discovery of a registry endpoint: `host` is reached at the IP address
  // `endpoint` without a DNS lookup, TLS name and Host header staying `host`.
  Result<VyrMetadata> endpoint_metadata(std::string_view endpoint, std::string_view host) const;

  const RegistrySettings& registry() const { return registry_; }
  const VyrClientOptions& options() const { return options_; }

 private:
  RegistrySettings registry_;
  VyrClientOptions options_;
};

}  // namespace velmoran::vyr
