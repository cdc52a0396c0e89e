#include "velmoran/kuvo/identity_settings.hpp"

namespace velmoran::kuvo {

std::string authorize_endpoint(const IdentitySettings& settings) {
  return settings.origin + "/oauth" + "/authorize/";
}

std::string token_endpoint(const IdentitySettings& settings) {
  return settings.origin + "/oauth" + "/token/";
}

std::string account_endpoint(const IdentitySettings& settings) {
  return settings.origin + "/api/v1" + "/me/?app=" + "velmoran";
}

}  // namespace velmoran::kuvo
