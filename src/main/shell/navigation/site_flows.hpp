#pragma once
#include <string_view>

#include "shell/events/tab_id.hpp"
#include "shell/shell_context.hpp"

// The shell's side of the VYR worker flows: each hands copies of what a worker needs to
// velmoran-flows and returns at once; the worker answers later with one posted event.
namespace velmoran::shell {

// Shows the VYR site `site_target` in `tab` (marking the tab as showing it at once).
void open_vyr_site(ShellContext& context, std::string_view site_target, TabId tab);

// A bare host was typed: VYR if it answers in time, else its https page with a toast.
void probe_host(ShellContext& context, std::string_view host, TabId tab);

// A question from the page in `tab`; ignored unless the tab shows a VYR site.
void ask_site(ShellContext& context, TabId tab, std::string_view question);

}  // namespace velmoran::shell
