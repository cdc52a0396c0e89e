/*
 * Fills a `BuildInfo` from the build settings constants, with the engine name from the
 * `VELMORAN_ENGINE_NAME` macro.
 */
#include "velmoran/build_settings.hpp"
#include "velmoran/pages/version_page.hpp"

namespace velmoran::pages {

BuildInfo shipped_build_info() {
  return BuildInfo{std::string(build::version), std::string(build::release_tag),
                   std::string(build::build_date), VELMORAN_ENGINE_NAME};
}

}  // namespace velmoran::pages
