/*
 * Builds the shell's settings from constants compiled into the build, each overridden by its
 * environment variable when set. The VYR port is parsed and range-checked separately.
 * SSL_CERT_FILE feeds both the VYR transport and the identity HTTP client. The data folder is
 * copied in unchanged.
 */
#include "environment_settings.hpp"

#include <charconv>
#include <string>

#include "velmoran/build_settings.hpp"

namespace velmoran {
namespace {

std::string setting(const storage::EnvironmentLookup& environment, std::string_view name,
                    std::string_view built_in) {
  auto value = environment(name);
  // An empty variable falls back to the built-in value, just like an unset one.
  return value && !value->empty() ? *value : std::string(built_in);
}

// A port override that is not a number from 1 to 65535 is ignored.
std::uint16_t vyr_port(const storage::EnvironmentLookup& environment, std::uint16_t built_in) {
  const auto value = environment("VELMORAN_VYR_PORT");
  if (!value || value->empty()) return built_in;
  unsigned port = 0;
  const char* end = value->data() + value->size();
  // from_chars accepts only digits here: no sign, white space or trailing text. "8080" gives 8080,
  // while "80x", "0" and "70000" all keep the built-in port.
  const auto [rest, error] = std::from_chars(value->data(), end, port);
  if (error != std::errc() || rest != end || port == 0 || port > 65535) return built_in;
  return static_cast<std::uint16_t>(port);
}

}  // namespace

shell::ShellSettings environment_settings(const storage::EnvironmentLookup& environment,
                                          const std::filesystem::path& data_folder) {
  shell::ShellSettings settings;
  settings.home_site_host = setting(environment, "VELMORAN_HOME_SITE_HOST", build::home_site_host);
  settings.search_endpoint =
      setting(environment, "VELMORAN_SEARCH_ENDPOINT", build::search_endpoint);
  settings.registry.base = setting(environment, "VELMORAN_REGISTRY_BASE", build::registry_base);
  settings.registry.key_id =
      setting(environment, "VELMORAN_REGISTRY_KEY_ID", build::registry_key_id);
  settings.registry.public_key =
      setting(environment, "VELMORAN_REGISTRY_PUBLIC_KEY", build::registry_public_key);
  settings.registry.operator_domain =
      setting(environment, "VELMORAN_REGISTRY_OPERATOR_DOMAIN", build::registry_operator_domain);
  settings.identity.origin =
      setting(environment, "VELMORAN_IDENTITY_ORIGIN", build::identity_origin);
  settings.identity.client_id = setting(environment, "VELMORAN_CLIENT_ID", build::client_id);
  // The fallback is the port ShellSettings starts with.
  settings.vyr.port = vyr_port(environment, settings.vyr.port);

  // An empty SSL_CERT_FILE is ignored like an unset one.
  if (auto anchors = environment("SSL_CERT_FILE"); anchors && !anchors->empty()) {
    settings.vyr.transport.extra_ca_file = *anchors;
    settings.identity.http.extra_ca_file = *anchors;
  }
  settings.data_folder = data_folder;
  return settings;
}

}  // namespace velmoran
