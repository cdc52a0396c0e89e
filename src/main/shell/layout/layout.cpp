/*
 * Computes view bounds from ShellState: the toolbar's height depends on the find bar, and the
 * content band gets what the toolbar and an open console leave.
 */
#include "shell/layout/layout.hpp"

#include <algorithm>

#include "shell/tabs/tab_lookup.hpp"

namespace velmoran::shell {

double toolbar_bounds_height(const ShellState& state) {
  return state.find_bar_open ? toolbar_height_with_find_bar : toolbar_height;
}

platform::Rect content_area(const ShellState& state) {
  const double top = toolbar_bounds_height(state);
  const double console = state.console_open ? console_height : 0;
  // Clamped so a small window gives 0; for example, 100 tall with the find bar (128) open yields
  // 0, not -28.
  const double height = std::max(0.0, state.window_size.height - top - console);
  return {0, top, state.window_size.width, height};
}

void relayout(ShellContext& context) {
  const ShellState& state = context.state;
  if (context.toolbar_view) {
    context.toolbar_view->set_bounds({0, 0, state.window_size.width, toolbar_bounds_height(state)});
  }
  if (context.console_view) {
    // A closed console gets zero height at the window's bottom edge instead of being hidden.
    const double height = state.console_open ? console_height : 0;
    context.console_view->set_bounds(
        {0, state.window_size.height - height, state.window_size.width, height});
  }
  if (Tab* tab = active_tab(context.state)) {
    tab->view->set_bounds(content_area(state));
  }
}

}  // namespace velmoran::shell
