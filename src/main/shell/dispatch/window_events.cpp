/*
 * Handles the window's resize and close events.
 */
#include "shell/dispatch/dispatch.hpp"
#include "shell/layout/layout.hpp"
#include "shell/menu/menu.hpp"

namespace velmoran::shell {

void window_resized(ShellContext& context, double width, double height) {
  // Converts physical pixels to layout units; for example, 1920x1080 at scale factor 1.5 becomes
  // 1280x720.
  context.state.window_size = {width / context.scale_factor, height / context.scale_factor};
  relayout(context);
}

void window_close_requested(ShellContext& context) {
  if (confirm_close(context)) {
    context.platform.quit(0);
  }
}

}  // namespace velmoran::shell
