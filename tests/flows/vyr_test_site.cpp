/*
 * Runs a local HTTPS server that plays a VYR site and its registry for the flow tests. A test PKI
 * in a temporary directory issues one certificate for both the site host and the registry TLS
 * name. GET / serves the discovery answer set by set_discovery, and POST / records each body and
 * returns the query answer. The registry path serves records published with publish_provider along
 * with their signatures. Settings and recorded bodies are guarded by one mutex because the
 * handlers run on server threads. client() builds a VyrClient that trusts the test CA and resolves
 * the site host to loopback.
 */
#include "vyr_test_site.hpp"

#include <thread>
#include <utility>

namespace velmoran::flows::testing {

// Members are built in declaration order, so dir_ must precede pki_ and pki_ must precede server_.
VyrTestSite::VyrTestSite()
    : pki_(dir_.path()),
      server_(pki_.issue_server_certificate("site",
                                            {std::string(site_host), std::string(registry_sni)})) {
  auto& http = server_.server();
  http.Get("/", [this](const httplib::Request&, httplib::Response& response) {
    // Copies the answer under the lock and sleeps after releasing it, so a delayed discovery does
    // not block the other handlers or set_discovery.
    Answer answer;
    {
      std::lock_guard lock(mutex_);
      answer = discovery_;
    }
    std::this_thread::sleep_for(answer.delay);
    response.status = answer.status;
    response.set_content(answer.body, answer.content_type);
  });
  http.Post("/", [this](const httplib::Request& request, httplib::Response& response) {
    std::lock_guard lock(mutex_);
    query_bodies_.push_back(request.body);
    response.status = query_.status;
    response.set_content(query_.body, "application/json");
  });
  // Serves the first published entry whose path equals the request path exactly; anything else
  // gets 404.
  http.Get(R"(/registry/providers/(.+))",
           [this](const httplib::Request& request, httplib::Response& response) {
             std::lock_guard lock(mutex_);
             for (const auto& [path, body] : registry_files_) {
               if (path == request.path) {
                 response.set_content(body, "application/json");
                 return;
               }
             }
             response.status = 404;
           });
  // Handlers are registered before start, which returns the port that the clients use.
  port_ = server_.start();
}

VyrTestSite::~VyrTestSite() { server_.stop(); }

void VyrTestSite::set_discovery(int status, std::string body, std::string content_type,
                                std::chrono::milliseconds delay) {
  std::lock_guard lock(mutex_);
  discovery_ = {status, std::move(body), std::move(content_type), delay};
}

void VyrTestSite::set_query_answer(int status, std::string body) {
  std::lock_guard lock(mutex_);
  // Query answers always use JSON and have no delay.
  query_ = {status, std::move(body), "application/json", {}};
}

void VyrTestSite::publish_provider(const std::string& name, const std::string& status,
                                   std::optional<std::string> trust_badge) {
  std::string record = R"({"version":1,"id":")" + name +
                       R"(","generated_at":"2026-01-01T00:00:00Z","ttl_seconds":300,)"
                       R"("endpoint_ip":"127.0.0.1","sni":")" +
                       std::string(registry_sni) + R"(","status":")" + status + R"(",)";
  // The trust_badge member is left out entirely when no badge is given.
  if (trust_badge) {
    record += R"("trust_badge":")" + *trust_badge + R"(",)";
  }
  record += R"("lease_expires_at":"2027-01-01T00:00:00Z"})";
  const std::string path = "/registry/providers/" + name + ".json";
  std::lock_guard lock(mutex_);
  registry_files_.emplace_back(path, record);
  // The signature is made over the exact record text and served at the record path plus ".sig".
  registry_files_.emplace_back(path + ".sig", key_.sig_file(record, registry_key_id));
}

std::vector<std::string> VyrTestSite::query_bodies() const {
  std::lock_guard lock(mutex_);
  return query_bodies_;
}

vyr::VyrClient VyrTestSite::client() const { return client_with_port(port_); }

vyr::VyrClient VyrTestSite::client_with_port(int port) const {
  // The registry base always uses this server's own port_, so with another port only the site
  // connections change and registry lookups still reach this server.
  vyr::RegistrySettings registry{
      .base = "https://127.0.0.1:" + std::to_string(port_) + "/registry",
      .key_id = std::string(registry_key_id),
      .public_key = key_.public_key_base64(),
      .operator_domain = std::string(operator_domain),
  };
  vyr::VyrClientOptions options;
  options.port = static_cast<std::uint16_t>(port);
  options.transport.extra_ca_file = pki_.ca_file().string();
  options.transport.resolve = {std::string(site_host) + ":" + std::to_string(port) + ":127.0.0.1"};
  return vyr::VyrClient(std::move(registry), std::move(options));
}

std::string metadata_json(const std::string& name, std::optional<std::string> app_url) {
  // Values are inserted without JSON escaping, so callers pass text without quotes or backslashes;
  // the app object appears only when app_url is given.
  std::string json = R"({"protocol":"VYR","version":"0.4","site":{"name":")" + name +
                     R"(","description":"A test site","brand":{"primary":"#000",)"
                     R"("secondary":"#111","accent":"#222"}},"capabilities":["Opening hours",)"
                     R"("Menu"],"response_types":["text"])";
  if (app_url) {
    json += R"(,"app":{"url":")" + *app_url + R"("})";
  }
  return json + "}";
}

std::string response_json(const std::string& text) {
  // An answer with a fixed id, one text block holding the given text, and one suggestion.
  return R"({"type":"answer","id":"q1","blocks":[{"kind":"text","text":")" + text +
         R"("}],"suggestions":["More"]})";
}

}  // namespace velmoran::flows::testing
