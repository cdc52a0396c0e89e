#pragma once
#include "platform/view.hpp"
#include "shell/shell_context.hpp"
#include "shell/shell_state.hpp"

// Where the window's stacked views sit: the toolbar on top, the console at the bottom while
// it is open, and the active tab's content view filling the band between them.
namespace velmoran::shell {

inline constexpr double toolbar_height = 84;
inline constexpr double toolbar_height_with_find_bar = 128;
inline constexpr double console_height = 240;

double toolbar_bounds_height(const ShellState& state);

// The band for content views; its height never goes below 0.
platform::Rect content_area(const ShellState& state);

// Places the toolbar, the console and the active content view from the current state.
// Views that do not exist yet are skipped.
void relayout(ShellContext& context);

}  // namespace velmoran::shell
