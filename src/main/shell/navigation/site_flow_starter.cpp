/*
 * Adapts the SiteFlowStarter interface to the velmoran-flows worker functions: network_site_flows
 * wraps a VyrClient and an EventPoster in a private subclass that forwards each request, together
 * with its own client and poster, to the matching flow.
 */
#include "shell/navigation/site_flow_starter.hpp"

#include <optional>
#include <utility>

#include "velmoran/flows/site_flows.hpp"

namespace velmoran::shell {

namespace {

class NetworkSiteFlows : public SiteFlowStarter {
 public:
  NetworkSiteFlows(vyr::VyrClient client, EventPoster poster)
      : client_(std::move(client)), poster_(std::move(poster)) {}

  void open_site(const std::string& site_target, TabId tab) override {
    flows::open_vyr_site(client_, poster_, site_target, tab, nullptr);
  }
  void probe(const std::string& host, TabId tab) override {
    flows::probe_host(client_, poster_, host, tab);
  }
  void ask(const std::string& site_target, TabId tab, std::string_view question) override {
    // The ask flow takes a pointer to a VyrSiteField, so the target is first turned into a local
    // one that lives for the duration of the call.
    const flows::VyrSiteField site = site_target;
    flows::ask_site(client_, poster_, tab, &site, question);
  }

 private:
  vyr::VyrClient client_;
  EventPoster poster_;
};

}  // namespace

std::unique_ptr<SiteFlowStarter> network_site_flows(vyr::VyrClient client, EventPoster poster) {
  return std::make_unique<NetworkSiteFlows>(std::move(client), std::move(poster));
}

}  // namespace velmoran::shell
