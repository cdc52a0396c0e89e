// Addresses derived from a site target.
#include "velmoran/vyr/client.hpp"

namespace velmoran::vyr {

std::string endpoint_url(std::string_view site_target, std::uint16_t port) {
  const auto slash = site_target.find('/');
  const std::string_view host = site_target.substr(0, slash);
  const std::string_view path =
      slash == std::string_view::npos ? std::string_view("/") : site_target.substr(slash);
  return "https://" + std::string(host) + ":" + std::to_string(port) + std::string(path);
}

// Leading slashes are skipped and the name ends at the first '/' or '?', so "/acme?x" gives
// "acme". An empty name, or any name containing a dot such as "acme.example", gives nullopt, which
// sends resolve to direct discovery.
std::optional<std::string> registry_name(std::string_view site_target) {
  const auto start = site_target.find_first_not_of('/');
  if (start == std::string_view::npos) return std::nullopt;
  const std::string_view rest = site_target.substr(start);
  const std::string_view name = rest.substr(0, rest.find_first_of("/?"));
  if (name.empty() || name.find('.') != std::string_view::npos) return std::nullopt;
  return std::string(name);
}

}  // namespace velmoran::vyr
