/*
 * Builds the native menu and keeps its "Confirm before closing" check item in step with the
 * warn_on_close preference in the data folder. build_menu reads the preference once for the item's
 * first check state and sends every choice back through the event poster as a MenuCommand.
 * toggle_warn later writes the item's current state back. confirm_close reads the stored
 * preference, with true as the fallback.
 */
#include "shell/menu/menu.hpp"

#include <string>
#include <utility>

#include "shell/shell_context.hpp"
#include "velmoran/storage/prefs.hpp"

namespace velmoran::shell {
namespace {

constexpr std::string_view warn_on_close_pref = "warn_on_close";

platform::MenuItem plain(std::string id, std::string label, bool enabled = true) {
  return {.kind = platform::MenuItem::Kind::plain,
          .id = std::move(id),
          .label = std::move(label),
          .enabled = enabled};
}

// A check item starts as a plain, enabled item, then gets its kind and checked state changed.
platform::MenuItem check(std::string id, std::string label, bool checked) {
  platform::MenuItem item = plain(std::move(id), std::move(label));
  item.kind = platform::MenuItem::Kind::check;
  item.checked = checked;
  return item;
}

// A separator carries no id or label; its other fields keep their default values.
platform::MenuItem separator() {
  platform::MenuItem item;
  item.kind = platform::MenuItem::Kind::separator;
  return item;
}

}  // namespace

std::vector<platform::MenuItem> menu_items(bool warn_on_close) {
  return {
      plain("new-tab", "New Tab\tCtrl+T"),
      plain("reload", "Reload\tCtrl+R"),
      plain("home", "Home"),
      separator(),
      plain("find", "Find in Page\tCtrl+F"),
      separator(),
      plain("history", "History"),
      plain("bookmarks", "Bookmarks"),
      plain("downloads", "Downloads"),
      separator(),
      check("toggle-warn", "Confirm before closing", warn_on_close),
      separator(),
      plain("signin", "Sign in with Kuvo"),
      plain("signout", "Sign out", false),
      separator(),
      plain("about", "About Velmoran"),
      separator(),
      plain("quit", "Quit"),
  };
}

std::unique_ptr<platform::Menu> build_menu(platform::Platform& platform,
                                           const std::filesystem::path& data_folder,
                                           EventPoster poster) {
  const bool warn = storage::get_bool_pref(data_folder, warn_on_close_pref, true);
  return platform.create_menu(menu_items(warn),
                              [poster = std::move(poster)](const std::string& id) {
                                poster.post(events::MenuCommand{id});
                              });
}

void show_menu(ShellContext& context) {
  if (context.menu) {
    context.menu->popup();
  }
}

void toggle_warn(ShellContext& context) {
  // Without a menu there is no check state to read, so the preference stays as it is.
  if (!context.menu) {
    return;
  }
  storage::set_bool_pref(context.settings.data_folder, warn_on_close_pref,
                         context.menu->is_checked("toggle-warn"));
}

bool confirm_close(ShellContext& context) {
  if (!storage::get_bool_pref(context.settings.data_folder, warn_on_close_pref, true)) {
    return true;
  }
  return context.platform.confirm_warning("Close Velmoran",
                                          "Close Velmoran? All open tabs will be closed.");
}

}  // namespace velmoran::shell
