/*
 * Drives find-in-page. The find bar's open state and query live in ShellState, and each search
 * runs as a script evaluated in the active tab's view. Opening or closing the bar changes the
 * toolbar's height, so both paths relayout. find_next and find_previous reuse the query stored by
 * the last find_text.
 */
#include "shell/find/find_bar.hpp"

#include <string>

#include "shell/layout/layout.hpp"
#include "shell/shell_context.hpp"
#include "shell/tabs/tab_lookup.hpp"
#include "shell/toolbar/bridge.hpp"
#include "velmoran/pages/find_toast.hpp"
#include "velmoran/pages/toolbar.hpp"

namespace velmoran::shell {
namespace {

void eval_in_active_tab(ShellContext& context, const std::string& script) {
  // Does nothing when there is no active tab or its view does not exist yet.
  if (Tab* tab = active_tab(context.state); tab != nullptr && tab->view) {
    tab->view->eval(script);
  }
}

}  // namespace

void show_find_bar(ShellContext& context) {
  context.state.find_bar_open = true;
  relayout(context);
  if (context.toolbar_view) {
    context.toolbar_view->focus();
  }
  eval_in_toolbar(context, pages::show_find_script(true));
}

void close_find_bar(ShellContext& context) {
  context.state.find_bar_open = false;
  context.state.find_query.clear();
  eval_in_toolbar(context, pages::show_find_script(false));
  eval_in_active_tab(context, pages::clear_selection_script());
  relayout(context);
}

void find_text(ShellContext& context, const events::FindText& event) {
  context.state.find_query = event.text;
  eval_in_active_tab(context, pages::find_new_search_script(context.state.find_query));
}

void find_next(ShellContext& context) {
  // An empty query, as left by close_find_bar, makes next and previous do nothing.
  if (!context.state.find_query.empty()) {
    eval_in_active_tab(context, pages::find_next_script(context.state.find_query));
  }
}

void find_previous(ShellContext& context) {
  if (!context.state.find_query.empty()) {
    eval_in_active_tab(context, pages::find_previous_script(context.state.find_query));
  }
}

}  // namespace velmoran::shell
