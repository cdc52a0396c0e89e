/*
 * Builds the standalone "about:version" document from build facts and the changelog text. The
 * changelog is parsed once into releases. The first release fills the "What's new" section, and
 * all releases, the first included, fill the full changelog. The page uses only the theme and
 * version style sheets and carries no script.
 */
#include "velmoran/pages/version_page.hpp"

#include "velmoran/embedded/changelog_md.hpp"
#include "velmoran/encoders.hpp"
#include "velmoran/pages/frame.hpp"

namespace velmoran::pages {
namespace {

std::string whats_new(const std::vector<Release>& releases) {
  // With no releases the whole section, heading included, is left out.
  if (releases.empty()) return {};
  // The first release in file order is treated as the newest.
  const Release& newest = releases.front();
  return "<h2 class=\"section\">What's new in " + escape_html(newest.version) +
         "</h2><div class=\"release latest\">" + render_release_lines(newest.lines) + "</div>";
}

std::string release_blocks(const std::vector<Release>& releases) {
  std::string out;
  for (const auto& release : releases) {
    out += "<div class=\"release\"><div class=\"rel-head\"><span class=\"rel-ver\">" +
           escape_html(release.version) + "</span><span class=\"rel-date\">" +
           escape_html(release.date) + "</span></div>" + render_release_lines(release.lines) +
           "</div>";
  }
  return out;
}

}  // namespace

std::string_view embedded_changelog() { return assets::changelog_md; }

std::string version_page_html(const BuildInfo& info, std::string_view changelog) {
  const auto releases = parse_changelog(changelog);
  std::string page;
  page += "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\">\n";
  page += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><style>";
  // This page does not go through `internal_page_html`, so `send` and `openUrl` are not defined
  // here.
  page += page_theme_css();
  page += version_page_css();
  page += "</style></head>\n<body><div class=\"wrap\">\n";
  page += "  <div class=\"brand\">Velmoran · VYR Browser</div>\n";
  page += "  <h1>Velmoran</h1>\n";
  page += "  <div class=\"ver\">Version " + escape_html(info.version) + "</div>\n";
  page += "  <div class=\"chips\">\n";
  page += "    <span class=\"achip\">Release <b>" + escape_html(info.release_tag) + "</b></span>\n";
  page += "    <span class=\"achip\">Built <b>" + escape_html(info.build_date) + "</b></span>\n";
  page += "    <span class=\"achip\">Engine <b>" + escape_html(info.engine) + "</b></span>\n";
  page += "  </div>\n";
  page += "  " + whats_new(releases) + "\n";
  page += "  <h2 class=\"section\">Full changelog</h2>\n";
  page += "  " + release_blocks(releases) + "\n";
  page += "</div></body></html>";
  return page;
}

std::string version_page_html() {
  return version_page_html(shipped_build_info(), embedded_changelog());
}

}  // namespace velmoran::pages
