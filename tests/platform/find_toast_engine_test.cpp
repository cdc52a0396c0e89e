/*
 * Runs the find and toast scripts from the page builders in a real view and reads the outcome back
 * from the page. The find test follows each script with `selection`, which returns the selected
 * text, '@', and the number of body-text characters before it, or an empty string when nothing is
 * selected. The toast tests wait for the toast to turn opaque, check that it holds only plain
 * text, and then wait for it to leave.
 */
#include <gtest/gtest.h>

#include "engine_harness.hpp"
#include "velmoran/pages/find_toast.hpp"

namespace velmoran::engine_test {
namespace {

// The selected text and where it starts in the body's text.
constexpr const char* selection =
    "(function(){var s=window.getSelection();if(!s||!s.rangeCount||s.isCollapsed)return '';"
    "var r=s.getRangeAt(0),pre=document.createRange();pre.setStart(document.body,0);"
    "pre.setEnd(r.startContainer,r.startOffset);return s.toString()+'@'+pre.toString().length;})()";

TEST(FindScripts, SearchCaseInsensitivelyStepAndWrap) {
  auto page = Engine::instance().open("<body><p>Alpha GAMMA beta</p><p>delta gamma</p></body>");
  // Eval runs the find script without waiting, and the evaluate_text call after it reads the
  // selection that the script left.
  const auto run = [&](const std::string& script) {
    page->view().eval(script);
    return page->evaluate_text(selection);
  };
  // The body text is "Alpha GAMMA beta" followed by "delta gamma" with no separator, so the first
  // match starts after the 6 characters of "Alpha ".
  EXPECT_EQ(run(pages::find_new_search_script("gamma")), "GAMMA@6");
  // The second match comes after the 16 characters of the first paragraph plus the 6 of "delta ",
  // which gives 22.
  EXPECT_EQ(run(pages::find_next_script("gamma")), "gamma@22");
  EXPECT_EQ(run(pages::find_next_script("gamma")), "GAMMA@6");       // wraps to the top
  EXPECT_EQ(run(pages::find_previous_script("gamma")), "gamma@22");  // and back to the end
  // A new search starts from the top again.
  EXPECT_EQ(run(pages::find_new_search_script("Gamma")), "GAMMA@6");
  // A word that is not in the page leaves nothing selected, so the selection script returns an
  // empty string.
  EXPECT_EQ(run(pages::find_new_search_script("nowhere")), "");
  EXPECT_EQ(run(pages::find_new_search_script("beta")), "beta@12");
  EXPECT_EQ(run(pages::clear_selection_script()), "");
  // Quotes and backslashes in the query reach window.find as typed.
  EXPECT_EQ(run(pages::find_new_search_script("a\" \\")), "");
  // The page posted nothing during any of these scripts, so none of them raised an error the page
  // reported.
  EXPECT_TRUE(page->messages().empty());
}

TEST(ToastScript, ShowsTheTextLiterallyThenGoesAway) {
  auto page = Engine::instance().open("<body><p>page</p></body>");
  // Markup, an ampersand, quotes and a non-ASCII character together show that the toast sets the
  // text literally.
  const std::string text = "Downloaded <b>report</b> & \"more\" 🌐";
  page->view().eval(pages::toast_script(text));
  const std::string toast = "document.body.lastElementChild";
  ASSERT_TRUE(Engine::instance().wait_until([&] {
    return page->evaluate_text(toast + ".style.opacity") == std::optional<std::string>("1");
  }));
  EXPECT_EQ(page->evaluate_text(toast + ".textContent"), text);
  EXPECT_EQ(page->evaluate(toast + ".children.length"), "0");
  EXPECT_EQ(page->evaluate_text("getComputedStyle(" + toast + ").position"), "fixed");
  // 2147483647 is the largest 32-bit signed integer, so the toast stacks above anything the page
  // sets.
  EXPECT_EQ(page->evaluate_text(toast + ".style.zIndex"), "2147483647");
  // Only the page's own paragraph is left once the toast is removed, and the test allows up to 8
  // seconds for that.
  EXPECT_TRUE(Engine::instance().wait_until(
      [&] { return page->evaluate("document.body.children.length") == "1"; }, 8s));
}

TEST(ToastScript, WorksOnAPageWithoutBody) {
  auto page = Engine::instance().open("<p>x</p>");
  // With the body gone, the toast has to attach to the root element, which is where the check
  // below looks for it.
  page->view().eval("document.body.remove()");
  page->view().eval(pages::toast_script("still shown"));
  EXPECT_TRUE(Engine::instance().wait_until([&] {
    return page->evaluate_text("document.documentElement.lastElementChild.textContent") ==
           std::optional<std::string>("still shown");
  }));
}

}  // namespace
}  // namespace velmoran::engine_test
