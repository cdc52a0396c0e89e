#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "shell/events/event_poster.hpp"
#include "shell/events/tab_id.hpp"
#include "velmoran/vyr/client.hpp"

// The VYR site flows. Each operation runs on the UI thread, copies what it needs, starts one
// detached worker and returns at once; the worker reports by posting exactly one event
// (ShowVyrPage, LoadVyrApp or OpenWebPage) and touches nothing else.
namespace velmoran::flows {

// A tab's `vyr_site` field as the operations see it: null when no tab has the id.
using VyrSiteField = std::optional<std::string>;

// Shows the VYR site `site_target` (the text after "vyr://", trailing "/" removed) in `tab`.
// Sets `*tab_vyr_site` to the target at once, so the tab already counts as a VYR tab.
void open_vyr_site(const vyr::VyrClient& client, const shell::EventPoster& poster,
                   std::string_view site_target, shell::TabId tab, VyrSiteField* tab_vyr_site);

// A bare host was typed: tries VYR for 1.5 s, else falls back to "https://" + host with a
// toast. The tab is not touched.
void probe_host(const vyr::VyrClient& client, const shell::EventPoster& poster,
                std::string_view host, shell::TabId tab);

// A VYR page sent "ask:" + `text`. Starts a question only when the tab shows a VYR site
// (`tab_vyr_site` not null and holding a value); the question is `text` trimmed.
void ask_site(const vyr::VyrClient& client, const shell::EventPoster& poster, shell::TabId tab,
              const VyrSiteField* tab_vyr_site, std::string_view text);

// "No VYR site at " + host + " — opened https://" + host + " for you".
std::string fallback_toast(std::string_view host);

// Completes a site's web-app address against `base` ("https://" + host, no port): absolute
// http(s) addresses stay, relative ones join with exactly one "/".
std::string complete_app_url(std::string_view base, std::string_view app_url);

}  // namespace velmoran::flows
