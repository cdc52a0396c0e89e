#include "shell/navigation/site_flows.hpp"

#include <string>

#include "shell/tabs/tab_lookup.hpp"
#include "velmoran/unicode_text.hpp"

namespace velmoran::shell {

void open_vyr_site(ShellContext& context, std::string_view site_target, TabId tab) {
  // The tab counts as showing the site at once, so Reload and "ask:" already refer to it.
  if (Tab* found = find_tab(context.state, tab)) {
    found->vyr_site = std::string(site_target);
  }
  context.site_flows->open_site(std::string(site_target), tab);
}

void probe_host(ShellContext& context, std::string_view host, TabId tab) {
  context.site_flows->probe(std::string(host), tab);
}

void ask_site(ShellContext& context, TabId tab, std::string_view question) {
  const Tab* found = find_tab(context.state, tab);
  if (found == nullptr || !found->vyr_site) {
    return;
  }
  context.site_flows->ask(*found->vyr_site, tab, trim_unicode_whitespace(question));
}

}  // namespace velmoran::shell
