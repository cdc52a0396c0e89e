/*
 * Feature tests for accounts: interactive sign-in through a tab that loads the identity service's
 * authorize page and a loopback listener that takes the callback, failed sign-in, session restore
 * from a session file, and sign-out. Each test builds a temporary folder, test certificates and a
 * local identity service, and points the shell's identity settings at that service. The tests
 * check tab ids, the menu items, the toolbar's account script, and the scripts written into the
 * page view.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <string>

#include "fake_identity_service.hpp"
#include "feature_harness.hpp"
#include "loopback_client.hpp"
#include "shell/account/account.hpp"
#include "velmoran/pages/account_page.hpp"
#include "velmoran/pages/find_toast.hpp"
#include "velmoran/pages/frame.hpp"
#include "velmoran/pages/toolbar.hpp"
#include "velmoran/test/temp_dir.hpp"
#include "velmoran/test/test_pki.hpp"

namespace velmoran::shell::testing {
namespace {

// Counts toasts by the opening text their scripts share.
const std::string toast_prefix = "(function(){var d=document.createElement('div');";

// A signed-in session whose display name is the one the labels and toasts below expect.
kuvo::Session ada() {
  return {.email = "ada@example.com",
          .display_name = "Ada Lovelace",
          .permissions = {"velmoran:beta", "sync"},
          .access_token = "a1",
          .refresh_token = "r1"};
}

// Reads the digits right after the marker, e.g. "...%3A49152%2F..." gives 49152 because stoi stops
// at the first non-digit; it returns 0 when the marker is absent and throws when no digit follows.
std::uint16_t sign_in_port(const std::string& auth_url) {
  const std::string marker = "redirect_uri=http%3A%2F%2Flocalhost%3A";
  const auto at = auth_url.find(marker);
  return at == std::string::npos
             ? 0
             : static_cast<std::uint16_t>(std::stoi(auth_url.substr(at + marker.size())));
}

std::size_t toasts_in(const fakes::FakeViewRecord& view) {
  return view.scripts_starting_with(toast_prefix).size();
}

class Account : public ::testing::Test {
 protected:
  void SetUp() override {
    // The session file's key would go to the user's keyring; keep tests away from it.
    setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/velmoran-test-bus", 1);
    // The harness already exists at this point; its identity settings are pointed at the local
    // service before any test step.
    harness.context().settings.identity = kuvo.settings();
  }

  // Dereferences the platform's last menu, so the shell must have created one.
  const fakes::FakeMenuRecord& menu() { return *harness.platform.menu(); }
  std::string last_account_script() { return harness.last_toolbar_script("window.__setAccount"); }
  // The signed-out state shows the sign-in label and a disabled sign-out item.
  void expect_signed_out_look() {
    EXPECT_EQ(menu().find("signin")->label, "Sign in with Kuvo");
    EXPECT_FALSE(menu().find("signout")->enabled);
  }

  test::TempDir dir;
  test::TestPki pki{dir.path()};
  test::FakeIdentityService kuvo{pki};
  ShellHarness harness;
};

// The label is the display name if it is non-empty, else the email, else "signed in". A blank
// display name is not trimmed, so "  " wins over the email.
TEST(AccountLabel, DisplayNameThenEmailThenSignedIn) {
  struct Case {
    std::string display_name;
    std::string email;
    std::string label;
  };
  const Case cases[] = {
      {"Ada", "ada@example.com", "Ada"},
      {"", "ada@example.com", "ada@example.com"},
      {"", "", "signed in"},
      {"  ", "ada@example.com", "  "},
  };
  for (const auto& c : cases) {
    kuvo::Session session;
    session.email = c.email;
    session.display_name = c.display_name;
    EXPECT_EQ(account_label(session), c.label);
  }
}

TEST_F(Account, InteractiveSignInThroughTheLoopbackListener) {
  harness.send_toolbar("account");

  // The account button opens a second tab for sign-in and records it as sign_in_tab.
  ASSERT_EQ(harness.tab_ids(), (std::vector<TabId>{1, 2}));
  EXPECT_EQ(harness.state().sign_in_tab, 2u);
  ASSERT_EQ(harness.view_of(2).loads.size(), 1u);
  const std::string auth_url = harness.view_of(2).loads[0];
  EXPECT_TRUE(auth_url.starts_with(kuvo.origin() + "/oauth/authorize/?")) << auth_url;

  // The service approves the request and returns the callback, which is sent to the loopback port
  // taken from the authorize address.
  const std::string callback = kuvo.approve(auth_url);
  const std::string answer = test::browser_get(sign_in_port(auth_url), callback);
  EXPECT_TRUE(answer.starts_with("HTTP/1.1 200 OK")) << answer;
  // The session arrives asynchronously, so the loop is run until it is set.
  ASSERT_TRUE(run_until(harness, [&] { return harness.state().session.has_value(); }));

  const kuvo::Session& session = *harness.state().session;
  EXPECT_EQ(session.display_name, "Ada Lovelace");
  // The sign-in tab is gone and tab 1, now active, shows the account page.
  EXPECT_EQ(harness.tab_ids(), std::vector<TabId>{1});
  EXPECT_FALSE(harness.state().sign_in_tab.has_value());
  EXPECT_EQ(harness.state().active_tab, 1u);
  EXPECT_EQ(harness.tab(1).address, "about:account");
  auto& page = harness.view_of(1);
  // The last write is the account page for the new session, and the toast comes after it.
  EXPECT_EQ(page.scripts[last_write_index(page)],
            pages::write_in_place_script(pages::account_page(session)));
  EXPECT_EQ(page.last_script(), pages::toast_script("Signed in as Ada Lovelace"));
  EXPECT_EQ(menu().find("signin")->label, "Signed in: Ada Lovelace");
  EXPECT_TRUE(menu().find("signout")->enabled);
  EXPECT_EQ(last_account_script(), pages::set_account_script(true, "Ada Lovelace"));

  // Signed in, the account button opens the account page instead of a sign-in.
  harness.post(events::OpenInternalPage{"about:history"});
  harness.send_toolbar("account");
  EXPECT_EQ(harness.tab_ids(), std::vector<TabId>{1});
  EXPECT_EQ(harness.tab(1).address, "about:account");
}

TEST_F(Account, FailedSignInClosesTheLoginTabAndKeepsTheState) {
  // The second field is false here, and this test uses the outcome only to start signed in.
  harness.post(events::SignInFinished{ada(), false});
  harness.post(events::NewTab{});
  // Tab 2 is marked as the sign-in tab by hand, so that the failure closes it.
  harness.state().sign_in_tab = 2;

  // With the flag true, the failure is shown as a toast in the remaining tab.
  harness.post(events::SignInFinished{std::unexpected("state mismatch"), true});

  EXPECT_EQ(harness.tab_ids(), std::vector<TabId>{1});
  EXPECT_EQ(harness.view_of(1).last_script(),
            pages::toast_script("Sign-in failed: state mismatch"));
  // The earlier session survives the failed attempt.
  EXPECT_EQ(harness.state().session, ada());
  EXPECT_EQ(menu().find("signin")->label, "Signed in: Ada Lovelace");
}

TEST_F(Account, FailedRestoreOutcomeShowsNothing) {
  // With the flag false, the failure shows no toast and sets no session.
  harness.post(events::SignInFinished{std::unexpected("token refresh failed: x"), false});
  EXPECT_EQ(toasts_in(harness.view_of(1)), 0u);
  EXPECT_FALSE(harness.state().session.has_value());
  expect_signed_out_look();
}

TEST_F(Account, RestoreWhileTheAccountPageIsShownRedrawsItWithoutAToast) {
  harness.post(events::OpenInternalPage{"about:account"});
  {
    // A session file holding a refresh token the service will accept, written for the restore to
    // read.
    std::ofstream(harness.context().settings.data_folder / "session.json")
        << "{\n  \"refresh_token\": \"" << kuvo.issue_refresh_token() << "\"\n}";
  }

  start_session_restore(harness.context());
  // Waits until the session is set and the account page has been rewritten for it.
  ASSERT_TRUE(run_until(harness, [&] {
    return harness.state().session.has_value() && last_write_index(harness.view_of(1)) >= 0 &&
           harness.view_of(1).scripts[last_write_index(harness.view_of(1))] ==
               pages::write_in_place_script(pages::account_page(harness.state().session));
  }));

  // A restore redraws the page but adds no toast.
  EXPECT_EQ(toasts_in(harness.view_of(1)), 0u);
  EXPECT_EQ(menu().find("signin")->label, "Signed in: Ada Lovelace");
  EXPECT_EQ(last_account_script(), pages::set_account_script(true, "Ada Lovelace"));
}

TEST_F(Account, RestoreWithoutASessionFilePostsNothing) {
  start_session_restore(harness.context());
  // With no session file, polling gives up after one second, and the service sees no token
  // request.
  EXPECT_FALSE(run_until(
      harness, [&] { return harness.state().session.has_value(); }, std::chrono::seconds(1)));
  EXPECT_TRUE(kuvo.token_requests().empty());
}

TEST_F(Account, SignOutResetsEverything) {
  harness.post(events::SignInFinished{ada(), false});
  harness.post(events::OpenInternalPage{"about:account"});
  const auto session_file = harness.context().settings.data_folder / "session.json";
  { std::ofstream(session_file) << R"({"refresh_token": "r1"})"; }

  // Choosing goes through the menu's callback; run then drains the events it posted.
  harness.platform.menu()->choose("signout");
  harness.run();

  EXPECT_FALSE(harness.state().session.has_value());
  // Signing out deletes the session file and clears the view's browsing data once.
  EXPECT_FALSE(std::filesystem::exists(session_file));
  auto& page = harness.view_of(1);
  EXPECT_EQ(page.clear_browsing_data_count, 1);
  expect_signed_out_look();
  EXPECT_EQ(last_account_script(), pages::set_account_script(false, ""));
  EXPECT_EQ(page.scripts[last_write_index(page)],
            pages::write_in_place_script(pages::account_page(std::nullopt)));
  // The toast follows the redraw, which would otherwise wipe it.
  EXPECT_EQ(page.last_script(), pages::toast_script("Signed out"));
}

}  // namespace
}  // namespace velmoran::shell::testing
