/*
 * Loads the toolbar page and drives it with the scripts the shell would evaluate, for tabs,
 * navigation state, the address, the star, the account and the find bar. Each test checks the
 * resulting page content and the messages that clicks and keys post. Every shell script is
 * followed by a round trip through evaluate, so the test reads the page only after the script has
 * run.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine_harness.hpp"
#include "velmoran/pages/toolbar.hpp"

namespace velmoran::engine_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ToolbarPage : public ::testing::Test {
 protected:
  void SetUp() override {
    page_ = Engine::instance().open(pages::toolbar_page_html());
    // Waits until the page answers, so the first shell script does not run before the page is
    // ready.
    page_->evaluate("1");
  }

  // Runs a script the shell would evaluate, then lets the page settle.
  void shell_eval(const std::string& script) {
    // Eval does not wait for the script, and the evaluate that follows makes the caller wait for
    // the page.
    page_->view().eval(script);
    page_->evaluate("1");
  }

  void push_tabs() {
    // Tab 2 has no title and an icon at port 1, where nothing listens. Tab 3's title contains
    // markup. Tab 2 is the active tab.
    const std::vector<pages::TabObject> tabs = {
        {1, "Alpha", ""},
        {2, "", "http://127.0.0.1:1/missing.ico"},
        {3, "Gamma <b>", ""},
    };
    shell_eval(pages::set_tabs_script(tabs, 2));
  }

  std::unique_ptr<PageUnderTest> page_;
};

TEST_F(ToolbarPage, TheTabStripDrawsTabsAndSendsSelectCloseAndNew) {
  push_tabs();
  // Each entry gives the class, the shown title and the close mark: an empty title shows "New
  // tab", and markup stays literal.
  EXPECT_EQ(page_->evaluate("[].map.call(document.querySelectorAll('#tabs .tab'),"
                            "function(t){return t.className+'|'+t.querySelector('.t').textContent"
                            "+'|'+t.querySelector('.x').textContent;})"),
            "[\"tab|Alpha|×\",\"tab active|New tab|×\",\"tab|Gamma <b>|×\"]");
  EXPECT_EQ(page_->evaluate("document.querySelector('#tabs').lastElementChild.className"),
            "\"newtab\"");
  // A missing icon, or none, shows the globe instead of a broken image.
  EXPECT_TRUE(Engine::instance().wait_until([&] {
    return page_->evaluate(
               "[].map.call(document.querySelectorAll('.fav'),"
               "function(f){return f.textContent;})") ==
           std::optional<std::string>("[\"🌐\",\"🌐\",\"🌐\"]");
  }));

  ASSERT_TRUE(page_->click("#tabs .tab:nth-child(1) .t"));
  // Clicking the x of tab 3 posts only a close, with no select first.
  ASSERT_TRUE(page_->click("#tabs .tab:nth-child(3) .x"));
  ASSERT_TRUE(page_->click("#tabs .newtab"));
  ASSERT_TRUE(page_->wait_for_messages(3));
  Engine::instance().settle(200ms);
  // The x closes without selecting first.
  EXPECT_THAT(page_->messages(), ElementsAre("tab-select:1", "tab-close:3", "tab-new"));
}

TEST_F(ToolbarPage, ButtonsSendTheirMessagesAndDisabledNavigationStaysSilent) {
  // Back is disabled and forward is enabled, so the six clicks below produce five messages.
  shell_eval(pages::set_nav_script(false, true));
  for (const char* id : {"#back", "#forward", "#reload", "#star", "#account", "#menu"}) {
    ASSERT_TRUE(page_->click(id)) << id;
  }
  ASSERT_TRUE(page_->wait_for_messages(5));
  Engine::instance().settle(200ms);
  EXPECT_THAT(page_->messages(), ElementsAre("forward", "reload", "bookmark", "account", "menu"));
  EXPECT_EQ(page_->evaluate("[document.getElementById('back').disabled,"
                            "document.getElementById('forward').disabled]"),
            "[true,false]");
}

TEST_F(ToolbarPage, SubmittingTheAddressSendsItAsTypedAndGivesUpTheFocus) {
  page_->view().focus();
  shell_eval(pages::focus_url_script());
  // The leading and trailing spaces and the capital letter must all arrive unchanged after "nav:".
  page_->type_text(" Example.com/a b ");
  page_->press("Return");
  ASSERT_TRUE(page_->wait_for_messages(1));
  EXPECT_EQ(page_->messages().front(), "nav: Example.com/a b ");
  EXPECT_EQ(page_->evaluate("document.activeElement === document.getElementById('url')"), "false");

  page_->clear_messages();
  // An empty address still posts "nav:" with nothing after it.
  shell_eval(pages::set_url_script(""));
  shell_eval(pages::focus_url_script());
  page_->press("Return");
  ASSERT_TRUE(page_->wait_for_messages(1));
  EXPECT_EQ(page_->messages().front(), "nav:");
}

TEST_F(ToolbarPage, SetUrlNeverOverwritesWhatIsBeingTyped) {
  shell_eval(pages::set_url_script("https://first.example/"));
  EXPECT_EQ(page_->evaluate_text("document.getElementById('url').value"), "https://first.example/");

  page_->view().focus();
  shell_eval(pages::focus_url_script());
  // While the address field has the focus and holds typed text, set_url leaves the field alone.
  page_->type_text("typing");
  shell_eval(pages::set_url_script("https://background.example/"));
  EXPECT_EQ(page_->evaluate_text("document.getElementById('url').value"), "typing");

  shell_eval("document.getElementById('url').blur()");
  // After blur the field updates again, and the quotes in the address are kept as typed.
  shell_eval(pages::set_url_script("https://after.example/\"quoted\""));
  EXPECT_EQ(page_->evaluate_text("document.getElementById('url').value"),
            "https://after.example/\"quoted\"");
}

TEST_F(ToolbarPage, StarAndAccountButtonShowTheirState) {
  const std::string star =
      "(function(){var s=document.getElementById('star');"
      "return s.textContent+'|'+s.style.color;})()";
  shell_eval(pages::set_star_script(true));
  // The filled star turns yellow, and clearing it removes the inline color.
  EXPECT_EQ(page_->evaluate_text(star), "★|rgb(250, 204, 21)");
  shell_eval(pages::set_star_script(false));
  EXPECT_EQ(page_->evaluate_text(star), "☆|");

  const std::string account =
      "(function(){var a=document.getElementById('account');"
      "return a.title+'|'+a.style.color;})()";
  // The account name goes into the title literally, quotes and angle brackets included.
  shell_eval(pages::set_account_script(true, "Ann \"A\" <x>"));
  EXPECT_EQ(page_->evaluate_text(account), "Signed in: Ann \"A\" <x>|rgb(34, 211, 238)");
  shell_eval(pages::set_account_script(false, ""));
  EXPECT_EQ(page_->evaluate_text(account), "Sign in with Kuvo|");
}

TEST_F(ToolbarPage, TheFindBarOpensFocusedAndItsKeysSendMessages) {
  const std::string display = "getComputedStyle(document.getElementById('findbar')).display";
  EXPECT_EQ(page_->evaluate_text(display), "none");

  page_->view().focus();
  shell_eval(pages::show_find_script(true));
  EXPECT_EQ(page_->evaluate_text(display), "flex");
  EXPECT_EQ(page_->evaluate_text("document.activeElement.id"), "find");

  // Each keystroke posts the query so far, so typing "Ab" gives find:A and then find:Ab. Return
  // means next, Shift+Return means previous, and Escape closes.
  page_->type_text("Ab");
  page_->press("Return");
  page_->press("Shift+Return");
  page_->press("Escape");
  ASSERT_TRUE(page_->wait_for_messages(5));
  Engine::instance().settle(200ms);
  EXPECT_THAT(page_->messages(),
              ElementsAre("find:A", "find:Ab", "find-next", "find-prev", "find-close"));

  page_->clear_messages();
  for (const char* id : {"#findprev", "#findnext", "#findx"}) ASSERT_TRUE(page_->click(id));
  ASSERT_TRUE(page_->wait_for_messages(3));
  EXPECT_THAT(page_->messages(), ElementsAre("find-prev", "find-next", "find-close"));

  shell_eval(pages::show_find_script(false));
  EXPECT_EQ(page_->evaluate_text(display), "none");
}

TEST_F(ToolbarPage, ShortcutsWorkWhileTheToolbarHasTheFocus) {
  page_->view().focus();
  page_->press("Ctrl+L");
  page_->press("Ctrl+Shift+T");
  // Ctrl+Alt+T is not a shortcut, so four presses give three messages.
  page_->press("Ctrl+Alt+T");
  page_->press("F12");
  ASSERT_TRUE(page_->wait_for_messages(3));
  Engine::instance().settle(200ms);
  EXPECT_THAT(page_->messages(), ElementsAre("key:focusurl", "key:newtab", "key:devconsole"));
}

}  // namespace
}  // namespace velmoran::engine_test
