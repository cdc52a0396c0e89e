/*
 * Dispatches each toolbar message by exact text or by prefix, taking the first branch that
 * matches. Navigation, reload, home, history steps, account and bookmark run at once in this
 * handler. Find, tab, and menu actions are posted as events and run after it, while "key:"
 * messages are handed on to handle_key.
 */
#include "shell/toolbar/toolbar_messages.hpp"

#include <optional>
#include <string>

#include "shell/account/account.hpp"
#include "shell/navigation/navigate.hpp"
#include "shell/navigation/reload_home.hpp"
#include "shell/star/star.hpp"
#include "shell/tabs/history.hpp"
#include "shell/toolbar/key_handler.hpp"
#include "shell/toolbar/tab_number.hpp"

namespace velmoran::shell {

namespace {

// The rest of `message` after `prefix`, or nullopt when it does not start with it.
std::optional<std::string_view> after(std::string_view message, std::string_view prefix) {
  if (!message.starts_with(prefix)) {
    return std::nullopt;
  }
  // The remainder may be empty: "nav:" gives an empty view, not nullopt, and that empty text is
  // still passed on.
  return message.substr(prefix.size());
}

}  // namespace

void handle_toolbar_message(ShellContext& context, std::string_view message) {
  const EventPoster& poster = context.poster;
  if (auto text = after(message, "nav:")) {
    navigate(context, *text);
  } else if (auto key = after(message, "key:")) {
    handle_key(context, *key);
  } else if (auto query = after(message, "find:")) {
    // The query is copied into the event because the posted event runs after this handler, and the
    // message view may not live that long.
    poster.post(events::FindText{std::string(*query)});
  } else if (message == "find-next") {
    poster.post(events::FindNext{});
  } else if (message == "find-prev") {
    poster.post(events::FindPrevious{});
  } else if (message == "find-close") {
    poster.post(events::CloseFindBar{});
  } else if (message == "reload") {
    reload(context);
  } else if (message == "home") {
    go_home(context);
  } else if (message == "back") {
    // History moves by one entry: -1 for back, +1 for forward.
    go_history(context, -1);
  } else if (message == "forward") {
    go_history(context, +1);
  } else if (message == "tab-new") {
    poster.post(events::NewTab{});
  } else if (auto number = after(message, "tab-select:")) {
    // A malformed or out-of-range id drops the message without posting anything.
    if (auto id = parse_tab_number(*number)) {
      poster.post(events::SelectTab{*id});
    }
  } else if (auto number = after(message, "tab-close:")) {
    if (auto id = parse_tab_number(*number)) {
      poster.post(events::CloseTab{*id});
    }
  } else if (message == "account") {
    open_account_or_sign_in(context);
  } else if (message == "bookmark") {
    toggle_bookmark(context);
  } else if (message == "menu") {
    poster.post(events::ShowMenu{});
  }
}

}  // namespace velmoran::shell
