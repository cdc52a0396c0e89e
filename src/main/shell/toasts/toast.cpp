/*
 * Shows a toast by evaluating the script built from the text in a view. The context form targets
 * the active tab and does nothing when no tab is active or that tab has no view.
 */
#include "shell/toasts/toast.hpp"

#include "shell/shell_context.hpp"
#include "shell/tabs/tab_lookup.hpp"
#include "velmoran/pages/find_toast.hpp"

namespace velmoran::shell {

void show_toast(platform::View& view, const std::string& text) {
  view.eval(pages::toast_script(text));
}

void show_toast(ShellContext& context, const std::string& text) {
  if (Tab* tab = active_tab(context.state); tab != nullptr && tab->view) {
    show_toast(*tab->view, text);
  }
}

}  // namespace velmoran::shell
