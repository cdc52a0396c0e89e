/*
 * Presses key combinations in a view that has the content-document script and a page with its own
 * keydown listener. A shortcut must post "key:" plus its name and be stopped before the page's
 * listener sees it. Any other key reaches the page and posts no key message. The last test checks
 * that installing the script twice, or writing the page in place, still yields exactly one key
 * message per press.
 */
#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine_harness.hpp"
#include "velmoran/pages/frame.hpp"
#include "velmoran/pages/shortcuts.hpp"

namespace velmoran::engine_test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A page that also listens for keys itself, to show shortcuts stop there.
constexpr const char* content_page =
    "<body><input id='field'><script>addEventListener('keydown',function(e){"
    "window.ipc.postMessage('page saw '+e.key);});</script></body>";

// The keys string uses the form that press() takes, and PrintTo names each parameterized case by
// its keys in GoogleTest output.
struct KeyCase {
  const char* keys;
  const char* expected;  // "" when the keys are not a shortcut
  friend void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.keys; }
};

class ShortcutKeys : public ::testing::TestWithParam<KeyCase> {};

// What the page sent besides its console lines.
std::vector<std::string> key_messages(const PageUnderTest& page, const std::string& prefix) {
  std::vector<std::string> found;
  for (const auto& m : page.messages()) {
    if (m.starts_with(prefix)) found.push_back(m);
  }
  return found;
}

TEST_P(ShortcutKeys, MapToTheirKeyName) {
  auto page = Engine::instance().open(content_page, pages::content_document_creation_script());
  page->view().focus();
  page->evaluate("document.getElementById('field').focus()");
  page->press(GetParam().keys);
  // A modifier pressed alone reaches the page even when the combination is a shortcut, so those
  // reports are not counted against it.
  const auto modifier = [](const std::string& seen) {
    return seen == "page saw Control" || seen == "page saw Shift" || seen == "page saw Alt" ||
           seen == "page saw Meta";
  };
  const std::string expected = GetParam().expected;
  if (expected.empty()) {
    // Not a shortcut: the page gets the key itself (modifiers reach it on their own).
    ASSERT_TRUE(Engine::instance().wait_until([&] {
      const auto seen = key_messages(*page, "page saw ");
      return std::any_of(seen.begin(), seen.end(), [&](const auto& s) { return !modifier(s); });
    }));
    // The settle gives a key message time to arrive late before the test checks that none came.
    Engine::instance().settle(200ms);
    EXPECT_THAT(key_messages(*page, "key:"), IsEmpty());
  } else {
    ASSERT_TRUE(
        Engine::instance().wait_until([&] { return !key_messages(*page, "key:").empty(); }));
    Engine::instance().settle(200ms);
    EXPECT_THAT(key_messages(*page, "key:"), ElementsAre("key:" + expected));
    // A handled key is stopped before the page's own listeners see it.
    for (const auto& seen : key_messages(*page, "page saw ")) EXPECT_TRUE(modifier(seen)) << seen;
  }
}

// Adding Shift to Ctrl+T keeps the shortcut, while adding Alt or Meta cancels it. Ctrl+Alt+Left
// still means back.
INSTANTIATE_TEST_SUITE_P(
    KeyTable, ShortcutKeys,
    ::testing::Values(KeyCase{"Ctrl+T", "newtab"}, KeyCase{"Ctrl+Shift+T", "newtab"},
                      KeyCase{"Ctrl+Alt+T", ""}, KeyCase{"Ctrl+Meta+T", ""},
                      KeyCase{"Ctrl+W", "closetab"}, KeyCase{"Ctrl+L", "focusurl"},
                      KeyCase{"Ctrl+R", "reload"}, KeyCase{"Ctrl+F", "find"},
                      KeyCase{"F5", "reload"}, KeyCase{"F12", "devconsole"},
                      KeyCase{"Alt+Left", "back"}, KeyCase{"Alt+Right", "forward"},
                      KeyCase{"Ctrl+Alt+Left", "back"}, KeyCase{"Left", ""}, KeyCase{"T", ""},
                      KeyCase{"Ctrl+Q", ""}));

TEST(ShortcutKeyScript, InstalledAgainOrAfterAnInPlaceWriteLeavesOneListener) {
  auto page = Engine::instance().open("<p>page</p>", pages::content_document_creation_script());
  // The script is installed twice on top of the creation script. Evaluating "1" afterwards waits
  // until both evals have run.
  page->view().eval(pages::shortcut_key_script());
  page->view().eval(pages::shortcut_key_script());
  page->evaluate("1");
  page->view().focus();
  page->press("Ctrl+T");
  ASSERT_TRUE(Engine::instance().wait_until([&] { return !key_messages(*page, "key:").empty(); }));
  Engine::instance().settle(300ms);
  // A single key:newtab shows that the repeated installs left only one active listener.
  EXPECT_THAT(key_messages(*page, "key:"), ElementsAre("key:newtab"));

  page->clear_messages();
  // Writing in place replaces the document, and Ctrl+F must still post exactly one message
  // afterwards.
  page->view().eval(pages::write_in_place_script("<!doctype html><p>written</p>"));
  ASSERT_TRUE(Engine::instance().wait_until([&] {
    return page->evaluate_text("document.body && document.body.textContent") ==
           std::optional<std::string>("written");
  }));
  page->press("Ctrl+F");
  ASSERT_TRUE(Engine::instance().wait_until([&] { return !key_messages(*page, "key:").empty(); }));
  Engine::instance().settle(300ms);
  EXPECT_THAT(key_messages(*page, "key:"), ElementsAre("key:find"));
}

}  // namespace
}  // namespace velmoran::engine_test
