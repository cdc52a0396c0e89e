#pragma once
#include <string>
#include <string_view>

#include "shell/tabs/tab.hpp"

// Pages the shell composes (internal and VYR pages) are written over the view's document.
// The engine keeps the window object through such a write, so a web page's timers,
// globals and listeners would live on inside the written page and could post the
// messages only internal pages may send. A web document is therefore first replaced by a
// blank one, and the page is written once that has loaded.
namespace velmoran::shell {

// Writes `page` into the tab's view now, or, while the view holds a web document, loads
// "about:blank" and keeps the page until that has loaded. The newest page wins.
void write_page_in_place(Tab& tab, std::string_view page);

// The view holds the page the shell wrote last: no web document and no page waiting.
bool shows_written_page(const Tab& tab);

// The view reported a main-frame navigation to `url`; a web address drops a waiting page.
void note_view_navigation(Tab& tab, std::string_view url);

// The view finished loading `url`: a waiting page goes into the blank document.
void write_waiting_page(Tab& tab, std::string_view url);

}  // namespace velmoran::shell
