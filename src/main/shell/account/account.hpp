#pragma once
#include <string>

#include "shell/events/shell_event.hpp"
#include "velmoran/kuvo/session.hpp"

namespace velmoran::shell {

struct ShellContext;

// The name the menu, toolbar and toasts use: display name, else email, else "signed in".
std::string account_label(const kuvo::Session& session);

// Menu "signin" and toolbar "account": "about:account" while signed in, else a sign-in.
void open_account_or_sign_in(ShellContext& context);

// StartSignIn: binds a loopback port, opens the identity service's login page in a new tab
// and waits for its redirect on a worker.
void start_sign_in(ShellContext& context);
// SignInFinished: closes the login tab and applies the outcome to menu, toolbar and page.
void sign_in_finished(ShellContext& context, const events::SignInFinished& event);
// SignOut: forgets the session and the profile's browsing data.
void sign_out(ShellContext& context);

// Start-up: a worker brings back the remembered sign-in and posts SignInFinished only when a
// session came back.
void start_session_restore(ShellContext& context);

}  // namespace velmoran::shell
