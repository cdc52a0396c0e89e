#pragma once
#include <string_view>

#include "shell/tabs/tab.hpp"

// The engine reports a link to a file as a main-frame navigation before it knows the answer
// is a download; the page stays on screen. These keep the tab's bookkeeping in step with
// what it really shows.
namespace velmoran::shell {

// Called before a reported navigation changes the tab.
void remember_shown_page(Tab& tab);

// The navigation finished loading: it was a page after all.
void forget_shown_page(Tab& tab);

// A download of `url` started in this tab. When it is the navigation still pending, the
// tab goes back to the page it showed before; returns whether it did.
bool restore_page_before_download(Tab& tab, std::string_view url);

}  // namespace velmoran::shell
