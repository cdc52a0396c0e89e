/*
 * Builds the toolbar page and the scripts the browser runs in it to push state. Every push script
 * calls a `window.__set*`-style function only if the page defines it. Strings pass through
 * `js_string`, and booleans are written as the literals `true` or `false`.
 */
#include "velmoran/pages/toolbar.hpp"

#include "text.hpp"
#include "velmoran/embedded/toolbar_html.hpp"
#include "velmoran/encoders.hpp"
#include "velmoran/pages/shortcuts.hpp"

namespace velmoran::pages {
namespace {

std::string_view flag(bool value) { return value ? "true" : "false"; }

}  // namespace

std::string toolbar_page_html() {
  // The toolbar gets the same key-name function as content views, so both map key presses to the
  // same names.
  return text::replace_all(assets::toolbar_html, "__KEY_NAME__", key_name_function());
}

// Titles and icon addresses are emitted through `js_string` rather than as raw text.
std::string tab_object_json(const TabObject& tab) {
  return "{\"id\":" + std::to_string(tab.id) + ",\"title\":" + js_string(tab.title) +
         ",\"icon\":" + js_string(tab.icon) + "}";
}

// Example: tabs 1 and 2 with active tab 2 give "window.__setTabs &&
// window.__setTabs([{...},{...}], 2);". An empty span gives "[]".
std::string set_tabs_script(std::span<const TabObject> tabs, std::uint32_t active_tab) {
  std::string list = "[";
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    if (i > 0) list += ",";
    list += tab_object_json(tabs[i]);
  }
  list += "]";
  return "window.__setTabs && window.__setTabs(" + list + ", " + std::to_string(active_tab) + ");";
}

std::string set_nav_script(bool can_go_back, bool can_go_forward) {
  return "window.__setNav && window.__setNav(" + std::string(flag(can_go_back)) + ", " +
         std::string(flag(can_go_forward)) + ");";
}

std::string set_url_script(std::string_view address) {
  return "window.__setUrl && window.__setUrl(" + js_string(address) + ");";
}

std::string set_star_script(bool on) {
  return "window.__setStar && window.__setStar(" + std::string(flag(on)) + ");";
}

std::string set_account_script(bool signed_in, std::string_view label) {
  return "window.__setAccount && window.__setAccount(" + std::string(flag(signed_in)) + ", " +
         js_string(label) + ");";
}

std::string focus_url_script() { return "window.__focusUrl && window.__focusUrl();"; }

std::string show_find_script(bool show) {
  return "window.__showFind && window.__showFind(" + std::string(flag(show)) + ");";
}

}  // namespace velmoran::pages
