#pragma once
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/menu.hpp"
#include "platform/platform.hpp"
#include "shell/events/event_poster.hpp"

namespace velmoran::shell {

struct ShellContext;

// The native menu's items, top to bottom, with separators; "toggle-warn" is checked when
// `warn_on_close` is true and "signout" starts disabled.
std::vector<platform::MenuItem> menu_items(bool warn_on_close);

// Builds the menu once at start-up; its check mark comes from prefs.json in `data_folder`.
// Each chosen item id is posted as MenuCommand (the platform delivers choices on the UI
// thread, so no thread of its own is needed).
std::unique_ptr<platform::Menu> build_menu(platform::Platform& platform,
                                           const std::filesystem::path& data_folder,
                                           EventPoster poster);

// ShowMenu: pops the menu up at the mouse position.
void show_menu(ShellContext& context);

// MenuCommand "toggle-warn": stores the check item's state (already toggled by the click)
// as the preference "warn_on_close".
void toggle_warn(ShellContext& context);

// Whether the window may close: true at once when "warn_on_close" in prefs.json is false,
// otherwise the user's answer to the Yes/No warning box.
bool confirm_close(ShellContext& context);

}  // namespace velmoran::shell
