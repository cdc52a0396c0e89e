#pragma once
#include <string>
#include <string_view>

#include "shell/shell_context.hpp"

// The shell's side of the toolbar page: one-line scripts calling the page's functions.
// Each does nothing while the toolbar view does not exist; evaluation errors are ignored.
namespace velmoran::shell {

// The tab strip (titles, icons, active tab) and the Back/Forward state of the active tab.
void push_tab_strip(ShellContext& context);

// Shows `address` in the address field (unless the user is typing there) and refreshes the
// star for it.
void show_address(ShellContext& context, std::string_view address);

void set_star(ShellContext& context, bool on);

// The account button: signed in with `label`, or signed out.
void set_account_button(ShellContext& context, bool signed_in, std::string_view label);

// Moves the keyboard focus into the toolbar and selects the address field.
void focus_address_field(ShellContext& context);

// Evaluates `script` in the toolbar view, if there is one.
void eval_in_toolbar(ShellContext& context, const std::string& script);

}  // namespace velmoran::shell
