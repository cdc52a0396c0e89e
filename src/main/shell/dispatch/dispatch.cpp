/*
 * Routes each ShellEvent to the shell function that handles its kind. dispatch visits the variant
 * with Handlers, which holds only a reference to the context and has one overload per alternative.
 * std::visit needs a matching overload for every alternative to compile, so adding an event kind
 * to ShellEvent needs an overload here too. Several handlers pass on a single field, such as the
 * tab, id or url, rather than the whole event.
 */
#include "shell/dispatch/dispatch.hpp"

#include <variant>

#include "shell/account/account.hpp"
#include "shell/console/console.hpp"
#include "shell/downloads/downloads.hpp"
#include "shell/find/find_bar.hpp"
#include "shell/internal_pages/open_internal_page.hpp"
#include "shell/menu/menu.hpp"
#include "shell/navigation/reload_home.hpp"
#include "shell/navigation/vyr_results.hpp"
#include "shell/tabs/history.hpp"
#include "shell/tabs/tab_actions.hpp"
#include "shell/toolbar/bridge.hpp"

namespace velmoran::shell {

namespace {

// One overload per event; the variant picks the handler.
struct Handlers {
  // Borrowed for a single dispatch call; a Handlers value is a temporary made per event, so the
  // reference never outlives the call.
  ShellContext& context;

  void operator()(const events::ShowVyrPage& e) const { show_vyr_page(context, e); }
  void operator()(const events::LoadVyrApp& e) const { load_vyr_app(context, e); }
  void operator()(const events::NewTab&) const { new_tab(context); }
  void operator()(const events::SelectTab& e) const { switch_to_tab(context, e.tab); }
  void operator()(const events::CloseTab& e) const { close_tab(context, e.tab); }
  void operator()(const events::ShowMenu&) const { show_menu(context); }
  void operator()(const events::MenuCommand& e) const { run_menu_command(context, e.id); }
  void operator()(const events::OpenInternalPage& e) const { open_internal_page(context, e.url); }
  void operator()(const events::OpenWebPage& e) const { open_web_page(context, e); }
  void operator()(const events::Reload&) const { reload(context); }
  // GoBack and GoForward share go_history and differ only in the step, -1 or +1.
  void operator()(const events::GoBack&) const { go_history(context, -1); }
  void operator()(const events::GoForward&) const { go_history(context, +1); }
  void operator()(const events::FocusAddressBar&) const { focus_address_field(context); }
  void operator()(const events::ShowFindBar&) const { show_find_bar(context); }
  void operator()(const events::CloseFindBar&) const { close_find_bar(context); }
  void operator()(const events::FindText& e) const { find_text(context, e); }
  void operator()(const events::FindNext&) const { find_next(context); }
  void operator()(const events::FindPrevious&) const { find_previous(context); }
  void operator()(const events::DownloadStarted& e) const { download_started(context, e); }
  void operator()(const events::DownloadFinished& e) const { download_finished(context, e); }
  // A page's new-window request takes the tab-opening path with only its address.
  void operator()(const events::NewWindowRequest& e) const { open_in_new_tab(context, e.url); }
  void operator()(const events::StartSignIn&) const { start_sign_in(context); }
  void operator()(const events::SignInFinished& e) const { sign_in_finished(context, e); }
  void operator()(const events::SignOut&) const { sign_out(context); }
  void operator()(const events::ToggleConsole&) const { toggle_console(context); }
  void operator()(const events::ConsoleEntry& e) const { console_entry(context, e); }
  void operator()(const events::ConsoleNet& e) const { console_net(context, e); }
  void operator()(const events::ConsoleResult& e) const { console_result(context, e); }
};

}  // namespace

// std::visit calls exactly one overload, the one for the alternative the variant holds, and the
// event lives until that handler returns.
void dispatch(ShellContext& context, ShellEvent event) { std::visit(Handlers{context}, event); }

}  // namespace velmoran::shell
