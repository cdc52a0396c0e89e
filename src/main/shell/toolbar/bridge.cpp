/*
 * Pushes shell state into the toolbar page by building scripts with the pages helpers and
 * evaluating them in the toolbar view. Every entry point goes through eval_in_toolbar, which drops
 * scripts while context.toolbar_view is empty, and several also return early on that check.
 */
#include "shell/toolbar/bridge.hpp"

#include <vector>

#include "shell/star/star.hpp"
#include "shell/tabs/history.hpp"
#include "shell/tabs/page_label.hpp"
#include "velmoran/pages/toolbar.hpp"

namespace velmoran::shell {

void eval_in_toolbar(ShellContext& context, const std::string& script) {
  if (context.toolbar_view) {
    context.toolbar_view->eval(script);
  }
}

void push_tab_strip(ShellContext& context) {
  if (!context.toolbar_view) {
    return;
  }
  std::vector<pages::TabObject> strip;
  // One strip entry per open tab, in the same order as state.tabs.
  strip.reserve(context.state.tabs.size());
  for (const Tab& tab : context.state.tabs) {
    strip.push_back({tab.id, page_label(tab.address), site_icon_address(tab.address)});
  }
  // The strip is sent first, then the Back/Forward state; both are computed from the state as it
  // is at this call.
  eval_in_toolbar(context, pages::set_tabs_script(strip, context.state.active_tab));
  eval_in_toolbar(context,
                  pages::set_nav_script(can_go_back(context.state), can_go_forward(context.state)));
}

void show_address(ShellContext& context, std::string_view address) {
  if (!context.toolbar_view) {
    return;
  }
  eval_in_toolbar(context, pages::set_url_script(address));
  // The star is recomputed from the same address, so the field and the star always describe one
  // page.
  set_star(context, star_state_for(context, address));
}

void set_star(ShellContext& context, bool on) {
  eval_in_toolbar(context, pages::set_star_script(on));
}

void set_account_button(ShellContext& context, bool signed_in, std::string_view label) {
  eval_in_toolbar(context, pages::set_account_script(signed_in, label));
}

void focus_address_field(ShellContext& context) {
  if (!context.toolbar_view) {
    return;
  }
  // The view itself takes keyboard focus before the page script moves focus into the address
  // field.
  context.toolbar_view->focus();
  eval_in_toolbar(context, pages::focus_url_script());
}

}  // namespace velmoran::shell
