#pragma once
// A stand-in for the identity service over HTTPS on 127.0.0.1, for tests of the account
// library, the shell and end-to-end runs. It behaves like the real service unless a test
// gives an endpoint a canned answer:
//  - GET /oauth/authorize/ checks the request and shows a small login page with the links
//    "Sign in" (id "approve") and "Cancel" (id "deny"); once approved, its cookie makes the
//    next authorize request redirect to the redirect URI at once, as a remembered login does.
//  - POST /oauth/token/ accepts the codes it issued (checking the redirect URI and the PKCE
//    verifier) and the refresh tokens it issued, handing out new tokens each time.
//  - GET /api/v1/me/ answers the account for its access tokens, 401 otherwise.
//
//   velmoran::test::TempDir dir;
//   velmoran::test::TestPki pki(dir.path());
//   velmoran::test::FakeIdentityService kuvo(pki);
//   auto settings = kuvo.settings();          // origin https://localhost:PORT, CA trusted
//   auto pending = velmoran::kuvo::prepare_sign_in(settings);
//   std::string callback = kuvo.approve(pending->auth_url);   // "/callback?code=...&state=..."
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "velmoran/kuvo/identity_settings.hpp"
#include "velmoran/test/https_server.hpp"
#include "velmoran/test/test_pki.hpp"

namespace velmoran::test {

// One request as the fake received it.
struct IdentityRequest {
  std::string method;
  std::string path;
  std::string query;  // raw, without "?"
  std::string content_type;
  std::string authorization;
  std::string body;
  std::vector<std::pair<std::string, std::string>> form;  // decoded body fields, in order
};

struct CannedAnswer {
  int status = 200;
  std::string body;
};

class FakeIdentityService {
 public:
  static constexpr std::string_view client_id = "VelmoranTestClient0123456789abcdefghijkl";
  static constexpr std::string_view default_account =
      R"({"email":"ada@example.com","display_name":"Ada Lovelace",)"
      R"("kuvo_is_superadmin":false,"kuvo_permissions":["velmoran:beta","sync"]})";

  explicit FakeIdentityService(TestPki& pki);
  ~FakeIdentityService();
  FakeIdentityService(const FakeIdentityService&) = delete;
  FakeIdentityService& operator=(const FakeIdentityService&) = delete;

  int port() const { return port_; }
  std::string origin() const;  // "https://localhost:" + port
  // Origin and client id of this service, with the test CA as an extra trust anchor.
  kuvo::IdentitySettings settings() const;
  const std::filesystem::path& ca_file() const { return ca_file_; }

  // Canned answers replace the real behaviour of an endpoint; nullopt restores it.
  void set_token_answer(std::optional<CannedAnswer> answer);
  void set_account_answer(std::optional<CannedAnswer> answer);
  // The account JSON answered for valid access tokens (default_account at first).
  void set_account(std::string json);
  // Whether the refresh grant hands out a new refresh token (true at first).
  void set_rotate_refresh_tokens(bool rotate);

  // A refresh token the refresh grant will accept, as if from an earlier sign-in.
  std::string issue_refresh_token();
  bool is_valid_refresh_token(const std::string& token) const;

  // What a browser reaches by opening `auth_url` and clicking "Sign in": the path and query
  // of the redirect to the loopback listener, for example "/callback?code=c1&state=...".
  std::string approve(const std::string& auth_url);

  std::vector<IdentityRequest> authorize_requests() const;
  std::vector<IdentityRequest> token_requests() const;
  std::vector<IdentityRequest> account_requests() const;

 private:
  struct Authorization {
    std::string redirect_uri;
    std::string state;
    std::string code_challenge;
  };

  void install_handlers();
  void answer_authorize(const httplib::Request& request, httplib::Response& response);
  void answer_approve(const httplib::Request& request, httplib::Response& response, bool deny);
  void answer_token(const httplib::Request& request, httplib::Response& response);
  void answer_account(const httplib::Request& request, httplib::Response& response);
  // The redirect for a checked authorize request; call with mutex_ held.
  std::string issue_code_locked(const Authorization& authorization);
  std::string grant_tokens_locked(bool with_refresh_token);

  std::filesystem::path ca_file_;
  HttpsServer https_;
  int port_ = 0;

  mutable std::mutex mutex_;
  std::optional<CannedAnswer> token_answer_;
  std::optional<CannedAnswer> account_answer_;
  std::string account_ = std::string(default_account);
  bool rotate_refresh_tokens_ = true;
  int counter_ = 0;
  std::map<std::string, Authorization> pending_logins_;  // by login id
  std::map<std::string, Authorization> codes_;           // unused codes
  std::set<std::string> refresh_tokens_;
  std::set<std::string> access_tokens_;
  std::vector<IdentityRequest> authorize_requests_;
  std::vector<IdentityRequest> token_requests_;
  std::vector<IdentityRequest> account_requests_;
};

}  // namespace velmoran::test
