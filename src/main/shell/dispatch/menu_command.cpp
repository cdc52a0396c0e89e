/*
 * Maps a chosen menu item's id to its action. Most items post an event, so their work runs in a
 * later turn of the loop. Reload, home, toggle-warn and sign-in run at once, and quit asks for
 * confirmation before telling the platform to quit with 0.
 */
#include "shell/account/account.hpp"
#include "shell/dispatch/dispatch.hpp"
#include "shell/menu/menu.hpp"
#include "shell/navigation/reload_home.hpp"

namespace velmoran::shell {

void run_menu_command(ShellContext& context, std::string_view id) {
  const EventPoster& poster = context.poster;
  // Ids are matched exactly; an id matching no branch falls through and does nothing.
  if (id == "new-tab") {
    poster.post(events::NewTab{});
  } else if (id == "reload") {
    reload(context);
  } else if (id == "home") {
    go_home(context);
  } else if (id == "find") {
    poster.post(events::ShowFindBar{});
  } else if (id == "history") {
    poster.post(events::OpenInternalPage{"about:history"});
  } else if (id == "bookmarks") {
    poster.post(events::OpenInternalPage{"about:bookmarks"});
  } else if (id == "downloads") {
    poster.post(events::OpenInternalPage{"about:downloads"});
  } else if (id == "toggle-warn") {
    toggle_warn(context);
  } else if (id == "signin") {
    open_account_or_sign_in(context);
  } else if (id == "signout") {
    poster.post(events::SignOut{});
  } else if (id == "about") {
    poster.post(events::OpenInternalPage{"about:version"});
  } else if (id == "quit") {
    if (confirm_close(context)) {
      context.platform.quit(0);
    }
  }
}

}  // namespace velmoran::shell
