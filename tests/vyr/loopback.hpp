#pragma once
// Loopback HTTPS sites and a signed registry for the VYR client tests.
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "velmoran/test/https_server.hpp"
#include "velmoran/test/temp_dir.hpp"
#include "velmoran/test/test_pki.hpp"
#include "velmoran/test/test_signing_key.hpp"
#include "velmoran/vyr/client.hpp"

namespace velmoran::vyr::testing {

inline constexpr std::string_view test_key_id = "test-root-1";

// A discovery document that reads well.
inline const std::string good_metadata =
    R"({"protocol":"VYR","version":"0.4","site":{"name":"Acme","description":"Tools",)"
    R"("brand":{"primary":"#111","secondary":"#222","accent":"#333"}},)"
    R"("capabilities":["Opening hours?"],"response_types":["text"]})";

// An answer document that reads well.
inline const std::string good_answer =
    R"({"type":"answer","id":"q1","intent":"hours","blocks":[{"kind":"text","text":"9 to 5"}],)"
    R"("suggestions":["Where?"]})";

struct RecordedRequest {
  std::string method;
  std::string path;
  httplib::Headers headers;
  std::string body;

  std::string header(const std::string& name) const;
  bool has_header(const std::string& name) const { return headers.count(name) > 0; }
};

// Requests seen by a server, in arrival order; safe to share with handlers.
class RequestLog {
 public:
  void add(const httplib::Request& request);
  std::vector<RecordedRequest> all() const;

 private:
  mutable std::mutex mutex_;
  std::vector<RecordedRequest> requests_;
};

std::string gzip(std::string_view bytes);
std::string brotli(std::string_view bytes);

// A test CA, a site server and a registry server, both on 127.0.0.1. The
// site's certificate also names acme.vyr.test and acme (registry endpoints). Handlers are added by
// each test before start_*().
class LoopbackTest : public ::testing::Test {
 protected:
  LoopbackTest();

  // Serves `body` with `content_type` at GET and POST `path` of the site.
  void serve_site(const std::string& path, int status, const std::string& body,
                  const std::string& content_type);
  int start_site() { return site.start(); }

  // Serves the registry files; a record without a signature file gets the
  // correct one. Registry base: "https://127.0.0.1:" + port + "/registry".
  void serve_registry_file(const std::string& name, int status, const std::string& body);
  void publish_record(const std::string& name, const std::string& record);
  int start_registry() { return registry.start(); }

  RegistrySettings registry_settings() const;
  VyrClientOptions options(int port) const;
  VyrClient client() const { return VyrClient(registry_settings(), options(site.port())); }
  std::string registry_address(const std::string& file) const;

  // Declared before the servers so that they outlive every handler call.
  RequestLog site_requests;
  RequestLog registry_requests;
  test::TempDir dir;
  test::TestPki pki{dir.path()};
  test::HttpsServer site{pki.issue_server_certificate("site", {"acme.vyr.test", "acme"})};
  test::HttpsServer registry{pki.issue_server_certificate("registry")};
  test::TestSigningKey signing_key;
};

// The chain of an error's messages, outermost first.
std::vector<std::string> messages(const Error& error);

}  // namespace velmoran::vyr::testing
