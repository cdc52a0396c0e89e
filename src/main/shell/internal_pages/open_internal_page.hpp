#pragma once
#include <string>
#include <string_view>

#include "shell/shell_context.hpp"

// The browser's own "about:" pages, built afresh from current data at every opening.
namespace velmoran::shell {

// The whole page for an "about:" address; addresses without a page of their own get the
// version page. A failed Store query shows as an empty list.
std::string build_internal_page(ShellContext& context, std::string_view url);

// OpenInternalPage: writes the page into the active tab, which then counts as showing
// `url` (no VYR site, an Internal history entry), and updates the toolbar.
void open_internal_page(ShellContext& context, const std::string& url);

}  // namespace velmoran::shell
