#pragma once
#include <string>
#include <string_view>

namespace velmoran::pages {

// Scripts the shell evaluates in the active tab for find in page. Each search is
// case-insensitive, wraps around and swallows any exception of the page.
std::string find_new_search_script(std::string_view query);
std::string find_next_script(std::string_view query);
std::string find_previous_script(std::string_view query);
// Removes the page's selection when the find bar closes.
std::string clear_selection_script();

// A transient message box over the top centre of the page; the text is set as plain text.
std::string toast_script(std::string_view text);

}  // namespace velmoran::pages
