#pragma once
#include <string>

#include "shell/events/event_poster.hpp"
#include "shell/events/tab_id.hpp"
#include "velmoran/vyr/client.hpp"

// The bodies of the three flow workers. Each blocks on the network, then posts exactly one
// event. They own every argument, so they can run on any thread; the site flows run them on
// detached threads.
namespace velmoran::flows {

// resolve, then LoadVyrApp for a site with a web app, else ShowVyrPage with the site page
// or the "Not a VYR site" page.
void open_site_worker(vyr::VyrClient client, shell::EventPoster poster, std::string site_target,
                      std::string address, shell::TabId tab);

// discover with 1.5 s; any failure posts OpenWebPage with the fallback toast.
void probe_worker(vyr::VyrClient client, shell::EventPoster poster, std::string host,
                  shell::TabId tab);

// discover (failure tolerated) and query, then ShowVyrPage with the answer or the question
// error page.
void ask_worker(vyr::VyrClient client, shell::EventPoster poster, std::string site_target,
                std::string question, std::string address, shell::TabId tab);

}  // namespace velmoran::flows
