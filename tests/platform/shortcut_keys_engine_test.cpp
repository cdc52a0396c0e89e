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

struct KeyCase {
  const char* keys;
  const char* expected;  // "" when the keys are not a shortcut
};

class ShortcutKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ShortcutKeys, MapToTheirKeyName) {
  auto page = Engine::instance().open(content_page, pages::content_document_creation_script());
  page->view().focus();
  page->evaluate("document.getElementById('field').focus()");
  page->press(GetParam().keys);
  const std::string expected = GetParam().expected;
  if (expected.empty()) {
    ASSERT_TRUE(page->wait_for_messages(1));
    EXPECT_TRUE(page->messages().front().starts_with("page saw ")) << page->messages().front();
  } else {
    ASSERT_TRUE(page->wait_for_messages(1));
    Engine::instance().settle(200ms);
    // Handled keys are stopped before the page sees them.
    EXPECT_THAT(page->messages(), ElementsAre("key:" + expected));
  }
}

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
  page->view().eval(pages::shortcut_key_script());
  page->view().eval(pages::shortcut_key_script());
  page->evaluate("1");
  page->view().focus();
  page->press("Ctrl+T");
  ASSERT_TRUE(page->wait_for_messages(1));
  Engine::instance().settle(300ms);
  EXPECT_THAT(page->messages(), ElementsAre("key:newtab"));

  page->clear_messages();
  page->view().eval(pages::write_in_place_script("<!doctype html><p>written</p>"));
  ASSERT_TRUE(Engine::instance().wait_until([&] {
    return page->evaluate_text("document.body && document.body.textContent") ==
           std::optional<std::string>("written");
  }));
  page->press("Ctrl+F");
  ASSERT_TRUE(page->wait_for_messages(1));
  Engine::instance().settle(300ms);
  EXPECT_THAT(page->messages(), ElementsAre("key:find"));
}

}  // namespace
}  // namespace velmoran::engine_test
