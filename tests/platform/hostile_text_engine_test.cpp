/*
 * Builds the site, answer and error pages from metadata and a response in which every text field
 * carries an injection payload, and writes each page into a fresh view in place. Every payload
 * posts 'pwned' if it runs, so an empty message list after the write shows that nothing ran.
 * Clicks on chips and links then show that their messages carry the hostile text unchanged, with a
 * javascript: address passed along as plain text.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine_harness.hpp"
#include "velmoran/pages/frame.hpp"
#include "velmoran/pages/shortcuts.hpp"
#include "velmoran/pages/vyr_pages.hpp"

// Texts a VYR site controls, drawn by the browser's page builders and written into a real
// view: none of them may run script or post a message; only clicks send messages, carrying
// the text unchanged.
namespace velmoran::engine_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Any payload that executes shows up as this message, and that is what the empty-message checks
// would catch.
const std::string post = "window.ipc.postMessage('pwned')";
// Each payload targets a different context: a script element, a double-quoted attribute, a
// single-quoted script string, and an image error handler.
const std::string script_tag = "</script><script>" + post + "</script>";
const std::string attribute_breakout = "x\" onerror=\"" + post + "\" y=\"";
const std::string single_quote_breakout = "');" + post + ";('";
const std::string image_tag = "<img src=x onerror=\"" + post + "\">";

vyr::VyrMetadata hostile_metadata() {
  vyr::VyrMetadata metadata;
  metadata.protocol = "VYR" + image_tag;
  metadata.version = "0.4" + script_tag;
  metadata.site.name = "Shop " + script_tag;
  metadata.site.description = image_tag + attribute_breakout;
  metadata.site.logo = attribute_breakout;
  metadata.capabilities = {single_quote_breakout, script_tag, "plain \"ask\" \\ " + image_tag};
  return metadata;
}

// Every block type gets payloads in each of its text fields, and every address field is a
// javascript: URL.
vyr::VyrResponse hostile_response() {
  vyr::VyrResponse response;
  response.type = "response";
  response.id = "q1";
  response.intent = image_tag;
  response.blocks = {
      vyr::Text{script_tag},
      vyr::Link{image_tag, "javascript:" + post, attribute_breakout},
      vyr::ContactCard{image_tag, attribute_breakout, image_tag, "javascript:" + post, image_tag},
      vyr::Location{image_tag, script_tag, image_tag, image_tag, image_tag, image_tag, image_tag},
      vyr::Suggestion{single_quote_breakout, "javascript:" + post},
      vyr::Form{image_tag, attribute_breakout, script_tag},
      vyr::Sponsored{image_tag, script_tag, "javascript:" + post, attribute_breakout},
      vyr::Product{image_tag, "javascript:" + post, attribute_breakout, image_tag, script_tag,
                   attribute_breakout, image_tag},
  };
  response.suggestions = {single_quote_breakout, script_tag};
  return response;
}

// Opens an empty view with the content-document script, writes the HTML in place, and waits until
// the new document has replaced the old one and finished loading.
std::unique_ptr<PageUnderTest> written(const std::string& html) {
  auto page = Engine::instance().open("", pages::content_document_creation_script());
  // The old body is stored so the wait can tell when the write has replaced it. The comma
  // expression makes the call return 1 rather than the element.
  page->evaluate("window.__before = document.body, 1");
  page->view().eval(pages::write_in_place_script(html));
  // EXPECT_TRUE is used rather than ASSERT_TRUE because GoogleTest's ASSERT macros only work in
  // functions that return void.
  EXPECT_TRUE(Engine::instance().wait_until([&] {
    return page->evaluate("document.body !== window.__before && document.readyState") ==
           "\"complete\"";
  }));
  // The settle gives delayed handlers time to fire before the caller checks the messages, such as
  // an image error from the failed load of src=x.
  Engine::instance().settle(800ms);
  return page;
}

TEST(HostileSiteTexts, SitePageRunsNothingAndChipsAskTheTextUnchanged) {
  // The host string also carries an attribute breakout.
  const std::string host = "shop.example" + attribute_breakout;
  auto page = written(pages::site_page(hostile_metadata(), host, std::nullopt, "velmoran.net"));
  EXPECT_THAT(page->messages(), IsEmpty());
  EXPECT_EQ(page->evaluate("document.querySelectorAll('[onerror]').length"), "0");
  // The site name appears as literal text, script tags included.
  EXPECT_THAT(page->evaluate_text("document.body.textContent"),
              ::testing::Optional(::testing::HasSubstr("Shop " + script_tag)));

  // Each chip is clicked in order, and each should post "ask:" followed by its capability exactly
  // as given.
  ASSERT_TRUE(page->click(".chip:nth-of-type(1)"));
  ASSERT_TRUE(page->click(".chip:nth-of-type(2)"));
  ASSERT_TRUE(page->click(".chip:nth-of-type(3)"));
  ASSERT_TRUE(page->wait_for_messages(3));
  // The settle confirms that no extra message follows the three expected ones.
  Engine::instance().settle(300ms);
  EXPECT_THAT(page->messages(), ElementsAre("ask:" + single_quote_breakout, "ask:" + script_tag,
                                            "ask:plain \"ask\" \\ " + image_tag));
}

TEST(HostileSiteTexts, AnswerPageRunsNothingAndLinksOpenTheAddressAsText) {
  auto page = written(pages::answer_page(hostile_metadata(), hostile_response(),
                                         image_tag + script_tag, "shop.example"));
  EXPECT_THAT(page->messages(), IsEmpty());
  ASSERT_TRUE(page->click(".link"));
  ASSERT_TRUE(page->wait_for_messages(1));
  Engine::instance().settle(300ms);
  // The link posts its javascript: address as text after "open:" rather than navigating to it.
  EXPECT_THAT(page->messages(), ElementsAre("open:javascript:" + post));
}

TEST(HostileSiteTexts, ErrorPagesRunNothing) {
  auto page = written(pages::question_error_page(hostile_metadata(), "shop.example" + script_tag,
                                                 image_tag, "Error: " + script_tag));
  EXPECT_THAT(page->messages(), IsEmpty());
  EXPECT_THAT(page->evaluate_text("document.body.textContent"),
              ::testing::Optional(::testing::HasSubstr("Error: " + script_tag)));
  auto other = written(pages::not_a_site_page(attribute_breakout + image_tag, script_tag));
  EXPECT_THAT(other->messages(), IsEmpty());
}

}  // namespace
}  // namespace velmoran::engine_test
