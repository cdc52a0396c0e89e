#include "shell/tabs/page_label.hpp"

#include <algorithm>
#include <optional>

namespace velmoran::shell {

namespace {

constexpr std::string_view vyr_scheme = "vyr://";

// The part of a web address between its scheme and the first "/"; nullopt when the address
// is not http(s).
std::optional<std::string_view> web_authority(std::string_view address) {
  for (std::string_view scheme : {"https://", "http://"}) {
    if (address.starts_with(scheme)) {
      std::string_view rest = address.substr(scheme.size());
      return rest.substr(0, rest.find('/'));
    }
  }
  return std::nullopt;
}

}  // namespace

std::string site_target(std::string_view vyr_address) {
  std::string_view rest = vyr_address.substr(std::min(vyr_address.size(), vyr_scheme.size()));
  while (rest.ends_with('/')) {
    rest.remove_suffix(1);
  }
  return std::string(rest);
}

std::string page_label(std::string_view address) {
  if (address.starts_with(vyr_scheme)) {
    return site_target(address);
  }
  if (auto authority = web_authority(address)) {
    return std::string(*authority);
  }
  if (address.empty() || address.starts_with("data:")) {
    return "New tab";
  }
  return std::string(address);
}

std::string site_icon_address(std::string_view address) {
  std::string host;
  if (address.starts_with(vyr_scheme)) {
    host = site_target(address);
  } else if (auto authority = web_authority(address)) {
    host = std::string(*authority);
  }
  // No host means no icon to ask for: the strip then shows its globe.
  if (host.empty()) {
    return {};
  }
  return "https://" + host + "/favicon.ico";
}

}  // namespace velmoran::shell
