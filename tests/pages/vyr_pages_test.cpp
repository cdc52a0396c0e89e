/*
 * Pins the exact HTML that the VYR page builders produce for each block kind, listing badge, chip
 * list and whole page. The whole-page tests build an expected body by hand and compare it with
 * `vyr_page_html` applied to that body, so each check covers both the body markup and the page
 * wrapper. A final test feeds markup and quote tricks through site text and checks that they stay
 * inert.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "velmoran/pages/vyr_pages.hpp"

namespace velmoran::pages {
namespace {

using vyr::VyrBlock;

// The ask form markup is read once and spliced into each expected page body, so these tests do not
// depend on its contents.
const std::string form(ask_form());

// Builds metadata with a fixed protocol, version and description. The brand line of a site page is
// expected to show the protocol and version, and the description "Desc" appears in the expected
// page bodies.
vyr::VyrMetadata metadata(std::string name, std::vector<std::string> capabilities = {}) {
  vyr::VyrMetadata m;
  m.protocol = "VYR";
  m.version = "0.4";
  m.site.name = std::move(name);
  m.site.description = "Desc";
  m.capabilities = std::move(capabilities);
  return m;
}

// Each variant's expected markup shows these rules. Text is HTML-escaped. A URL placed inside an
// `openUrl('…')` handler is escaped for both the attribute (`&` becomes `&amp;`) and the
// single-quoted script string (`'` becomes `\'`). A contact card never shows its second member. A
// location shows only its second member. A product price and currency are joined by one space,
// which leaves a trailing space when there is no currency. Unknown blocks draw nothing.
TEST(BlockHtml, DrawsEveryVariant) {
  struct Case {
    const char* name;
    VyrBlock block;
    std::string expected;
  };
  const Case cases[] = {
      {"text", vyr::Text{"a<b"}, "<p class=\"text\">a&lt;b</p>"},
      {"link", vyr::Link{"L&", "https://x/?a=1&b='2'", std::nullopt},
       "<div class=\"link\" onclick=\"openUrl('https://x/?a=1&amp;b=\\'2\\'')\"><div "
       "class=\"link-label\">L&amp;</div><div class=\"sub url\">https://x/?a=1&amp;b='2'</div>"
       "</div>"},
      {"link with description", vyr::Link{"L", "u", "D"},
       "<div class=\"link\" onclick=\"openUrl('u')\"><div class=\"link-label\">L</div><div "
       "class=\"sub\">D</div><div class=\"sub url\">u</div></div>"},
      {"contact card, all lines", vyr::ContactCard{"N", "+1", "(1)", "u", "Addr"},
       "<div class=\"card\"><div class=\"link-label\">N</div><div class=\"sub\">(1)</div><div "
       "class=\"sub\">Addr</div><div class=\"sub url\" onclick=\"openUrl('u')\">u</div></div>"},
      {"contact card, name only", vyr::ContactCard{"N", "+1", {}, {}, {}},
       "<div class=\"card\"><div class=\"link-label\">N</div></div>"},
      {"location", vyr::Location{"n", "1 Main St", "s", "c", "st", "z", "co"},
       "<div class=\"card\">1 Main St</div>"},
      {"suggestion", vyr::Suggestion{"What's new?", "u"},
       "<button class=\"chip\" onclick=\"askText('What\\'s new?')\">What's new?</button>"},
      {"form", vyr::Form{"Book", "u", std::nullopt},
       "<button class=\"chip\" onclick=\"openUrl('u')\">Book</button>"},
      {"form with hint", vyr::Form{"Book", "u", "H"},
       "<div class=\"sub\">H</div><button class=\"chip\" onclick=\"openUrl('u')\">Book</button>"},
      {"sponsored, no url", vyr::Sponsored{"S&Co", "T", std::nullopt, "Go"},
       "<div class=\"card\" style=\"border-color:#b5890055;\"><div "
       "style=\"font-size:10px;letter-spacing:.12em;text-transform:uppercase;color:#b58900;"
       "border:1px solid #b5890055;border-radius:4px;padding:1px "
       "6px;display:inline-block;margin-bottom:6px;\">Sponsored \xC2\xB7 S&amp;Co</div><p "
       "class=\"text\">T</p></div>"},
      {"sponsored, url without label", vyr::Sponsored{"S", "T", "u", std::nullopt},
       "<div class=\"card\" style=\"border-color:#b5890055;\"><div "
       "style=\"font-size:10px;letter-spacing:.12em;text-transform:uppercase;color:#b58900;"
       "border:1px solid #b5890055;border-radius:4px;padding:1px "
       "6px;display:inline-block;margin-bottom:6px;\">Sponsored \xC2\xB7 S</div><p "
       "class=\"text\">T</p><button class=\"chip\" onclick=\"openUrl('u')\">Learn "
       "more</button></div>"},
      {"product, all members",
       vyr::Product{"P", "https://s/item", "9", "EUR", "D", "i\"mg", "vyr-aff:x1"},
       "<div class=\"card\"><img src=\"i&quot;mg\" "
       "style=\"max-width:96px;border-radius:6px;float:right;margin-left:8px;\"/><div "
       "class=\"link-label\">P</div><div class=\"sub\" "
       "style=\"font-weight:600;color:var(--fg);\">9 EUR</div><div class=\"sub\">D</div><button "
       "class=\"chip\" onclick=\"openUrl('https://s/item?vyr_aff=x1')\">View "
       "product</button></div>"},
      {"product, price without currency", vyr::Product{"P", "u", "9", {}, {}, {}, {}},
       "<div class=\"card\"><div class=\"link-label\">P</div><div class=\"sub\" "
       "style=\"font-weight:600;color:var(--fg);\">9 </div><button class=\"chip\" "
       "onclick=\"openUrl('u')\">View product</button></div>"},
      {"unknown", vyr::Unknown{}, ""},
  };
  // The case name is streamed into the failure message so a failing variant can be identified in
  // the table.
  for (const auto& c : cases) EXPECT_EQ(block_html(c.block), c.expected) << c.name;
}

// An empty list gives an empty string with no wrapper. In the handler argument a newline becomes a
// space ("a\nb" becomes 'a b'), while the button label keeps the newline as it is.
TEST(ChipButtons, OneButtonPerTextWithNothingBetween) {
  EXPECT_EQ(chip_buttons(std::vector<std::string>{}), "");
  EXPECT_EQ(chip_buttons(std::vector<std::string>{"a\nb", "<i>"}),
            "<button class=\"chip\" onclick=\"askText('a b')\">a\nb</button>"
            "<button class=\"chip\" onclick=\"askText('&lt;i&gt;')\">&lt;i&gt;</button>");
}

// Status is matched against "active" regardless of case but without trimming: "ACTIVE" and
// "Active" give the active badge, while " active" falls through to warn and is shown unchanged.
// The label's first character is upper-cased and then escaped. An empty status shows "Unknown".
TEST(ListingBadges, LivenessAndTrust) {
  const std::string liveness_title =
      "\" title=\"Service liveness \xE2\x80\x94 Active means it is up and answering "
      "(probe-driven)\">";
  // The trusted badge's title names the operator that was passed to `listing_badges`, here
  // "op.example".
  const std::string trusted =
      "<span class=\"badge trusted\" title=\"Vetted by op.example \xE2\x80\x94 trust is granted "
      "by the operator, not earned by being live or by paying\">Trusted</span>";
  struct Case {
    std::string status;
    std::optional<std::string> trust;
    std::string expected;
  };
  // A trust value that is absent, empty or only spaces adds no trusted badge. Any other text, such
  // as "yes" or a non-ASCII mark, adds it.
  const Case cases[] = {
      {"ACTIVE", std::nullopt,
       "<div class=\"badges\"><span class=\"badge active" + liveness_title + "Active</span></div>"},
      {"Active", "",
       "<div class=\"badges\"><span class=\"badge active" + liveness_title + "Active</span></div>"},
      {"degraded", "   ",
       "<div class=\"badges\"><span class=\"badge warn" + liveness_title + "Degraded</span></div>"},
      {"", "yes",
       "<div class=\"badges\"><span class=\"badge warn" + liveness_title + "Unknown</span>" +
           trusted + "</div>"},
      {" active", std::nullopt,
       "<div class=\"badges\"><span class=\"badge warn" + liveness_title + " active</span></div>"},
      {"\xC3\x9F<x", std::nullopt,
       "<div class=\"badges\"><span class=\"badge warn" + liveness_title + "SS&lt;x</span></div>"},
      {"\xC3\xA9t\xC3\xA9", "\xE2\x9C\x93",
       "<div class=\"badges\"><span class=\"badge warn" + liveness_title +
           "\xC3\x89t\xC3\xA9</span>" + trusted + "</div>"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(listing_badges(vyr::VyrListing{c.status, c.trust}, "op.example"), c.expected)
        << c.status;
  }
  // With no listing at all, not even the badges wrapper is emitted.
  EXPECT_EQ(listing_badges(std::nullopt, "op.example"), "");
}

// The site name is escaped in the heading, and each capability becomes a chip inside a "chips"
// wrapper.
TEST(SitePage, BrandBadgesHeadingFormAndChips) {
  const auto m = metadata("A & B <b>", {"What's new?"});
  const std::string body =
      "<div class=\"brand\">VYR \xC2\xB7 0.4</div><h1>A &amp; B &lt;b&gt;</h1><p "
      "class=\"desc\">Desc</p>" +
      form +
      "<div class=\"chips\"><button class=\"chip\" onclick=\"askText('What\\'s new?')\">What's "
      "new?</button></div>";
  EXPECT_EQ(site_page(m, "h.example", std::nullopt, "op"), vyr_page_html("h.example", body));
  // The ask form's prompt names the host passed in, not the site name.
  EXPECT_NE(site_page(m, "h.example", std::nullopt, "op").find("Ask h.example a question"),
            std::string::npos);

  // With a listing, the badges sit between the brand line and the heading. Metadata with no
  // capabilities produces no chips wrapper at all.
  const vyr::VyrListing listing{"active", std::nullopt};
  const auto listed = site_page(metadata("S"), "name", listing, "op");
  EXPECT_NE(listed.find("</div>" + listing_badges(listing, "op") + "<h1>S</h1>"),
            std::string::npos);
  EXPECT_EQ(listed.find("class=\"chips\""), std::string::npos);
}

// The `__HOST__` marker in site text is replaced by the host argument before it is rendered.
TEST(SitePage, SiteTextHoldingTheHostMarkerShowsTheHost) {
  auto m = metadata("S");
  m.site.description = "Welcome to __HOST__";
  EXPECT_NE(site_page(m, "h.example", std::nullopt, "op").find("Welcome to h.example"),
            std::string::npos);
}

// Unknown blocks add nothing between the answer's paragraphs. The question is escaped in the
// question line, and the intent gets its own span.
TEST(AnswerPage, BrandQuestionIntentBlocksAndSuggestions) {
  vyr::VyrResponse r;
  r.intent = "lookup";
  r.blocks = {vyr::Text{"one"}, vyr::Unknown{}, vyr::Text{"two"}};
  r.suggestions = {"More"};
  const std::string body =
      "<div class=\"brand\">Site</div>" + form +
      "<div class=\"qline\">q&lt;</div><span class=\"intent\">lookup</span><div "
      "class=\"answer\"><p class=\"text\">one</p><p class=\"text\">two</p></div><div "
      "class=\"chips\"><button class=\"chip\" onclick=\"askText('More')\">More</button></div>";
  EXPECT_EQ(answer_page(metadata("Site"), r, "q<", "h"), vyr_page_html("h", body));

  // With no metadata the brand line falls back to the host argument. An empty response gives no
  // intent span, an empty answer div and no chips.
  const vyr::VyrResponse empty;
  EXPECT_EQ(
      answer_page(std::nullopt, empty, "q", "h/path"),
      vyr_page_html("h/path", "<div class=\"brand\">h/path</div>" + form +
                                  "<div class=\"qline\">q</div><div class=\"answer\"></div>"));
}

// The error text is escaped. When metadata is given, the brand shows the site name instead of the
// host.
TEST(QuestionErrorPage, ShowsTheErrorLine) {
  EXPECT_EQ(question_error_page(std::nullopt, "h", "q", "Error: x<y"),
            vyr_page_html("h", "<div class=\"brand\">h</div>" + form +
                                   "<div class=\"qline\">q</div><p class=\"err\">Error: "
                                   "x&lt;y</p>"));
  EXPECT_NE(question_error_page(metadata("Name"), "h", "q", "e").find("<div class=\"brand\">Name"),
            std::string::npos);
}

TEST(NotASitePage, OffersTheWebAddress) {
  EXPECT_EQ(not_a_site_page("h.example", "querying VYR endpoint"),
            vyr_page_html("h.example",
                          "<div class=\"brand\">Velmoran</div><h1>Not a VYR site</h1><p "
                          "class=\"desc\">h.example does not answer on the VYR protocol.</p><p "
                          "class=\"err\">querying VYR endpoint</p><button class=\"chip\" "
                          "onclick=\"openUrl('https://h.example')\">Open "
                          "https://h.example</button>"));
}

// Site name, capabilities, description and host all carry markup or quote sequences, and the page
// must keep them as text.
TEST(VyrPages, HostileSiteTextCannotCloseTheScriptOrAttributes) {
  auto m = metadata("</script><script>send('open:x')</script>",
                    {"\"onmouseover=\"send('x')", "');send('x');('"});
  m.site.description = "<img src=x onerror=alert(1)>";
  const auto page = site_page(m, "h\"<>", std::nullopt, "op");
  EXPECT_EQ(page.find("</script><script>"), std::string::npos);
  EXPECT_EQ(page.find("<img"), std::string::npos);
  // The first occurrence of the capability text must directly follow a `>`, so it appears only as
  // element text and never as an attribute inside a tag.
  EXPECT_EQ(page.find("\"onmouseover=\"send"), page.find(">\"onmouseover=\"send") + 1);
  // Inside the `askText` argument, double quotes become `&quot;` for the attribute and single
  // quotes become `\'` for the script string.
  EXPECT_NE(page.find("askText('&quot;onmouseover=&quot;send(\\'x\\')')"), std::string::npos);
  EXPECT_NE(page.find("askText('\\');send(\\'x\\');(\\'')"), std::string::npos);
  // The host is HTML-escaped inside the input's placeholder attribute.
  EXPECT_NE(page.find("placeholder=\"Ask h&quot;&lt;&gt; a question"), std::string::npos);
}

}  // namespace
}  // namespace velmoran::pages
