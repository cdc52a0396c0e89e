/*
 * Drives sign-in, sign-out and session restore, and keeps the menu, toolbar account button and
 * "about:account" page in step with context.state.session. start_sign_in opens the login tab and
 * hands the wait to a detached worker; start_session_restore does the same with no tab. Both
 * workers post SignInFinished, which sign_in_finished applies on the UI thread, closing the login
 * tab first. Workers capture copies of the settings, session file and poster, never the context.
 */
#include "shell/account/account.hpp"

#include <optional>
#include <utility>

#include "shell/internal_pages/open_internal_page.hpp"
#include "shell/shell_context.hpp"
#include "shell/tabs/tab_actions.hpp"
#include "shell/tabs/tab_lookup.hpp"
#include "shell/toasts/toast.hpp"
#include "shell/toolbar/bridge.hpp"
#include "velmoran/flows/spawn.hpp"
#include "velmoran/kuvo/account.hpp"
#include "velmoran/kuvo/sign_in.hpp"

namespace velmoran::shell {
namespace {

constexpr std::string_view account_page = "about:account";
constexpr std::string_view signed_out_menu_text = "Sign in with Kuvo";

// The session file sits in the data folder from settings, so sign-in, restore and sign-out all use
// the same file.
kuvo::SessionFile session_file(const ShellContext& context) {
  return kuvo::default_session_file(context.settings.data_folder);
}

bool active_tab_shows(const ShellContext& context, std::string_view address) {
  const Tab* tab = active_tab(context.state);
  return tab != nullptr && tab->address == address;
}

// A redraw writes a new document over the page, which would wipe a toast shown just
// before it; so the page is redrawn first and the toast shown on the new page.
void redraw_account_page_then_toast(ShellContext& context, const std::string& toast) {
  // Redrawn only when the active tab already shows the account page; other tabs are left alone.
  if (active_tab_shows(context, account_page)) {
    open_internal_page(context, std::string(account_page));
  }
  show_toast(context, toast);
}

void show_signed_in(ShellContext& context, const std::string& label) {
  if (context.menu) {
    context.menu->set_item_text("signin", "Signed in: " + label);
    context.menu->set_item_enabled("signout", true);
  }
  set_account_button(context, true, label);
}

void show_signed_out(ShellContext& context) {
  if (context.menu) {
    context.menu->set_item_text("signin", std::string(signed_out_menu_text));
    context.menu->set_item_enabled("signout", false);
  }
  set_account_button(context, false, "");
}

// The worker's Result becomes an expected holding the session or the error's message text, the
// form SignInFinished carries.
std::expected<kuvo::Session, std::string> outcome_of(Result<kuvo::Session> result) {
  if (!result) {
    return std::unexpected(result.error().message());
  }
  return std::move(*result);
}

}  // namespace

// For example a session with an empty display name and email "a@b" is labelled "a@b".
std::string account_label(const kuvo::Session& session) {
  if (!session.display_name.empty()) {
    return session.display_name;
  }
  if (!session.email.empty()) {
    return session.email;
  }
  return "signed in";
}

void open_account_or_sign_in(ShellContext& context) {
  if (context.state.session) {
    context.poster.post(events::OpenInternalPage{std::string(account_page)});
  } else {
    context.poster.post(events::StartSignIn{});
  }
}

void start_sign_in(ShellContext& context) {
  auto pending = kuvo::prepare_sign_in(context.settings.identity);
  if (!pending) {
    show_toast(context, "Sign-in failed: " + pending.error().message());
    return;
  }
  const OpenedTab opened = open_in_new_tab(context, pending->auth_url);
  // Remembered only when a tab really opened, so sign_in_finished closes nothing otherwise.
  context.state.sign_in_tab = opened.opened ? std::optional(opened.id) : std::nullopt;
  // The worker waits on the loopback redirect off the UI thread and reports only through a posted
  // event; interactive is true, so a failure is toasted.
  flows::spawn_detached([pending = std::move(*pending), identity = context.settings.identity,
                         file = session_file(context), poster = context.poster]() mutable {
    auto session = kuvo::run_loopback_sign_in(std::move(pending), identity, file);
    poster.post(events::SignInFinished{outcome_of(std::move(session)), true});
  });
}

void sign_in_finished(ShellContext& context, const events::SignInFinished& event) {
  // The login tab id is taken and cleared in one step, so a second SignInFinished closes nothing.
  if (const auto login_tab = std::exchange(context.state.sign_in_tab, std::nullopt)) {
    // Closed before the account page is drawn, so that page and its toast land in the tab
    // that stays.
    close_tab(context, *login_tab);
  }
  if (!event.outcome) {
    // A failed restore has interactive false and stays silent.
    if (event.interactive) {
      show_toast(context, "Sign-in failed: " + event.outcome.error());
    }
    return;
  }
  context.state.session = *event.outcome;
  const std::string label = account_label(*context.state.session);
  show_signed_in(context, label);
  if (event.interactive) {
    open_internal_page(context, std::string(account_page));
    show_toast(context, "Signed in as " + label);
  } else if (active_tab_shows(context, account_page)) {
    context.poster.post(events::OpenInternalPage{std::string(account_page)});
  }
}

void sign_out(ShellContext& context) {
  kuvo::delete_session(session_file(context));
  // Ends the identity service's own login cookie too, so the next sign-in asks again.
  if (Tab* tab = active_tab(context.state); tab != nullptr && tab->view) {
    tab->view->clear_browsing_data();
  }
  context.state.session.reset();
  show_signed_out(context);
  redraw_account_page_then_toast(context, "Signed out");
}

void start_session_restore(ShellContext& context) {
  flows::spawn_detached([identity = context.settings.identity, file = session_file(context),
                         poster = context.poster] {
    auto restored = kuvo::restore_session(identity, file);
    // Posts only when restoring succeeded and a session was stored; errors and a missing session
    // post nothing.
    if (restored && *restored) {
      poster.post(events::SignInFinished{std::move(**restored), false});
    }
  });
}

}  // namespace velmoran::shell
