#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "velmoran/error.hpp"
#include "velmoran/kuvo/identity_settings.hpp"
#include "velmoran/kuvo/session.hpp"
#include "velmoran/kuvo/session_file.hpp"

// Token requests, the account request and the remembered sign-in. Every function blocks on
// the network and is meant for a worker thread. Failures carry the whole user-facing text in
// their message.
namespace velmoran::kuvo {

// Reads who the user is with the access token of `token` and builds the session.
Result<Session> fetch_account(const IdentitySettings& settings, const TokenResp& token);

// Trades the authorization code of a sign-in for a session, and remembers its refresh token.
Result<Session> exchange_code(const IdentitySettings& settings, const SessionFile& file,
                              std::string_view code, std::string_view redirect_uri,
                              std::string_view verifier);

// Brings back the remembered sign-in: nothing when there is no usable session file (no
// request is sent then), the session, or the failure of the refresh or account request.
Result<std::optional<Session>> restore_session(const IdentitySettings& settings,
                                               const SessionFile& file);

}  // namespace velmoran::kuvo
