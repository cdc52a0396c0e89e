/*
 * Turns address-field text into a Destination and acts on it for the active tab.
 * classify_address_text applies its rules in a fixed order, and the first match wins. navigate
 * then posts an internal-page event, opens a VYR site, loads a web or search address, or probes a
 * host. Empty text does nothing.
 */
#include "shell/navigation/navigate.hpp"

#include <array>
#include <type_traits>

#include "shell/navigation/site_flows.hpp"
#include "shell/navigation/web_search.hpp"
#include "shell/tabs/page_label.hpp"
#include "shell/tabs/tab_lookup.hpp"
#include "velmoran/unicode_text.hpp"

namespace velmoran::shell {

namespace {

constexpr std::array<std::string_view, 5> internal_addresses = {
    "about:version", "about:history", "about:account", "about:bookmarks", "about:downloads"};

}  // namespace

Destination classify_address_text(std::string_view text, std::string_view search_endpoint) {
  const std::string_view t = trim_unicode_whitespace(text);
  if (t.empty()) {
    return destinations::Nothing{};
  }
  // Only these exact addresses count as internal; any other about: text, such as about:blank,
  // falls through and, having no space or dot, becomes a search.
  for (std::string_view internal : internal_addresses) {
    if (t == internal) {
      return destinations::InternalPage{std::string(t)};
    }
  }
  if (t == "about:velmoran") {
    return destinations::InternalPage{"about:version"};
  }
  if (t.starts_with("vyr://")) {
    return destinations::VyrSite{site_target(t)};
  }
  if (t.starts_with("http://") || t.starts_with("https://")) {
    return destinations::WebAddress{std::string(t)};
  }
  // Space is checked before dot, so "go to site.example" becomes a search while "site.example" is
  // probed as a host.
  if (t.find(' ') != std::string_view::npos) {
    return destinations::Search{web_search_address(search_endpoint, t)};
  }
  if (t.find('.') != std::string_view::npos) {
    return destinations::ProbeHost{std::string(t)};
  }
  return destinations::Search{web_search_address(search_endpoint, t)};
}

void load_in_tab(ShellContext& context, TabId tab, const std::string& url) {
  if (Tab* found = find_tab(context.state, tab)) {
    found->view->load_url(url);
  }
}

void navigate(ShellContext& context, std::string_view text) {
  // The active tab is read before visiting, so every branch targets the tab that was active when
  // the text arrived.
  const TabId tab = context.state.active_tab;
  std::visit(
      [&](const auto& destination) {
        using Kind = std::decay_t<decltype(destination)>;
        if constexpr (std::is_same_v<Kind, destinations::InternalPage>) {
          context.poster.post(events::OpenInternalPage{destination.url});
        } else if constexpr (std::is_same_v<Kind, destinations::VyrSite>) {
          open_vyr_site(context, destination.site_target, tab);
        } else if constexpr (std::is_same_v<Kind, destinations::WebAddress> ||
                             std::is_same_v<Kind, destinations::Search>) {
          load_in_tab(context, tab, destination.url);
        } else if constexpr (std::is_same_v<Kind, destinations::ProbeHost>) {
          probe_host(context, destination.host, tab);
        }
      },
      classify_address_text(text, context.settings.search_endpoint));
}

}  // namespace velmoran::shell
