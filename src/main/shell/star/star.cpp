/*
 * Decides and toggles the toolbar star by asking the Store whether an address is bookmarked. The
 * same can_be_bookmarked rule guards both the query and the toggle, so empty and "about:"
 * addresses never get a star.
 */
#include "shell/star/star.hpp"

#include "shell/tabs/page_label.hpp"
#include "shell/tabs/tab_lookup.hpp"
#include "shell/toolbar/bridge.hpp"

namespace velmoran::shell {

namespace {

bool can_be_bookmarked(std::string_view address) {
  return !address.empty() && !address.starts_with("about:");
}

bool is_bookmarked(ShellContext& context, std::string_view address) {
  return context.store.is_bookmarked(address).value_or(false);
}

}  // namespace

bool star_state_for(ShellContext& context, std::string_view address) {
  return can_be_bookmarked(address) && is_bookmarked(context, address);
}

void toggle_bookmark(ShellContext& context) {
  const Tab* tab = active_tab(context.state);
  if (tab == nullptr || !can_be_bookmarked(tab->address)) {
    return;
  }
  const std::string address = tab->address;
  // The query decides the direction: a bookmarked page is removed, and any other page is added
  // with its page_label as the title.
  const bool was_bookmarked = is_bookmarked(context, address);
  // Write failures are dropped: the star follows what the user asked for.
  if (was_bookmarked) {
    (void)context.store.remove_bookmark(address);
  } else {
    (void)context.store.add_bookmark(address, page_label(address));
  }
  set_star(context, !was_bookmarked);
}

}  // namespace velmoran::shell
