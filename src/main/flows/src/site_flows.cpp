#include "velmoran/flows/site_flows.hpp"

#include <utility>

#include "velmoran/flows/spawn.hpp"
#include "velmoran/flows/workers.hpp"
#include "velmoran/pages/app_url.hpp"
#include "velmoran/unicode_text.hpp"

namespace velmoran::flows {

void open_vyr_site(const vyr::VyrClient& client, const shell::EventPoster& poster,
                   std::string_view site_target, shell::TabId tab, VyrSiteField* tab_vyr_site) {
  std::string target(site_target);
  // A null field means no tab has the id; the site is still loaded and its page posted for that
  // id.
  if (tab_vyr_site != nullptr) {
    *tab_vyr_site = target;
  }
  std::string address = "vyr://" + target;
  spawn_detached(
      [client, poster, target = std::move(target), address = std::move(address), tab]() mutable {
        open_site_worker(std::move(client), std::move(poster), std::move(target),
                         std::move(address), tab);
      });
}

void probe_host(const vyr::VyrClient& client, const shell::EventPoster& poster,
                std::string_view host, shell::TabId tab) {
  spawn_detached([client, poster, host = std::string(host), tab]() mutable {
    probe_worker(std::move(client), std::move(poster), std::move(host), tab);
  });
}

void ask_site(const vyr::VyrClient& client, const shell::EventPoster& poster, shell::TabId tab,
              const VyrSiteField* tab_vyr_site, std::string_view text) {
  // Without a VYR site in the tab, no worker starts and no event is posted.
  if (tab_vyr_site == nullptr || !tab_vyr_site->has_value()) {
    return;
  }
  std::string target = **tab_vyr_site;
  std::string address = "vyr://" + target;
  // The question is trimmed here, so the worker and the pages all see the same text.
  spawn_detached([client, poster, target = std::move(target),
                  question = std::string(trim_unicode_whitespace(text)),
                  address = std::move(address), tab]() mutable {
    ask_worker(std::move(client), std::move(poster), std::move(target), std::move(question),
               std::move(address), tab);
  });
}

std::string fallback_toast(std::string_view host) {
  std::string web_address = "https://" + std::string(host);
  return "No VYR site at " + std::string(host) + " \u2014 opened " + web_address + " for you";
}

std::string complete_app_url(std::string_view base, std::string_view app_url) {
  return pages::complete_app_url(base, app_url);
}

}  // namespace velmoran::flows
