/*
 * Exposes the compiled-in style sheets, console page and instrumentation script through the
 * accessors declared by the console, frame and version-page headers. Each accessor returns its
 * embedded text unchanged as a view.
 */
#include "velmoran/embedded/console_html.hpp"
#include "velmoran/embedded/instrumentation_js.hpp"
#include "velmoran/embedded/internal_css.hpp"
#include "velmoran/embedded/theme_css.hpp"
#include "velmoran/embedded/version_css.hpp"
#include "velmoran/pages/console.hpp"
#include "velmoran/pages/frame.hpp"
#include "velmoran/pages/version_page.hpp"

namespace velmoran::pages {

std::string_view page_theme_css() { return assets::theme_css; }
std::string_view internal_page_css() { return assets::internal_css; }
std::string_view version_page_css() { return assets::version_css; }
std::string_view console_page_html() { return assets::console_html; }
std::string_view instrumentation_script() { return assets::instrumentation_js; }

}  // namespace velmoran::pages
