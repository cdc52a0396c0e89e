#pragma once
#include <string>

#include "shell/events/tab_id.hpp"
#include "shell/shell_context.hpp"

// What a content view reports besides page messages. All run on the UI thread; a callback
// for a tab closed meanwhile skips the steps that change the tab and does the rest.
namespace velmoran::shell {

// A top-level navigation is starting: the tab now shows a web page at `url`.
void on_navigation_starting(ShellContext& context, TabId tab, const std::string& url);

// The main frame finished loading: records web visits, writes a page waiting for the blank
// document and shows the tab's pending toast.
void on_load_finished(ShellContext& context, TabId tab, const std::string& url);

// A page asked for a new window: the address opens in a new tab instead.
void on_new_window(ShellContext& context, const std::string& url);

// A download started; when it is the tab's pending navigation, the tab goes back to the page
// it still shows.
void on_download_started(ShellContext& context, TabId tab, const std::string& url,
                         const std::string& path);
void on_download_finished(ShellContext& context, const std::string& url, const std::string& path,
                          bool ok);

}  // namespace velmoran::shell
