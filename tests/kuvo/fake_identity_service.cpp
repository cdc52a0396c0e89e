#include "fake_identity_service.hpp"

#include <sodium.h>

#include <stdexcept>
#include <tuple>
#include <variant>

#include "velmoran/kuvo/percent_encoding.hpp"

namespace velmoran::test {
namespace {

// PKCE S256: SHA-256 of the verifier, then base64url without padding, which gives 43 characters
// for the 32-byte digest. The encoded length macro counts the terminating NUL, so the buffer
// converts directly to a string.
std::string s256(const std::string& verifier) {
  unsigned char digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(verifier.data()),
                     verifier.size());
  char encoded[sodium_base64_ENCODED_LEN(sizeof digest, sodium_base64_VARIANT_URLSAFE_NO_PADDING)];
  sodium_bin2base64(encoded, sizeof encoded, digest, sizeof digest,
                    sodium_base64_VARIANT_URLSAFE_NO_PADDING);
  return encoded;
}

// Splits on '&', skips empty pieces and percent-decodes names and values; a piece without '=' gets
// an empty value. Looping while at <= size keeps the last piece. Example: "a=1&&b" gives ("a","1")
// and ("b",""), and an empty text gives no pairs.
std::vector<std::pair<std::string, std::string>> parse_pairs(const std::string& text) {
  std::vector<std::pair<std::string, std::string>> pairs;
  std::size_t at = 0;
  while (at <= text.size()) {
    const std::size_t end = std::min(text.find('&', at), text.size());
    const std::string piece = text.substr(at, end - at);
    at = end + 1;
    if (piece.empty()) continue;
    const std::size_t equals = piece.find('=');
    pairs.emplace_back(
        kuvo::percent_decode(piece.substr(0, equals)),
        equals == std::string::npos ? "" : kuvo::percent_decode(piece.substr(equals + 1)));
  }
  return pairs;
}

// First match wins, and a missing name returns "", so absent and empty values look the same to
// every check that uses this.
std::string value_of(const std::vector<std::pair<std::string, std::string>>& pairs,
                     const std::string& name) {
  for (const auto& [key, value] : pairs) {
    if (key == name) return value;
  }
  return "";
}

// The query is the raw text after '?' in the target, left encoded. The form is parsed only when
// Content-Type is exactly the urlencoded type, so a charset suffix would leave it empty.
IdentityRequest record(const httplib::Request& request) {
  IdentityRequest seen;
  seen.method = request.method;
  seen.path = request.path;
  const std::size_t question = request.target.find('?');
  if (question != std::string::npos) seen.query = request.target.substr(question + 1);
  seen.content_type = request.get_header_value("Content-Type");
  seen.authorization = request.get_header_value("Authorization");
  seen.body = request.body;
  if (seen.content_type == "application/x-www-form-urlencoded")
    seen.form = parse_pairs(request.body);
  return seen;
}

void answer_json(httplib::Response& response, int status, const std::string& body) {
  response.status = status;
  response.set_content(body, "application/json");
}

}  // namespace

// The server certificate is issued for the name "kuvo.test". Handlers are installed before start()
// so no request can arrive with no route, and port_ comes from start().
FakeIdentityService::FakeIdentityService(TestPki& pki)
    : ca_file_(pki.ca_file()), https_(pki.issue_server_certificate("kuvo", {"kuvo.test"})) {
  if (sodium_init() < 0) throw std::runtime_error("libsodium unavailable");
  install_handlers();
  port_ = https_.start();
}

// Stopping the server here means handlers, which capture this, no longer run while the members
// they use are destroyed.
FakeIdentityService::~FakeIdentityService() { https_.stop(); }

std::string FakeIdentityService::origin() const {
  return "https://localhost:" + std::to_string(port_);
}

// extra_ca_file carries the test CA so a client built from these settings trusts the certificate
// above.
kuvo::IdentitySettings FakeIdentityService::settings() const {
  kuvo::IdentitySettings settings;
  settings.origin = origin();
  settings.client_id = std::string(client_id);
  settings.http.extra_ca_file = ca_file_.string();
  return settings;
}

// nullopt hands the token endpoint back to the real grant logic.
void FakeIdentityService::set_token_answer(std::optional<CannedAnswer> answer) {
  std::lock_guard lock(mutex_);
  token_answer_ = std::move(answer);
}

void FakeIdentityService::set_account_answer(std::optional<CannedAnswer> answer) {
  std::lock_guard lock(mutex_);
  account_answer_ = std::move(answer);
}

void FakeIdentityService::set_account(std::string json) {
  std::lock_guard lock(mutex_);
  account_ = std::move(json);
}

void FakeIdentityService::set_rotate_refresh_tokens(bool rotate) {
  std::lock_guard lock(mutex_);
  rotate_refresh_tokens_ = rotate;
}

// Shares counter_ with codes, logins and grants, so numbers are unique across all of them.
// Example: a first call gives "rt-1", and a grant right after it gives "at-2" and "rt-2".
std::string FakeIdentityService::issue_refresh_token() {
  std::lock_guard lock(mutex_);
  const std::string token = "rt-" + std::to_string(++counter_);
  refresh_tokens_.insert(token);
  return token;
}

bool FakeIdentityService::is_valid_refresh_token(const std::string& token) const {
  std::lock_guard lock(mutex_);
  return refresh_tokens_.contains(token);
}

// Each getter returns a copy under the lock, so the test thread can read while server threads are
// still appending.
std::vector<IdentityRequest> FakeIdentityService::authorize_requests() const {
  std::lock_guard lock(mutex_);
  return authorize_requests_;
}

std::vector<IdentityRequest> FakeIdentityService::token_requests() const {
  std::lock_guard lock(mutex_);
  return token_requests_;
}

std::vector<IdentityRequest> FakeIdentityService::account_requests() const {
  std::lock_guard lock(mutex_);
  return account_requests_;
}

// The caller must hold mutex_. The authorization is stored under the new code for the token
// endpoint to check, and the result is the full redirect URL with the code and state
// percent-encoded.
std::string FakeIdentityService::issue_code_locked(const Authorization& authorization) {
  const std::string code = "code-" + std::to_string(++counter_);
  codes_[code] = authorization;
  return authorization.redirect_uri + "?code=" + kuvo::percent_encode(code) +
         "&state=" + kuvo::percent_encode(authorization.state);
}

// The caller must hold mutex_. The access and refresh tokens share one number (counter 4 gives
// "at-5" and "rt-5"), and a refresh token is issued and returned only when asked for.
std::string FakeIdentityService::grant_tokens_locked(bool with_refresh_token) {
  const std::string number = std::to_string(++counter_);
  access_tokens_.insert("at-" + number);
  std::string body =
      R"({"access_token":"at-)" + number + R"(","token_type":"Bearer","expires_in":3600)";
  if (with_refresh_token) {
    refresh_tokens_.insert("rt-" + number);
    body += R"(,"refresh_token":"rt-)" + number + "\"";
  }
  return body + "}";
}

namespace {

// The checked parameters of an authorize request, or why it is refused.
std::variant<std::string, std::tuple<std::string, std::string, std::string>> check_authorize(
    const std::vector<std::pair<std::string, std::string>>& query, std::string_view client_id) {
  // Parameter names must match this list exactly, in order, with nothing extra and nothing
  // repeated, so the client's parameter order is tested too.
  const std::vector<std::string> expected_order = {
      "response_type", "client_id",      "redirect_uri",         "scope",
      "state",         "code_challenge", "code_challenge_method"};
  std::vector<std::string> names;
  for (const auto& pair : query) names.push_back(pair.first);
  if (names != expected_order) return std::string("unexpected parameters");
  if (value_of(query, "response_type") != "code") return std::string("unsupported response_type");
  if (value_of(query, "client_id") != client_id) return std::string("unknown client_id");
  if (value_of(query, "scope") != "openid profile email") return std::string("unexpected scope");
  if (value_of(query, "code_challenge_method") != "S256") return std::string("S256 required");
  const std::string redirect_uri = value_of(query, "redirect_uri");
  // Only loopback redirect URIs ending in /callback are accepted, on any port.
  if (!redirect_uri.starts_with("http://localhost:") || !redirect_uri.ends_with("/callback")) {
    return std::string("unregistered redirect_uri");
  }
  // 43 is the length of an S256 challenge as produced by s256 above.
  if (value_of(query, "state").empty() || value_of(query, "code_challenge").size() != 43) {
    return std::string("missing state or code_challenge");
  }
  return std::tuple(redirect_uri, value_of(query, "state"), value_of(query, "code_challenge"));
}

}  // namespace

// Test shortcut for the browser step: it checks the URL and parameters like the authorize route
// but throws instead of answering 400, skips the login page, records the request and issues a code
// directly.
std::string FakeIdentityService::approve(const std::string& auth_url) {
  const std::size_t question = auth_url.find('?');
  if (!auth_url.starts_with(origin() + "/oauth/authorize/") || question == std::string::npos) {
    throw std::runtime_error("not an authorize address of this service: " + auth_url);
  }
  IdentityRequest seen;
  seen.method = "GET";
  seen.path = "/oauth/authorize/";
  seen.query = auth_url.substr(question + 1);
  const auto checked = check_authorize(parse_pairs(seen.query), client_id);
  if (const auto* why = std::get_if<std::string>(&checked)) throw std::runtime_error(*why);
  const auto& [redirect_uri, state, challenge] = std::get<1>(checked);
  // The lock is taken only after validation because check_authorize reads no shared state.
  std::lock_guard lock(mutex_);
  authorize_requests_.push_back(seen);
  const std::string redirect = issue_code_locked({redirect_uri, state, challenge});
  // Keep only the path and query, which is what reaches the loopback listener.
  return redirect.substr(redirect.find('/', std::string_view("http://").size()));
}

// Approve and deny share one handler and differ only in its flag.
void FakeIdentityService::install_handlers() {
  auto& server = https_.server();
  server.Get("/oauth/authorize/",
             [this](const httplib::Request& request, httplib::Response& response) {
               answer_authorize(request, response);
             });
  server.Get("/oauth/approve/",
             [this](const httplib::Request& request, httplib::Response& response) {
               answer_approve(request, response, false);
             });
  server.Get("/oauth/deny/", [this](const httplib::Request& request, httplib::Response& response) {
    answer_approve(request, response, true);
  });
  server.Post("/oauth/token/",
              [this](const httplib::Request& request, httplib::Response& response) {
                answer_token(request, response);
              });
  server.Get("/api/v1/me/", [this](const httplib::Request& request, httplib::Response& response) {
    answer_account(request, response);
  });
}

// Refused requests are recorded too. A kuvo_login=1 cookie, which answer_approve sets, skips the
// login page and redirects with a code straight away; otherwise the authorization waits under a
// new login id behind an HTML page with approve and cancel links.
void FakeIdentityService::answer_authorize(const httplib::Request& request,
                                           httplib::Response& response) {
  IdentityRequest seen = record(request);
  const auto checked = check_authorize(parse_pairs(seen.query), client_id);
  std::lock_guard lock(mutex_);
  authorize_requests_.push_back(seen);
  if (const auto* why = std::get_if<std::string>(&checked)) {
    response.status = 400;
    response.set_content("invalid authorize request: " + *why, "text/plain");
    return;
  }
  const auto& [redirect_uri, state, challenge] = std::get<1>(checked);
  const Authorization authorization{redirect_uri, state, challenge};
  if (request.get_header_value("Cookie").find("kuvo_login=1") != std::string::npos) {
    response.set_redirect(issue_code_locked(authorization));
    return;
  }
  const std::string login = "login-" + std::to_string(++counter_);
  pending_logins_[login] = authorization;
  response.set_content(
      "<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>Kuvo sign-in</title></head>"
      "<body><h1>Sign in to Kuvo</h1><p><a id=\"approve\" href=\"/oauth/approve/?login=" +
          login + "\">Sign in</a> <a id=\"deny\" href=\"/oauth/deny/?login=" + login +
          "\">Cancel</a></p></body></html>",
      "text/html; charset=utf-8");
}

// A login id can be used once, since it is erased whether the choice was approve or deny. Deny
// redirects with error=access_denied and the state; approve sets the login cookie and redirects
// with a new code.
void FakeIdentityService::answer_approve(const httplib::Request& request,
                                         httplib::Response& response, bool deny) {
  std::lock_guard lock(mutex_);
  const auto login = pending_logins_.find(request.get_param_value("login"));
  if (login == pending_logins_.end()) {
    response.status = 400;
    response.set_content("unknown login", "text/plain");
    return;
  }
  const Authorization authorization = login->second;
  pending_logins_.erase(login);
  if (deny) {
    response.set_redirect(authorization.redirect_uri + "?error=access_denied&state=" +
                          kuvo::percent_encode(authorization.state));
    return;
  }
  response.set_header("Set-Cookie", "kuvo_login=1; Path=/; Secure; HttpOnly");
  response.set_redirect(issue_code_locked(authorization));
}

// Every request is recorded before anything else, so tests see it even when a canned answer or an
// error follows, and a canned answer takes priority over all checks.
void FakeIdentityService::answer_token(const httplib::Request& request,
                                       httplib::Response& response) {
  IdentityRequest seen = record(request);
  std::lock_guard lock(mutex_);
  token_requests_.push_back(seen);
  if (token_answer_) {
    answer_json(response, token_answer_->status, token_answer_->body);
    return;
  }
  const auto& form = seen.form;
  const std::string invalid_grant = R"({"error":"invalid_grant"})";
  if (value_of(form, "client_id") != client_id) {
    answer_json(response, 401, R"({"error":"invalid_client"})");
    return;
  }
  const std::string grant = value_of(form, "grant_type");
  if (grant == "authorization_code") {
    const auto code = codes_.find(value_of(form, "code"));
    const bool ok = code != codes_.end() &&
                    code->second.redirect_uri == value_of(form, "redirect_uri") &&
                    code->second.code_challenge == s256(value_of(form, "code_verifier"));
    // The code is erased even when the redirect_uri or verifier does not match, so a second
    // attempt with the same code always gets invalid_grant.
    if (code != codes_.end()) codes_.erase(code);  // a code is good for one try only
    if (!ok) return answer_json(response, 400, invalid_grant);
    return answer_json(response, 200, grant_tokens_locked(true));
  }
  if (grant == "refresh_token") {
    const std::string token = value_of(form, "refresh_token");
    if (!refresh_tokens_.contains(token)) return answer_json(response, 400, invalid_grant);
    // With rotation on, the used refresh token stops working and a new one is issued; with
    // rotation off, the answer has no refresh_token and the old token stays valid.
    if (rotate_refresh_tokens_) refresh_tokens_.erase(token);
    return answer_json(response, 200, grant_tokens_locked(rotate_refresh_tokens_));
  }
  answer_json(response, 400, R"({"error":"unsupported_grant_type"})");
}

// Unless a canned answer is set, the Bearer token must be one this service granted and the query
// must carry app=velmoran; otherwise 401 invalid_token, and on success the set_account body is
// returned unchanged.
void FakeIdentityService::answer_account(const httplib::Request& request,
                                         httplib::Response& response) {
  IdentityRequest seen = record(request);
  std::lock_guard lock(mutex_);
  account_requests_.push_back(seen);
  if (account_answer_) return answer_json(response, account_answer_->status, account_answer_->body);
  const std::string prefix = "Bearer ";
  const bool known = seen.authorization.starts_with(prefix) &&
                     access_tokens_.contains(seen.authorization.substr(prefix.size())) &&
                     request.get_param_value("app") == "velmoran";
  if (!known) return answer_json(response, 401, R"({"error":"invalid_token"})");
  answer_json(response, 200, account_);
}

}  // namespace velmoran::test
