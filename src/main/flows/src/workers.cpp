/*
 * The worker bodies the site flows run on detached threads. Each makes its blocking VYR calls and
 * turns the outcome into a single posted event. A resolve or discovery failure becomes a page or a
 * web fallback rather than an error. App addresses are completed against an https base before
 * LoadVyrApp is posted.
 */
#include "velmoran/flows/workers.hpp"

#include <optional>
#include <utility>

#include "velmoran/flows/site_flows.hpp"
#include "velmoran/pages/vyr_pages.hpp"

namespace velmoran::flows {

namespace events = shell::events;

void open_site_worker(vyr::VyrClient client, shell::EventPoster poster, std::string site_target,
                      std::string address, shell::TabId tab) {
  auto resolved = client.resolve(site_target);
  if (!resolved) {
    poster.post(events::ShowVyrPage{
        tab, std::move(address), pages::not_a_site_page(site_target, resolved.error().message())});
    return;
  }
  if (resolved->metadata.app) {
    poster.post(events::LoadVyrApp{
        tab, complete_app_url(resolved->base_url, resolved->metadata.app->url), site_target});
    return;
  }
  poster.post(
      events::ShowVyrPage{tab, std::move(address),
                          pages::site_page(resolved->metadata, site_target, resolved->listing,
                                           client.registry().operator_domain)});
}

void probe_worker(vyr::VyrClient client, shell::EventPoster poster, std::string host,
                  shell::TabId tab) {
  // The short probe timeout bounds how long a typed host waits before the web fallback.
  auto metadata = client.discover(host, vyr::probe_timeout);
  if (!metadata) {
    std::string web_address = "https://" + host;
    poster.post(events::OpenWebPage{tab, std::move(web_address), fallback_toast(host)});
    return;
  }
  if (metadata->app) {
    // A probed host has no resolved base URL, so the base is built from the host.
    poster.post(
        events::LoadVyrApp{tab, complete_app_url("https://" + host, metadata->app->url), host});
    return;
  }
  // A probed host never came from the registry, so its page shows no badges.
  std::string page = pages::site_page(*metadata, host, std::nullopt, {});
  poster.post(events::ShowVyrPage{tab, "vyr://" + host, std::move(page)});
}

void ask_worker(vyr::VyrClient client, shell::EventPoster poster, std::string site_target,
                std::string question, std::string address, shell::TabId tab) {
  std::optional<vyr::VyrMetadata> metadata;
  // A failed discovery only leaves `metadata` empty; the query still runs and the pages render
  // without it.
  if (auto discovered = client.discover(site_target, vyr::request_timeout)) {
    metadata = std::move(*discovered);
  }
  const vyr::VyrQuery query{.input = question};
  auto response = client.query(site_target, query);
  // A failed query gives the error page with "Error: " before the client's message.
  std::string page = response ? pages::answer_page(metadata, *response, question, site_target)
                              : pages::question_error_page(metadata, site_target, question,
                                                           "Error: " + response.error().message());
  poster.post(events::ShowVyrPage{tab, std::move(address), std::move(page)});
}

}  // namespace velmoran::flows
