/*
 * Turns a relative app address into an absolute one against a base.
 */
#include "velmoran/pages/app_url.hpp"

namespace velmoran::pages {

std::string complete_app_url(std::string_view base, std::string_view app_url) {
  if (app_url.starts_with("http://") || app_url.starts_with("https://")) {
    return std::string(app_url);
  }
  while (base.ends_with('/')) base.remove_suffix(1);
  std::string url(base);
  if (!app_url.starts_with('/')) url += '/';
  url += app_url;
  return url;
}

}  // namespace velmoran::pages
