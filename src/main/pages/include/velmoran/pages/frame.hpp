#pragma once
#include <string>
#include <string_view>

namespace velmoran::pages {

// The shared dark theme of internal and VYR pages.
std::string_view page_theme_css();
// Rules of internal pages, placed after the theme so they win.
std::string_view internal_page_css();

// Wraps the body of an internal page (all but the version page) into a whole document whose
// only script defines send() and openUrl().
std::string internal_page_html(std::string_view body);

// Replaces a view's document with `page` without navigating, then reinstalls the shortcut-key
// handler so keyboard shortcuts keep working inside the written page.
std::string write_in_place_script(std::string_view page);

}  // namespace velmoran::pages
