#pragma once
#include "shell/events/shell_event.hpp"
#include "shell/shell_context.hpp"

// Applying what the VYR flows send back. Results for a tab closed meanwhile are dropped;
// two results for one tab are applied in arrival order, so the later one wins.
namespace velmoran::shell {

// Writes a composed page into its tab, records the visit and updates address and history.
void show_vyr_page(ShellContext& context, const events::ShowVyrPage& event);

// Loads a VYR site's web app in its tab while the tab counts as showing the site.
void load_vyr_app(ShellContext& context, const events::LoadVyrApp& event);

// Loads a web address in a given tab and remembers the toast to show once it has loaded.
void open_web_page(ShellContext& context, const events::OpenWebPage& event);

}  // namespace velmoran::shell
