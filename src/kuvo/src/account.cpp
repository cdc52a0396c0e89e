/*
 * Turns an authorization code or a stored refresh token into a signed-in session. Both paths post
 * a form to the token endpoint through request_token, then pass the new token to fetch_account,
 * which reads the account with the access token and builds the Session from the two answers. Each
 * path that succeeds writes the session's refresh token to the session file, so the next
 * restore_session starts from it. Each failure comes back as text that names the step that failed.
 */
#include "velmoran/kuvo/account.hpp"

#include "http_client.hpp"
#include "velmoran/status_text.hpp"

namespace velmoran::kuvo {
namespace {

// Posts a token form and reads the answer; `unsent_prefix` names the grant when no answer came.
Result<TokenResp> request_token(const IdentitySettings& settings, const FormFields& form,
                                std::string_view unsent_prefix) {
  auto response = http_post_form(settings.http, token_endpoint(settings), form);
  // No answer at all (connection, TLS or time-out) is reported with the grant's prefix, e.g.
  // "token refresh failed: " followed by the client's own message.
  if (!response) return fail(std::string(unsent_prefix) + response.error().message());
  // Any status outside 200–299 fails with the status text and the raw body, so the service's own
  // error document reaches the caller unchanged.
  if (response->status < 200 || response->status > 299) {
    return fail("token endpoint " + status_text(response->status) + ": " + response->body);
  }
  auto token = parse_token_resp(response->body);
  if (!token) return fail("bad token response: " + token.error().message());
  return token;
}

}  // namespace

// Sends the access token as a bearer credential, requires a 2xx answer and a well-formed account
// record, then merges that record with the token through make_session.
Result<Session> fetch_account(const IdentitySettings& settings, const TokenResp& token) {
  auto response = http_get_bearer(settings.http, account_endpoint(settings), token.access_token);
  if (!response) return fail("/me request failed: " + response.error().message());
  if (response->status < 200 || response->status > 299) {
    return fail("/me " + status_text(response->status) + ": " + response->body);
  }
  auto me = parse_me_resp(response->body);
  if (!me) return fail("bad /me response: " + me.error().message());
  return make_session(*me, token);
}

Result<Session> exchange_code(const IdentitySettings& settings, const SessionFile& file,
                              std::string_view code, std::string_view redirect_uri,
                              std::string_view verifier) {
  const FormFields form = {{"grant_type", "authorization_code"},
                           {"code", std::string(code)},
                           {"redirect_uri", std::string(redirect_uri)},
                           {"client_id", settings.client_id},
                           {"code_verifier", std::string(verifier)}};
  // The verifier must come from the same PendingSignIn whose challenge went into the authorize
  // address, and redirect_uri must be the same text that was sent there.
  auto token = request_token(settings, form, "token request failed: ");
  if (!token) return std::unexpected(token.error());
  auto session = fetch_account(settings, *token);
  if (!session) return session;
  // Saved only after the account read succeeds, so a code that yields no usable session leaves the
  // file as it was.
  save_session(file, session->refresh_token);
  return session;
}

Result<std::optional<Session>> restore_session(const IdentitySettings& settings,
                                               const SessionFile& file) {
  const std::optional<std::string> stored = load_session_token(file);
  // Having no stored token is not an error: the result is an empty optional and no request is
  // made.
  if (!stored) return std::optional<Session>();
  const FormFields form = {{"grant_type", "refresh_token"},
                           {"refresh_token", *stored},
                           {"client_id", settings.client_id}};
  auto token = request_token(settings, form, "token refresh failed: ");
  if (!token) return std::unexpected(token.error());
  auto session = fetch_account(settings, *token);
  if (!session) return std::unexpected(session.error());
  // Services that do not rotate refresh tokens send none back; the stored one stays good.
  if (session->refresh_token.empty()) session->refresh_token = *stored;
  // Writes back either the rotated token or the stored one, so the file always holds the token the
  // next restore will use.
  save_session(file, session->refresh_token);
  return std::optional<Session>(std::move(*session));
}

}  // namespace velmoran::kuvo
