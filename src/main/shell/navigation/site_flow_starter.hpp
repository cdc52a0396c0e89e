#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "shell/events/event_poster.hpp"
#include "shell/events/tab_id.hpp"
#include "velmoran/vyr/client.hpp"

namespace velmoran::shell {

// Starts the VYR worker flows. Each call returns at once; the worker answers later with one
// posted event. The program uses the network flows; tests record the requests instead.
class SiteFlowStarter {
 public:
  virtual ~SiteFlowStarter() = default;
  virtual void open_site(const std::string& site_target, TabId tab) = 0;
  virtual void probe(const std::string& host, TabId tab) = 0;
  // `site_target` is the asking tab's VYR site.
  virtual void ask(const std::string& site_target, TabId tab, std::string_view question) = 0;
};

// The flows of velmoran-flows, with this client and poster.
std::unique_ptr<SiteFlowStarter> network_site_flows(vyr::VyrClient client, EventPoster poster);

}  // namespace velmoran::shell
