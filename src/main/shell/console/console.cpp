/*
 * Runs the console panel: toggling its visibility, feeding it log, network and result entries as
 * scripts, and taking its messages. Entries are turned into scripts by the pages module and
 * evaluated in the console view, whether the panel is shown or not. Messages from the console
 * either evaluate wrapped code in the active tab or go to the key handler.
 */
#include "shell/console/console.hpp"

#include <string>

#include "shell/layout/layout.hpp"
#include "shell/shell_context.hpp"
#include "shell/tabs/tab_lookup.hpp"
#include "shell/toolbar/key_handler.hpp"
#include "velmoran/pages/console.hpp"

namespace velmoran::shell {
namespace {

constexpr std::string_view eval_prefix = "shell-eval:";
constexpr std::string_view key_prefix = "key:";

void eval_in_console(ShellContext& context, const std::string& script) {
  // Without a console view, entries are dropped.
  if (context.console_view) {
    context.console_view->eval(script);
  }
}

}  // namespace

void toggle_console(ShellContext& context) {
  // The state is flipped even without a console view, so relayout still gives the panel its space.
  context.state.console_open = !context.state.console_open;
  if (context.console_view) {
    context.console_view->set_visible(context.state.console_open);
  }
  relayout(context);
}

void console_entry(ShellContext& context, const events::ConsoleEntry& event) {
  eval_in_console(context, pages::console_entry_script(event.kind, event.message));
}

void console_net(ShellContext& context, const events::ConsoleNet& event) {
  eval_in_console(context, pages::console_net_script(event.url));
}

void console_result(ShellContext& context, const events::ConsoleResult& event) {
  eval_in_console(context, pages::console_result_script(event.ok, event.value));
}

void handle_console_message(ShellContext& context, std::string_view message) {
  if (message.starts_with(eval_prefix)) {
    if (Tab* tab = active_tab(context.state); tab != nullptr && tab->view) {
      // The code after the prefix is wrapped by eval_wrapper, not run bare; with no active tab or
      // view it is dropped.
      tab->view->eval(pages::eval_wrapper(message.substr(eval_prefix.size())));
    }
  } else if (message.starts_with(key_prefix)) {
    handle_key(context, message.substr(key_prefix.size()));
  }
}

}  // namespace velmoran::shell
