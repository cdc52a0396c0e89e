#pragma once
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "velmoran/test/https_server.hpp"
#include "velmoran/test/temp_dir.hpp"
#include "velmoran/test/test_pki.hpp"
#include "velmoran/test/test_signing_key.hpp"
#include "velmoran/vyr/client.hpp"

namespace velmoran::flows::testing {

inline constexpr std::string_view site_host = "site.vyr.test";
inline constexpr std::string_view registry_sni = "acme.vyr.test";
inline constexpr std::string_view registry_key_id = "velmoran-test-root";
inline constexpr std::string_view operator_domain = "registry.vyr.test";

// One HTTPS server on 127.0.0.1 that plays a VYR site (discovery GET and query POST at "/")
// and the signed provider registry (under "/registry"). Its port is the VYR port of the
// clients it hands out; site_host and registry_sni resolve to it.
class VyrTestSite {
 public:
  VyrTestSite();
  ~VyrTestSite();

  // Discovery answer. `delay` holds the answer back, as a slow site would.
  void set_discovery(int status, std::string body, std::string content_type,
                     std::chrono::milliseconds delay = {});
  void set_query_answer(int status, std::string body);
  // Publishes a signed provider record for `name` whose endpoint is this server.
  void publish_provider(const std::string& name, const std::string& status,
                        std::optional<std::string> trust_badge);
  // Query bodies received, in order.
  std::vector<std::string> query_bodies() const;

  vyr::VyrClient client() const;
  // A client whose VYR port is `port` (for a server that never answers).
  vyr::VyrClient client_with_port(int port) const;

 private:
  struct Answer {
    int status = 200;
    std::string body;
    std::string content_type;
    std::chrono::milliseconds delay{};
  };

  test::TempDir dir_;
  test::TestPki pki_;
  test::TestSigningKey key_;
  test::HttpsServer server_;
  int port_ = 0;

  mutable std::mutex mutex_;
  Answer discovery_;
  Answer query_;
  std::vector<std::string> query_bodies_;
  std::vector<std::pair<std::string, std::string>> registry_files_;
};

// A discovery document; `app_url` adds a web app.
std::string metadata_json(const std::string& name, std::optional<std::string> app_url = {});
std::string response_json(const std::string& text);

}  // namespace velmoran::flows::testing
