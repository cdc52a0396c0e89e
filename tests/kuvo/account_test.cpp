/*
 * Tests the Kuvo sign-in and session code against FakeIdentityService, a local HTTPS identity
 * server built from a per-test temporary directory and test PKI. The tests drive prepare_sign_in
 * with run_loopback_sign_in, exchange_code, restore_session and fetch_account. They then check the
 * requests the fake recorded, the returned session and the exact bytes of the session file.
 * Parameterized suites give the fake canned token and /me answers and compare the exact error
 * text. Setting a canned answer to nullopt brings back the fake's own grant and account logic,
 * which issues and checks real codes and tokens.
 */
#include "velmoran/kuvo/account.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <future>

#include "fake_identity_service.hpp"
#include "loopback_client.hpp"
#include "memory_key_store.hpp"
#include "velmoran/kuvo/sign_in.hpp"
#include "velmoran/test/silent_server.hpp"
#include "velmoran/test/temp_dir.hpp"

namespace velmoran::kuvo {
namespace {

using namespace std::chrono_literals;
using Fields = std::vector<std::pair<std::string, std::string>>;

// Reads the whole file in binary so tests can compare the session file byte for byte before and
// after a call; if the file cannot be opened the range is empty and an empty string comes back.
std::string read_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Members are initialized in declaration order, and each one depends on the one before it: pki
// needs dir's path, kuvo needs pki, and settings comes from kuvo. Reordering them would use
// objects before they are built.
class Account : public testing::Test {
 protected:
  test::TempDir dir;
  test::TestPki pki{dir.path()};
  test::FakeIdentityService kuvo{pki};
  IdentitySettings settings = kuvo.settings();
  SessionFile file = test::memory_session_file(dir.path() / "data");
  const std::string client_id{test::FakeIdentityService::client_id};

  // Writes raw text straight to the session path, bypassing save_session, so tests can plant plain
  // JSON, empty files or garbage. The data directory is created first because nothing else has
  // made it yet.
  void write_plain_session(const std::string& json) {
    std::filesystem::create_directories(file.data_dir);
    test::write_file(session_path(file), json);
  }
};

// Full browser flow: prepare_sign_in opens a listener on one of 16 free ports, approve returns the
// callback path and query, run_loopback_sign_in blocks on another thread, and browser_get delivers
// the callback to the listener.
TEST_F(Account, LoopbackSignInExchangesTheCodeAndRemembersTheSession) {
  auto pending = prepare_sign_in(settings, test::free_ports(16));
  ASSERT_TRUE(pending) << pending.error().message();
  // Port, redirect_uri and verifier are copied out here because *pending is moved into
  // run_loopback_sign_in below and must not be read after that.
  const std::uint16_t port = pending->listener.port();
  const std::string redirect_uri = pending->redirect_uri;
  const std::string verifier = pending->verifier;
  const std::string callback = kuvo.approve(pending->auth_url);
  auto outcome = std::async(std::launch::async, [&] {
    return run_loopback_sign_in(std::move(*pending), settings, file, {.poll_interval = 5ms});
  });
  // The browser request has to come after the async start; otherwise nothing would be waiting on
  // the listener.
  const std::string answer = test::browser_get(port, callback);
  EXPECT_TRUE(answer.starts_with("HTTP/1.1 200 OK\r\n")) << answer;

  auto session = outcome.get();
  ASSERT_TRUE(session) << session.error().message();
  EXPECT_EQ(session->email, "ada@example.com");
  EXPECT_EQ(session->display_name, "Ada Lovelace");
  EXPECT_EQ(session->permissions, (std::vector<std::string>{"velmoran:beta", "sync"}));
  EXPECT_FALSE(session->is_superadmin);
  EXPECT_TRUE(kuvo.is_valid_refresh_token(session->refresh_token));

  const auto token_requests = kuvo.token_requests();
  ASSERT_EQ(token_requests.size(), 1u);
  EXPECT_EQ(token_requests[0].content_type, "application/x-www-form-urlencoded");
  // The form vector is compared in order, so the fields must also be sent in this order. The code
  // is cut from the callback after the 15 characters of "/callback?code=" up to the first '&',
  // which assumes the redirect path is exactly /callback.
  EXPECT_EQ(token_requests[0].form, (Fields{{"grant_type", "authorization_code"},
                                            {"code", callback.substr(15, callback.find('&') - 15)},
                                            {"redirect_uri", redirect_uri},
                                            {"client_id", client_id},
                                            {"code_verifier", verifier}}));
  // After the token exchange exactly one /me GET is expected, carrying app=velmoran and the new
  // access token as a Bearer header.
  const auto account_requests = kuvo.account_requests();
  ASSERT_EQ(account_requests.size(), 1u);
  EXPECT_EQ(account_requests[0].method, "GET");
  EXPECT_EQ(account_requests[0].path, "/api/v1/me/");
  EXPECT_EQ(account_requests[0].query, "app=velmoran");
  EXPECT_EQ(account_requests[0].authorization, "Bearer " + session->access_token);

  // The refresh token from sign-in is what a later start reads back from the session file.
  EXPECT_EQ(load_session_token(file), session->refresh_token);
}

// Canned answers let an unissued code succeed, so only the encoding is tested. Example: "c/1 x+"
// becomes "c%2F1+x%2B" (space as '+', '/' and '+' escaped), and "v~-._" becomes "v%7E-._", where
// only the tilde is escaped.
TEST_F(Account, AuthorizationCodeFormIsEncodedInFieldOrder) {
  kuvo.set_token_answer(test::CannedAnswer{200, R"({"access_token":"at"})"});
  kuvo.set_account_answer(test::CannedAnswer{200, "{}"});
  ASSERT_TRUE(exchange_code(settings, file, "c/1 x+", "http://localhost:8765/callback", "v~-._"));
  const auto requests = kuvo.token_requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].path, "/oauth/token/");
  EXPECT_EQ(requests[0].body,
            "grant_type=authorization_code&code=c%2F1+x%2B"
            "&redirect_uri=http%3A%2F%2Flocalhost%3A8765%2Fcallback&client_id=" +
                client_id + "&code_verifier=v%7E-._");
}

// A plain JSON session file is enough for restore_session to send one refresh_token grant with
// grant_type, refresh_token and client_id in that order.
TEST_F(Account, RefreshFormIsEncodedInFieldOrder) {
  const std::string stored = kuvo.issue_refresh_token();
  write_plain_session(R"({"refresh_token": ")" + stored + "\"}");
  auto session = restore_session(settings, file);
  ASSERT_TRUE(session) << session.error().message();
  // The outer check is that the call succeeded; this inner one is that a session was actually
  // restored rather than an empty result.
  ASSERT_TRUE(*session);
  const auto requests = kuvo.token_requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].content_type, "application/x-www-form-urlencoded");
  EXPECT_EQ(requests[0].body,
            "grant_type=refresh_token&refresh_token=" + stored + "&client_id=" + client_id);
}

// The failure text is compared whole, or only its fixed prefix when the rest is the JSON
// reader's own description.
enum class Match { whole, prefix };

// One token-endpoint failure case; name becomes the test name suffix and is all that PrintTo
// shows.
struct TokenFailure {
  std::string name;
  int status;
  std::string body;
  std::string message;
  Match match = Match::whole;
};
// gtest calls this to print a parameter, so failure output shows the case name instead of raw
// bytes.
void PrintTo(const TokenFailure& failure, std::ostream* out) { *out << failure.name; }

// In prefix mode the message must also be longer than the prefix, so an empty description from the
// JSON reader still fails the test.
void expect_failure_text(const Error& error, const std::string& message, Match match) {
  if (match == Match::prefix) {
    EXPECT_TRUE(error.message().starts_with(message)) << error.message();
    EXPECT_GT(error.message().size(), message.size()) << "no description after the prefix";
  } else {
    EXPECT_EQ(error.message(), message);
  }
}

// Combines the Account fixture with a TokenFailure parameter, so each case gets a fresh fake
// service and session directory.
class TokenAnswer : public Account, public testing::WithParamInterface<TokenFailure> {};

// A failed token answer must stop before /me and must leave no session file behind.
TEST_P(TokenAnswer, FailsWithItsText) {
  kuvo.set_token_answer(test::CannedAnswer{GetParam().status, GetParam().body});
  auto session = exchange_code(settings, file, "code", "http://localhost:8765/callback", "v");
  ASSERT_FALSE(session);
  expect_failure_text(session.error(), GetParam().message, GetParam().match);
  EXPECT_TRUE(kuvo.account_requests().empty());
  EXPECT_FALSE(std::filesystem::exists(session_path(file)));
}

// Non-2xx answers give "token endpoint <status> <reason>: <body>" with the body kept exactly,
// trailing newline included. 599 has no reason phrase and 302 counts as a failure, not a redirect
// to follow. A 200 with a missing, null or wrongly typed access_token, wrongly typed optionals, a
// duplicate member, a non-object or non-JSON gives "bad token response: " followed by the reader's
// description.
INSTANTIATE_TEST_SUITE_P(
    Failures, TokenAnswer,
    testing::Values(
        TokenFailure{"unauthorized", 401, "{\"error\":\"invalid_client\"}\n",
                     "token endpoint 401 Unauthorized: {\"error\":\"invalid_client\"}\n"},
        TokenFailure{"bad_request_empty_body", 400, "", "token endpoint 400 Bad Request: "},
        TokenFailure{"unknown_status", 599, "x", "token endpoint 599 <unknown status code>: x"},
        TokenFailure{"redirect_is_not_success", 302, "", "token endpoint 302 Found: "},
        TokenFailure{"missing_access_token", 200, "{\"refresh_token\":\"r\"}",
                     "bad token response: ", Match::prefix},
        TokenFailure{"null_access_token", 200, "{\"access_token\":null}",
                     "bad token response: ", Match::prefix},
        TokenFailure{"numeric_access_token", 200, "{\"access_token\":5}",
                     "bad token response: ", Match::prefix},
        TokenFailure{"refresh_token_wrong_type", 200,
                     "{\"access_token\":\"a\",\"refresh_token\":1}",
                     "bad token response: ", Match::prefix},
        TokenFailure{"expires_in_not_integer", 200, "{\"access_token\":\"a\",\"expires_in\":\"1\"}",
                     "bad token response: ", Match::prefix},
        TokenFailure{"duplicate_member", 200, "{\"access_token\":\"a\",\"access_token\":\"b\"}",
                     "bad token response: ", Match::prefix},
        TokenFailure{"not_an_object", 200, "[]", "bad token response: ", Match::prefix},
        TokenFailure{"not_json", 200, "<html>", "bad token response: ", Match::prefix}),
    [](const auto& info) { return info.param.name; });

// Null refresh_token and expires_in are treated as absent, so the refresh token comes out as an
// empty string; unknown members are ignored, even when they are objects.
TEST_F(Account, UnknownTokenMembersAndNullOptionalsAreAccepted) {
  kuvo.set_token_answer(test::CannedAnswer{
      200,
      R"({"access_token":"at","refresh_token":null,"expires_in":null,"scope":"x","id_token":{}})"});
  kuvo.set_account_answer(test::CannedAnswer{200, "{}"});
  auto session = exchange_code(settings, file, "c", "http://localhost:8765/callback", "v");
  ASSERT_TRUE(session) << session.error().message();
  EXPECT_EQ(session->access_token, "at");
  EXPECT_EQ(session->refresh_token, "");
}

// message being empty marks a case where the /me answer must be accepted.
struct AccountCase {
  std::string name;
  int status;
  std::string body;
  std::string message;  // empty when the answer is good
  Match match = Match::whole;
};
void PrintTo(const AccountCase& account, std::ostream* out) { *out << account.name; }

class AccountAnswer : public Account, public testing::WithParamInterface<AccountCase> {};

// The token answer includes a refresh token, yet a bad /me answer must still leave no session
// file, so the file is written only after /me succeeds.
TEST_P(AccountAnswer, IsReadStrictly) {
  kuvo.set_token_answer(test::CannedAnswer{200, R"({"access_token":"at","refresh_token":"rt"})"});
  kuvo.set_account_answer(test::CannedAnswer{GetParam().status, GetParam().body});
  auto session = exchange_code(settings, file, "c", "http://localhost:8765/callback", "v");
  if (GetParam().message.empty()) {
    ASSERT_TRUE(session) << session.error().message();
    return;
  }
  ASSERT_FALSE(session);
  expect_failure_text(session.error(), GetParam().message, GetParam().match);
  EXPECT_FALSE(std::filesystem::exists(session_path(file)));
}

// Stricter than the token reader: explicit nulls for display_name or kuvo_is_superadmin are
// rejected, and so are a string boolean, non-array permissions, a non-string permission entry, a
// duplicate member and a top-level null.
INSTANTIATE_TEST_SUITE_P(
    Cases, AccountAnswer,
    testing::Values(
        AccountCase{"empty_object", 200, "{}", ""},
        AccountCase{"unknown_members", 200, R"({"email":"a@b","avatar":{"x":[1]}})", ""},
        AccountCase{"server_error", 500, "oops", "/me 500 Internal Server Error: oops"},
        AccountCase{"unauthorized", 401, "", "/me 401 Unauthorized: "},
        AccountCase{"display_name_null", 200, R"({"display_name":null})",
                    "bad /me response: ", Match::prefix},
        AccountCase{"email_number", 200, R"({"email":1})", "bad /me response: ", Match::prefix},
        AccountCase{"superadmin_string", 200, R"({"kuvo_is_superadmin":"true"})",
                    "bad /me response: ", Match::prefix},
        AccountCase{"superadmin_null", 200, R"({"kuvo_is_superadmin":null})",
                    "bad /me response: ", Match::prefix},
        AccountCase{"permissions_not_array", 200, R"({"kuvo_permissions":"a"})",
                    "bad /me response: ", Match::prefix},
        AccountCase{"permission_not_string", 200, R"({"kuvo_permissions":["a",2]})",
                    "bad /me response: ", Match::prefix},
        AccountCase{"duplicate_member", 200, R"({"email":"a","email":"b"})",
                    "bad /me response: ", Match::prefix},
        AccountCase{"not_an_object", 200, "null", "bad /me response: ", Match::prefix}),
    [](const auto& info) { return info.param.name; });

// With no canned answers the fake really redeems the stored refresh token and serves the
// set_account body; an empty object leaves every session field at its default.
TEST_F(Account, EmptyAccountAnswerGivesAnEmptySession) {
  kuvo.set_account("{}");
  const std::string stored = kuvo.issue_refresh_token();
  write_plain_session(R"({"refresh_token":")" + stored + "\"}");
  auto session = restore_session(settings, file);
  ASSERT_TRUE(session && *session);
  EXPECT_EQ((*session)->email, "");
  EXPECT_EQ((*session)->display_name, "");
  EXPECT_TRUE((*session)->permissions.empty());
  EXPECT_FALSE((*session)->is_superadmin);
}

// Permissions are kept in the order given, duplicates included.
TEST_F(Account, AccountMembersFillTheSession) {
  kuvo.set_account(R"({"email":"e@x","display_name":"D","kuvo_is_superadmin":true,)"
                   R"("kuvo_permissions":["b","a","b"]})");
  const std::string stored = kuvo.issue_refresh_token();
  write_plain_session(R"({"refresh_token":")" + stored + "\"}");
  auto session = restore_session(settings, file);
  ASSERT_TRUE(session && *session) << (session ? "" : session.error().message());
  EXPECT_EQ((*session)->email, "e@x");
  EXPECT_EQ((*session)->display_name, "D");
  EXPECT_EQ((*session)->permissions, (std::vector<std::string>{"b", "a", "b"}));
  EXPECT_TRUE((*session)->is_superadmin);
}

// A sign-in answer without a refresh token must not touch an older session file, not even rewrite
// it with the same bytes.
TEST_F(Account, SignInWithoutRefreshTokenLeavesAnOlderFileAsItWas) {
  const std::string older = kuvo.issue_refresh_token();
  save_session(file, older);
  const std::string before = read_bytes(session_path(file));
  kuvo.set_token_answer(test::CannedAnswer{200, R"({"access_token":"at"})"});
  kuvo.set_account_answer(test::CannedAnswer{200, "{}"});
  auto session = exchange_code(settings, file, "c", "http://localhost:8765/callback", "v");
  ASSERT_TRUE(session) << session.error().message();
  EXPECT_EQ(session->refresh_token, "");
  EXPECT_EQ(read_bytes(session_path(file)), before);

  // The next start restores from the older file.
  kuvo.set_token_answer(std::nullopt);
  // Clearing both canned answers brings back the fake's real logic, so the restore below has to
  // redeem the older token itself. form[1] is that token because the refresh form order is
  // grant_type, refresh_token, client_id.
  kuvo.set_account_answer(std::nullopt);
  auto restored = restore_session(settings, file);
  ASSERT_TRUE(restored && *restored);
  EXPECT_EQ(kuvo.token_requests().back().form[1].second, older);
}

// An empty refresh_token string counts the same as none, so no session file is created at all.
TEST_F(Account, SignInWithoutRefreshTokenWritesNoFile) {
  kuvo.set_token_answer(test::CannedAnswer{200, R"({"access_token":"at","refresh_token":""})"});
  kuvo.set_account_answer(test::CannedAnswer{200, "{}"});
  ASSERT_TRUE(exchange_code(settings, file, "c", "http://localhost:8765/callback", "v"));
  EXPECT_FALSE(std::filesystem::exists(session_path(file)));
}

// With rotation off, the fake's refresh answer has no refresh_token, so the restored session keeps
// the stored one. The file is still rewritten, and its bytes change even though the token is the
// same.
TEST_F(Account, RestoreKeepsAndWritesBackTheOldTokenWhenNoneComesBack) {
  kuvo.set_rotate_refresh_tokens(false);
  const std::string stored = kuvo.issue_refresh_token();
  save_session(file, stored);
  const std::string before = read_bytes(session_path(file));
  auto session = restore_session(settings, file);
  ASSERT_TRUE(session && *session);
  EXPECT_EQ((*session)->refresh_token, stored);
  EXPECT_NE(read_bytes(session_path(file)), before);  // written again
  EXPECT_EQ(load_session_token(file), stored);
}

// The restored token is expected to differ from the stored one and to be saved; the second restore
// proves the saved token is one the fake still accepts.
TEST_F(Account, RestoreRemembersTheNewestToken) {
  const std::string stored = kuvo.issue_refresh_token();
  save_session(file, stored);
  auto session = restore_session(settings, file);
  ASSERT_TRUE(session && *session);
  EXPECT_NE((*session)->refresh_token, stored);
  EXPECT_EQ(load_session_token(file), (*session)->refresh_token);
  // The rotated token works for the next start too.
  auto again = restore_session(settings, file);
  ASSERT_TRUE(again && *again) << (again ? "" : again.error().message());
}

// "rt-revoked" was never issued, so the fake answers 400 invalid_grant; the file must stay
// byte-identical so a later start can try again.
TEST_F(Account, FailedRestoreLeavesTheFileForTheNextStart) {
  save_session(file, "rt-revoked");
  const std::string before = read_bytes(session_path(file));
  auto session = restore_session(settings, file);
  ASSERT_FALSE(session);
  EXPECT_EQ(session.error().message(),
            "token endpoint 400 Bad Request: {\"error\":\"invalid_grant\"}");
  EXPECT_EQ(read_bytes(session_path(file)), before);
}

// Every one of these contents means there is nothing to restore: an empty, token-less, wrongly
// typed, non-object, non-JSON or unreadable file gives success with an empty result, not an error.
TEST_F(Account, NothingToRestoreSendsNoRequest) {
  for (const std::string& content :
       {std::string(), std::string("{}"), std::string(R"({"refresh_token":""})"),
        std::string(R"({"refresh_token":7})"), std::string(R"({"refresh_token":null})"),
        std::string(R"(["refresh_token"])"), std::string("{not json"),
        std::string("garbage that is not sealed either")}) {
    write_plain_session(content);
    auto session = restore_session(settings, file);
    ASSERT_TRUE(session) << content << ": " << session.error().message();
    EXPECT_FALSE(*session) << content;
  }
  // A missing file is the last empty case. Only after all cases is it checked that no token
  // request was ever sent.
  std::filesystem::remove(session_path(file));
  auto session = restore_session(settings, file);
  ASSERT_TRUE(session);
  EXPECT_FALSE(*session);
  EXPECT_TRUE(kuvo.token_requests().empty());
}

// Leading whitespace and extra members in a plain file are tolerated. After restore the file is
// rewritten in a form that contains neither the token nor the member name, starts with no
// whitespace and is not JSON, and load_session_token still reads the token from it.
TEST_F(Account, PlainSessionFileRestoresAndIsReplacedByTheProtectedForm) {
  kuvo.set_rotate_refresh_tokens(false);
  const std::string stored = kuvo.issue_refresh_token();
  write_plain_session("\n  {\"refresh_token\": \"" + stored + "\", \"other\": 1}");
  auto session = restore_session(settings, file);
  ASSERT_TRUE(session && *session);
  const std::string content = read_bytes(session_path(file));
  EXPECT_EQ(content.find(stored), std::string::npos);
  EXPECT_EQ(content.find("refresh_token"), std::string::npos);
  EXPECT_EQ(content.find_first_not_of(" \t\r\n"), 0u);
  EXPECT_NE(content.front(), '{');
  EXPECT_EQ(load_session_token(file), stored);
}

// The origin names kuvo.test and host_overrides sends that name's connections to 127.0.0.1.
// Success depends on the fake's certificate being issued for "kuvo.test", so the TLS name stays
// the origin's host.
TEST_F(Account, HostOverrideKeepsTheTlsName) {
  IdentitySettings overridden = settings;
  overridden.origin = "https://kuvo.test:" + std::to_string(kuvo.port());
  overridden.http.host_overrides = {{"kuvo.test", kuvo.port(), "127.0.0.1"}};
  kuvo.set_token_answer(test::CannedAnswer{200, R"({"access_token":"at"})"});
  kuvo.set_account_answer(test::CannedAnswer{200, "{}"});
  auto session = exchange_code(overridden, file, "c", "http://localhost:8765/callback", "v");
  ASSERT_TRUE(session) << session.error().message();
}

// Without the extra CA file the fake's certificate is not trusted. The call fails with the
// send-failure prefix, and the fake records no request because its handler never runs.
TEST_F(Account, UntrustedCertificateIsAFailureToSend) {
  IdentitySettings untrusted = settings;
  untrusted.http.extra_ca_file.clear();
  auto session = exchange_code(untrusted, file, "c", "http://localhost:8765/callback", "v");
  ASSERT_FALSE(session);
  EXPECT_TRUE(session.error().message().starts_with("token request failed: "))
      << session.error().message();
  EXPECT_TRUE(kuvo.token_requests().empty());
}

// Each of the three calls must fail on its own at the 300 ms timeout, each with its own prefix. A
// token is saved first so restore_session has something to send instead of returning an empty
// result.
TEST(AccountTimeout, EveryRequestGivesUpAtTheTimeout) {
  test::TempDir dir;
  test::SilentServer silent;
  IdentitySettings settings{.origin = "https://localhost:" + std::to_string(silent.port()),
                            .client_id = "c",
                            .http = {.timeout = 300ms, .extra_ca_file = {}, .host_overrides = {}}};
  SessionFile file = test::memory_session_file(dir.path());
  save_session(file, "rt");

  auto exchanged = exchange_code(settings, file, "c", "http://localhost:8765/callback", "v");
  ASSERT_FALSE(exchanged);
  EXPECT_TRUE(exchanged.error().message().starts_with("token request failed: "))
      << exchanged.error().message();

  auto restored = restore_session(settings, file);
  ASSERT_FALSE(restored);
  EXPECT_TRUE(restored.error().message().starts_with("token refresh failed: "))
      << restored.error().message();

  auto account = fetch_account(
      settings, TokenResp{.access_token = "at", .refresh_token = {}, .expires_in = {}});
  ASSERT_FALSE(account);
  EXPECT_TRUE(account.error().message().starts_with("/me request failed: "))
      << account.error().message();
}

// A port taken from free_ports with no server on it, so the connection is refused and the failure
// is reported as a failure to send.
TEST(AccountUnreachable, RefusedConnectionIsAFailureToSend) {
  const std::uint16_t closed_port = test::free_ports(1)[0];
  IdentitySettings settings{
      .origin = "https://127.0.0.1:" + std::to_string(closed_port), .client_id = "c", .http = {}};
  auto session = exchange_code(settings, SessionFile{}, "c", "http://localhost:8765/callback", "v");
  ASSERT_FALSE(session);
  EXPECT_TRUE(session.error().message().starts_with("token request failed: "))
      << session.error().message();
}

}  // namespace
}  // namespace velmoran::kuvo
