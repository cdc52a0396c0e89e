#pragma once
#include <string>
#include <string_view>
#include <variant>

#include "shell/shell_context.hpp"

// What the address field's text means and where it goes.
namespace velmoran::shell {

namespace destinations {
struct Nothing {};
struct InternalPage {
  std::string url;
};
struct VyrSite {
  std::string site_target;
};
struct WebAddress {
  std::string url;
};
struct Search {
  std::string url;  // the search address
};
struct ProbeHost {
  std::string host;
};
}  // namespace destinations

using Destination =
    std::variant<destinations::Nothing, destinations::InternalPage, destinations::VyrSite,
                 destinations::WebAddress, destinations::Search, destinations::ProbeHost>;

// The policy for text typed in the address field, with surrounding white space ignored.
// Prefixes are case-sensitive: "HTTPS://host.example" is probed as a host.
Destination classify_address_text(std::string_view text, std::string_view search_endpoint);

// "nav:" from the toolbar: applies the policy to the active tab.
void navigate(ShellContext& context, std::string_view text);

// Loads `url` as a web address in the tab's view; nothing when the tab is gone.
void load_in_tab(ShellContext& context, TabId tab, const std::string& url);

}  // namespace velmoran::shell
