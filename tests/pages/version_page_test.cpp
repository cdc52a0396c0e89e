/*
 * Checks the version page. parse_changelog splits changelog text into releases at their "## ["
 * headings, and render_inline and render_release_lines turn each release's lines into HTML.
 * version_page_html combines build information with those releases. When releases exist, the
 * newest one is shown first under a What's new heading and again in the full changelog. The last
 * test ties the shipped changelog to the shipped build version.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "velmoran/pages/frame.hpp"
#include "velmoran/pages/version_page.hpp"

namespace velmoran::pages {
namespace {

using Lines = std::vector<std::string>;

TEST(ParseChangelog, ReleaseLinesVersionsAndDates) {
  // Lines before the first release heading are ignored, and a heading needs "## [" at the very
  // start of its line. The version runs to the closing bracket, or to the end of the line when
  // there is none, and the date is what follows once dashes and spaces are trimmed.
  const auto releases = parse_changelog(
      "# Title\n### Hidden\nintro\n## [1.2.0] - 2026-01-02\n### Added\n- a\n\n## [ 1.1 ]\n"
      "## [1.0]--2025-01-01 \n## [0.9 no bracket\n## [0.8]   -  x\n  ## [not a release]\n");
  ASSERT_EQ(releases.size(), 5u);
  EXPECT_EQ(releases[0].version, "1.2.0");
  EXPECT_EQ(releases[0].date, "2026-01-02");
  // The blank line before the next heading is kept as an empty entry.
  EXPECT_EQ(releases[0].lines, (Lines{"### Added", "- a", ""}));
  EXPECT_EQ(releases[1].version, "1.1");
  EXPECT_EQ(releases[1].date, "");
  // A heading followed directly by another heading gets no lines.
  EXPECT_TRUE(releases[1].lines.empty());
  EXPECT_EQ(releases[2].date, "2025-01-01");
  EXPECT_EQ(releases[3].version, "0.9 no bracket");
  EXPECT_EQ(releases[3].date, "");
  EXPECT_EQ(releases[4].date, "x");
  // The trailing line feed leaves one empty line; the indented heading is an ordinary line.
  EXPECT_EQ(releases[4].lines, (Lines{"  ## [not a release]", ""}));
  // Text with only level-one and level-three headings yields no releases.
  EXPECT_TRUE(parse_changelog("no releases\n### Added\n").empty());
}

TEST(RenderInline, BoldThenCodeWithUnpairedMarkersLiteral) {
  struct Case {
    const char* input;
    const char* expected;
  } const cases[] = {
      {"a **b** c", "a <strong>b</strong> c"}, {"a **b", "a **b"},
      {"**a** **b", "<strong>a</strong> **b"}, {"`x` `y` `", "<code>x</code> <code>y</code> `"},
      {"`a` b `c", "<code>a</code> b `c"},     {"`**x**`", "<code><strong>x</strong></code>"},
      {"<b> & **", "&lt;b&gt; &amp; **"},      {"***", "***"},
      {"****", "<strong></strong>"},
  };
  for (const auto& c : cases) EXPECT_EQ(render_inline(c.input), c.expected) << c.input;
}

TEST(RenderReleaseLines, HeadingsBulletsAndParagraphs) {
  // Bullets form one list across a blank line, and a non-bullet line closes the list as a
  // paragraph with leading spaces trimmed. A heading or bullet marker with no text is shown as a
  // trimmed paragraph.
  EXPECT_EQ(render_release_lines({"### Added", "- one", "", "- two", "  continued", "### Fixed",
                                  "- x", "### ", "-", "- "}),
            "<h4 class=\"cat\">Added</h4><ul><li>one</li><li>two</li></ul><p>continued</p>"
            "<h4 class=\"cat\">Fixed</h4><ul><li>x</li></ul><p>###</p><p>-</p><p>-</p>");
  EXPECT_EQ(render_release_lines({"- a", "### B"}), "<ul><li>a</li></ul><h4 class=\"cat\">B</h4>");
  EXPECT_EQ(render_release_lines({}), "");
}

// head() shows these fields in order as version, release, build and engine; the release text
// carries an angle bracket to show that it is escaped.
const BuildInfo info{"0.7.6", "v0.7.6-3-gabc<", "2026-12-15", "Qt WebEngine 6.4"};

std::string head() {
  return "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\">\n<meta "
         "name=\"viewport\" content=\"width=device-width, initial-scale=1\"><style>" +
         std::string(page_theme_css()) + std::string(version_page_css()) +
         "</style></head>\n<body><div class=\"wrap\">\n  <div class=\"brand\">Velmoran "
         "\xC2\xB7 VYR Browser</div>\n  <h1>Velmoran</h1>\n  <div class=\"ver\">Version "
         "0.7.6</div>\n  <div class=\"chips\">\n    <span class=\"achip\">Release "
         "<b>v0.7.6-3-gabc&lt;</b></span>\n    <span class=\"achip\">Built "
         "<b>2026-12-15</b></span>\n    <span class=\"achip\">Engine <b>Qt WebEngine "
         "6.4</b></span>\n  </div>\n  ";
}

TEST(VersionPage, WithoutReleases) {
  // Without releases, the What's new section is absent and the full changelog section is empty.
  EXPECT_EQ(version_page_html(info, "# Changelog\n- nothing yet\n"),
            head() + "\n  <h2 class=\"section\">Full changelog</h2>\n  \n</div></body></html>");
}

TEST(VersionPage, NewestReleaseShownTwice) {
  const std::string changelog = "# C\n## [2.0] - 2026-02-02\n- new <b>\n## [1.0] - x\ntext\n";
  // The first release appears once without a header under What's new, and again in the full list
  // with its version and date.
  EXPECT_EQ(version_page_html(info, changelog),
            head() +
                "<h2 class=\"section\">What's new in 2.0</h2><div class=\"release "
                "latest\"><ul><li>new &lt;b&gt;</li></ul></div>\n  <h2 class=\"section\">Full "
                "changelog</h2>\n  <div class=\"release\"><div class=\"rel-head\"><span "
                "class=\"rel-ver\">2.0</span><span class=\"rel-date\">2026-02-02</span></div>"
                "<ul><li>new &lt;b&gt;</li></ul></div><div class=\"release\"><div "
                "class=\"rel-head\"><span class=\"rel-ver\">1.0</span><span "
                "class=\"rel-date\">x</span></div><p>text</p></div>\n</div></body></html>");
}

TEST(VersionPage, ShippedChangelogStartsWithThisVersion) {
  const auto releases = parse_changelog(embedded_changelog());
  ASSERT_FALSE(releases.empty());
  // The first release in the embedded changelog must name the shipped version, so a version bump
  // needs a matching changelog entry.
  EXPECT_EQ(releases.front().version, shipped_build_info().version);
  EXPECT_FALSE(shipped_build_info().engine.empty());
  // The no-argument overload must equal rendering the shipped build information with the embedded
  // changelog.
  EXPECT_EQ(version_page_html(), version_page_html(shipped_build_info(), embedded_changelog()));
}

}  // namespace
}  // namespace velmoran::pages
