#pragma once
#include <chrono>
#include <string>
#include <vector>

namespace velmoran::kuvo {

// Sends requests for `host`:`port` to `address` while keeping `host` as the TLS name.
struct HostOverride {
  std::string host;
  int port = 443;
  std::string address;
};

// How every request to the identity service is made.
struct HttpOptions {
  // Whole-request limit: connecting, TLS, sending and reading the answer.
  std::chrono::milliseconds timeout{20000};
  // PEM file of trust anchors added to the system ones; empty for none.
  std::string extra_ca_file;
  std::vector<HostOverride> host_overrides;
};

// Where the identity service lives and who we are to it. The program fills this from its
// build-time settings; tests point it at a local fake.
struct IdentitySettings {
  std::string origin;     // https origin, no path, no trailing "/"
  std::string client_id;  // issued by the identity service
  HttpOptions http;
};

std::string authorize_endpoint(const IdentitySettings& settings);
std::string token_endpoint(const IdentitySettings& settings);
std::string account_endpoint(const IdentitySettings& settings);

}  // namespace velmoran::kuvo
