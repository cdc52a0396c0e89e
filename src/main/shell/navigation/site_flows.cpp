#include "shell/navigation/site_flows.hpp"

#include "shell/tabs/tab_lookup.hpp"
#include "velmoran/flows/site_flows.hpp"

namespace velmoran::shell {

void open_vyr_site(ShellContext& context, std::string_view site_target, TabId tab) {
  Tab* found = find_tab(context.state, tab);
  flows::open_vyr_site(context.vyr_client, context.poster, site_target, tab,
                       found != nullptr ? &found->vyr_site : nullptr);
}

void probe_host(ShellContext& context, std::string_view host, TabId tab) {
  flows::probe_host(context.vyr_client, context.poster, host, tab);
}

void ask_site(ShellContext& context, TabId tab, std::string_view question) {
  const Tab* found = find_tab(context.state, tab);
  flows::ask_site(context.vyr_client, context.poster, tab,
                  found != nullptr ? &found->vyr_site : nullptr, question);
}

}  // namespace velmoran::shell
