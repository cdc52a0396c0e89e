/*
 * Maps a key name to one event and posts it on the poster, so the action runs after the current
 * message handler instead of inside it. Names are compared exactly, case included; a name with no
 * branch falls through with no effect.
 */
#include "shell/toolbar/key_handler.hpp"

namespace velmoran::shell {

void handle_key(ShellContext& context, std::string_view key_name) {
  const EventPoster& poster = context.poster;
  if (key_name == "find") {
    poster.post(events::ShowFindBar{});
  } else if (key_name == "back") {
    poster.post(events::GoBack{});
  } else if (key_name == "newtab") {
    poster.post(events::NewTab{});
  } else if (key_name == "reload") {
    poster.post(events::Reload{});
  } else if (key_name == "forward") {
    poster.post(events::GoForward{});
  } else if (key_name == "closetab") {
    // The tab to close is the one active when the key arrives, not when the posted event runs.
    poster.post(events::CloseTab{context.state.active_tab});
  } else if (key_name == "focusurl") {
    poster.post(events::FocusAddressBar{});
  } else if (key_name == "devconsole") {
    poster.post(events::ToggleConsole{});
  }
}

}  // namespace velmoran::shell
