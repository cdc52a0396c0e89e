#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace velmoran::pages {

// What the version page tells about this build. Shown HTML-escaped.
struct BuildInfo {
  std::string version;      // "0.7.6"
  std::string release_tag;  // git describe of the built commit
  std::string build_date;   // YYYY-MM-DD
  std::string engine;       // the web engine we ship, e.g. "Qt WebEngine 6.4"
};

// The values compiled into this program.
BuildInfo shipped_build_info();
// The CHANGELOG.md compiled into this program.
std::string_view embedded_changelog();

// One "## [version] - date" section of the changelog.
struct Release {
  std::string version;
  std::string date;
  std::vector<std::string> lines;  // following lines, unchanged
};

std::vector<Release> parse_changelog(std::string_view text);
// Bold ("**") then code ("`") spans of escaped text; an unpaired last marker stays literal.
std::string render_inline(std::string_view text);
// Headings, bullets and paragraphs of one release.
std::string render_release_lines(const std::vector<std::string>& lines);

std::string_view version_page_css();

// The whole "about:version" document (it has its own frame and no script).
std::string version_page_html(const BuildInfo& info, std::string_view changelog);
// The same for this build and its embedded changelog.
std::string version_page_html();

}  // namespace velmoran::pages
