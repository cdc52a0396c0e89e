#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace velmoran::pages {

// The toolbar view's constant page: tab strip, navigation bar and find bar.
std::string toolbar_page_html();

// One tab as the tab strip draws it.
struct TabObject {
  std::uint32_t id = 0;
  std::string title;  // the page label of the tab's address
  std::string icon;   // its site icon address, possibly empty
};

// {"id":1,"title":"...","icon":"..."}
std::string tab_object_json(const TabObject& tab);

// "window.__setTabs && window.__setTabs([...], ACTIVE);"
std::string set_tabs_script(std::span<const TabObject> tabs, std::uint32_t active_tab);
// "window.__setNav && window.__setNav(BACK, FORWARD);"
std::string set_nav_script(bool can_go_back, bool can_go_forward);
// "window.__setUrl && window.__setUrl("ADDRESS");"
std::string set_url_script(std::string_view address);
// "window.__setStar && window.__setStar(FLAG);"
std::string set_star_script(bool on);
// "window.__setAccount && window.__setAccount(FLAG, "LABEL");"
std::string set_account_script(bool signed_in, std::string_view label);
// "window.__focusUrl && window.__focusUrl();"
std::string focus_url_script();
// "window.__showFind && window.__showFind(FLAG);"
std::string show_find_script(bool show);

}  // namespace velmoran::pages
