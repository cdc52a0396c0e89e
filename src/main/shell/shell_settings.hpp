#pragma once
#include <filesystem>
#include <string>

#include "velmoran/kuvo/identity_settings.hpp"
#include "velmoran/vyr/client.hpp"
#include "velmoran/vyr/registry.hpp"

namespace velmoran::shell {

// Everything the shell is configured with; the program fills it from its build-time
// settings and environment overrides, tests with their own values.
struct ShellSettings {
  std::string home_site_host;
  // An https address whose path is "/"; free text is searched at it + "?q=" + the text.
  std::string search_endpoint;
  vyr::RegistrySettings registry;
  kuvo::IdentitySettings identity;
  // VYR port, extra trust anchors and fixed host resolutions.
  vyr::VyrClientOptions vyr;
  std::filesystem::path data_folder;
};

}  // namespace velmoran::shell
