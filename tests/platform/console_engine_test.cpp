/*
 * Runs the console page and the page instrumentation scripts in a real web engine and checks what
 * they show and which host messages they send. Console tests script the page through
 * `console_entry_script` and similar builders, then read the rendered entries back with
 * `entries_of`. Each read goes through a trivial evaluation that pumps the event loop until the
 * page answers. The instrumentation test loads a served page and matches the `console-log`
 * messages that come back against regular expressions.
 */
#include <regex>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine_harness.hpp"
#include "test_web_server.hpp"
#include "velmoran/pages/console.hpp"
#include "velmoran/pages/shortcuts.hpp"

namespace velmoran::engine_test {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// "pill-class badge message" for each entry of one console view.
std::string entries_of(PageUnderTest& page, const std::string& id) {
  // Returns the JSON array text that `evaluate` produced, or "<no answer>" when the engine did not
  // answer in time, so a timeout shows up as a visible mismatch.
  return page
      .evaluate("[].map.call(document.querySelectorAll('#" + id +
                " .entry'),function(e){var p=e.querySelector('.pill');"
                "return p.className+' '+p.textContent+' '+e.querySelector('.msg').textContent;})")
      .value_or("<no answer>");
}

// Each test gets a freshly opened console page. `shell_eval` evaluates "1" after each script so
// the test only reads state once the page has answered a later request.
class ConsolePage : public ::testing::Test {
 protected:
  void SetUp() override {
    page_ = Engine::instance().open(std::string(pages::console_page_html()));
    page_->evaluate("1");
  }
  void shell_eval(const std::string& script) {
    page_->view().eval(script);
    page_->evaluate("1");
  }
  std::unique_ptr<PageUnderTest> page_;
};

// The expected lists show the routing. "cv" receives every entry. "sv" receives only vyr entries,
// "wv" only net entries, and "so" log, warn, err and result entries. An unknown kind is drawn as
// LOG in "cv" only. Messages are inserted as text, and the zero count of `.msg b` elements
// confirms that no `<b>` element was created.
TEST_F(ConsolePage, EntriesGoToTheViewsOfTheirKind) {
  shell_eval(pages::console_entry_script("log", "a <b>log</b>"));
  shell_eval(pages::console_entry_script("warn", "w"));
  shell_eval(pages::console_entry_script("err", "e"));
  shell_eval(pages::console_entry_script("vyr", "v"));
  shell_eval(pages::console_entry_script("mystery", "m"));
  shell_eval(pages::console_net_script("https://example.com/"));
  shell_eval(pages::console_result_script(true, "2"));
  shell_eval(pages::console_result_script(false, "boom"));

  EXPECT_EQ(entries_of(*page_, "cv"),
            "[\"pill log LOG a <b>log</b>\",\"pill wrn WRN w\",\"pill err ERR e\","
            "\"pill vyr VYR v\",\"pill log LOG m\",\"pill net NET https://example.com/\","
            "\"pill out ← 2\",\"pill err ✕ boom\"]");
  EXPECT_EQ(entries_of(*page_, "sv"), "[\"pill vyr VYR v\"]");
  EXPECT_EQ(entries_of(*page_, "wv"), "[\"pill net NET https://example.com/\"]");
  EXPECT_EQ(entries_of(*page_, "so"),
            "[\"pill log LOG a <b>log</b>\",\"pill wrn WRN w\",\"pill err ERR e\","
            "\"pill out ← 2\",\"pill err ✕ boom\"]");
  EXPECT_EQ(page_->evaluate("document.querySelectorAll('.msg b').length"), "0");

  // `clr()` empties all four views.
  shell_eval("clr()");
  for (const char* id : {"cv", "sv", "wv", "so"}) EXPECT_EQ(entries_of(*page_, id), "[]");
}

// Clicking tab "ts" marks it and view "sv" with the "on" class. `sw('sh')` moves that class to
// "tsh" and "shv". Switching views sends no message to the host.
TEST_F(ConsolePage, ViewButtonsSwitchTheShownView) {
  ASSERT_TRUE(page_->click("#ts"));
  page_->evaluate("1");
  EXPECT_EQ(page_->evaluate("[].map.call(document.querySelectorAll('.on'),function(e){"
                            "return e.id;})"),
            "[\"ts\",\"sv\"]");
  shell_eval("sw('sh')");
  EXPECT_EQ(page_->evaluate("[].map.call(document.querySelectorAll('.on'),function(e){"
                            "return e.id;})"),
            "[\"tsh\",\"shv\"]");
  EXPECT_THAT(page_->messages(), IsEmpty());
}

// Blank input sends nothing. The second line reaches the host trimmed, with a `shell-eval:`
// prefix. The field is cleared, and an echo with the "in" pill is added to both "so" and "cv".
TEST_F(ConsolePage, TheShellInputSendsTrimmedCodeAndIgnoresBlankInput) {
  shell_eval("sw('sh')");
  page_->view().focus();
  ASSERT_TRUE(page_->click("#si"));
  page_->type_text("   ");
  page_->press("Return");
  page_->type_text("  1 + 1  ");
  page_->press("Return");
  ASSERT_TRUE(page_->wait_for_messages(1));
  // The settle period gives any extra message time to arrive, so `ElementsAre` also proves that
  // only one was sent.
  Engine::instance().settle(200ms);
  EXPECT_THAT(page_->messages(), ElementsAre("shell-eval:1 + 1"));
  EXPECT_EQ(page_->evaluate_text("document.getElementById('si').value"), "");
  EXPECT_EQ(entries_of(*page_, "so"), "[\"pill in › 1 + 1\"]");
  EXPECT_EQ(entries_of(*page_, "cv"), "[\"pill in › 1 + 1\"]");
}

// The F12 key in the input and the close button each send exactly one `key:devconsole` message.
// Settling afterwards shows that no duplicates follow.
TEST_F(ConsolePage, F12AndTheCloseButtonAskToToggleOncePerPress) {
  page_->view().focus();
  ASSERT_TRUE(page_->click("#si"));
  page_->press("F12");
  ASSERT_TRUE(page_->click("button[title='Close (F12)']"));
  ASSERT_TRUE(page_->wait_for_messages(2));
  Engine::instance().settle(200ms);
  EXPECT_THAT(page_->messages(), ElementsAre("key:devconsole", "key:devconsole"));
}

// The wrapper reports results as `console-result` JSON. The value is stringified, and an Error's
// message keeps its quotes escaped. A thrown non-Error yields `ok:false` with no value member.
TEST(EvalWrapper, ReportsValuesAndErrorsOfThePage) {
  auto page = Engine::instance().open("<p>x</p>");
  page->view().eval(pages::eval_wrapper("6 * 7"));
  page->view().eval(pages::eval_wrapper("throw new Error('it \"broke\"')"));
  page->view().eval(pages::eval_wrapper("throw 5"));
  ASSERT_TRUE(page->wait_for_messages(3));
  EXPECT_THAT(page->messages(),
              ElementsAre("console-result:{\"ok\":true,\"value\":\"42\"}",
                          "console-result:{\"ok\":false,\"value\":\"it \\\"broke\\\"\"}",
                          "console-result:{\"ok\":false}"));
}

// The creation script is injected into a page served by the test server, which loads a stylesheet
// and makes console calls.
TEST(Instrumentation, ForwardsConsoleCallsAndResourceLines) {
  TestWebServer server;
  auto page = Engine::instance().open("", pages::content_document_creation_script(),
                                      server.url("/instrumented"));
  const auto has = [&](const std::function<bool(const std::string&)>& match) {
    for (const auto& m : page->messages()) {
      if (match(m)) return true;
    }
    return false;
  };
  // A resource line consists of a bracketed kind, the status or a dash, the URL, the duration in
  // ms, and the size as a dash, bytes or one-decimal KB, with fixed separators between them.
  const std::regex css_line("console-log:\\{\"t\":\"net\",\"m\":\"\\[css\\] (200|—)  " +
                            server.url("/styles.css") +
                            "  ·  \\d+ms  ·  (—|\\d+B|\\d+\\.\\dKB)\"\\}");
  const std::regex doc_line("console-log:\\{\"t\":\"net\",\"m\":\"\\[doc\\] (200|—)  " +
                            server.url("/instrumented") + "  ·  \\d+ms  ·  .*\"\\}");
  // Resource lines arrive asynchronously, so the test waits until both a CSS line and a document
  // line have been seen.
  ASSERT_TRUE(Engine::instance().wait_until([&] {
    return has([&](const std::string& m) { return std::regex_match(m, css_line); }) &&
           has([&](const std::string& m) { return std::regex_match(m, doc_line); });
  }));
  // Console arguments are joined with spaces. Objects are JSON-encoded, and a call whose value is
  // undefined is reported as "undefined".
  EXPECT_THAT(page->messages(), Contains("console-log:{\"t\":\"log\",\"m\":\"word 42 null\"}"));
  EXPECT_THAT(page->messages(), Contains("console-log:{\"t\":\"warn\",\"m\":\"{\\\"a\\\":1}\"}"));
  EXPECT_THAT(page->messages(), Contains("console-log:{\"t\":\"err\",\"m\":\"bad\"}"));
  EXPECT_THAT(page->messages(), Contains("console-log:{\"t\":\"log\",\"m\":\"undefined\"}"));
  // After further settling, exactly one document line must have been reported.
  Engine::instance().settle(500ms);
  int doc_lines = 0;
  for (const auto& m : page->messages()) doc_lines += std::regex_match(m, doc_line) ? 1 : 0;
  EXPECT_EQ(doc_lines, 1);
}

}  // namespace
}  // namespace velmoran::engine_test
