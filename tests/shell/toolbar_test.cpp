/*
 * Checks how toolbar input becomes shell events. Tab numbers are parsed strictly, each key name
 * and toolbar message posts exactly one event or none, and the account button depends on whether a
 * session exists. RecordingContext lets these checks read posted events without running their
 * handlers. The last two tests use the full harness to read the scripts pushed back into the
 * toolbar.
 */
#include <gtest/gtest.h>

#include <variant>

#include "shell/toolbar/key_handler.hpp"
#include "shell/toolbar/tab_number.hpp"
#include "shell/toolbar/toolbar_messages.hpp"
#include "shell_harness.hpp"

namespace velmoran::shell {
namespace {

using testing::RecordingContext;
using testing::ShellHarness;

TEST(TabNumber, AcceptsOnlyPlainUnsigned32BitDecimals) {
  // Only an optional plus sign followed by decimal digits is accepted, leading zeros included;
  // values above 4294967295 fail, as do a lone sign, a minus, spaces, a hex prefix and trailing
  // letters.
  const std::pair<std::string_view, std::optional<TabId>> cases[] = {
      {"1", 1},
      {"+7", 7},
      {"007", 7},
      {"+0", 0},
      {"4294967295", 4294967295u},
      {"4294967296", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"+", std::nullopt},
      {"-1", std::nullopt},
      {"-", std::nullopt},
      {"++1", std::nullopt},
      {"1a", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"0x1", std::nullopt},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(parse_tab_number(text), expected);
  }
}

template <class Event>
bool holds(const std::vector<ShellEvent>& events) {
  // True only when exactly one event was posted and it has the given type, so a handler that posts
  // twice also fails.
  return events.size() == 1 && std::holds_alternative<Event>(events.front());
}

TEST(KeyHandler, PostsTheEventOfEachKeyName) {
  RecordingContext recording;
  auto& context = recording.context();
  // closetab closes the active tab, so an active id of 5 shows where the event's tab comes from.
  context.state.active_tab = 5;

  handle_key(context, "find");
  EXPECT_TRUE(holds<events::ShowFindBar>(recording.take_events()));
  handle_key(context, "back");
  EXPECT_TRUE(holds<events::GoBack>(recording.take_events()));
  handle_key(context, "newtab");
  EXPECT_TRUE(holds<events::NewTab>(recording.take_events()));
  handle_key(context, "reload");
  EXPECT_TRUE(holds<events::Reload>(recording.take_events()));
  handle_key(context, "forward");
  EXPECT_TRUE(holds<events::GoForward>(recording.take_events()));
  handle_key(context, "focusurl");
  EXPECT_TRUE(holds<events::FocusAddressBar>(recording.take_events()));
  handle_key(context, "devconsole");
  EXPECT_TRUE(holds<events::ToggleConsole>(recording.take_events()));

  handle_key(context, "closetab");
  auto events = recording.take_events();
  ASSERT_TRUE(holds<events::CloseTab>(events));
  EXPECT_EQ(std::get<events::CloseTab>(events.front()).tab, 5u);

  // Key names match exactly, so a different case, an unknown key or a trailing space posts
  // nothing.
  for (std::string_view unknown : {"", "Find", "f5", "newtab "}) {
    handle_key(context, unknown);
    EXPECT_TRUE(recording.take_events().empty()) << unknown;
  }
}

TEST(ToolbarMessages, PostTheirEventsAndIgnoreTheRest) {
  RecordingContext recording;
  auto& context = recording.context();

  // Everything after find: is passed through, spaces included, and an empty search still posts
  // FindText.
  handle_toolbar_message(context, "find:Hello world");
  auto events = recording.take_events();
  ASSERT_TRUE(holds<events::FindText>(events));
  EXPECT_EQ(std::get<events::FindText>(events.front()).text, "Hello world");

  handle_toolbar_message(context, "find:");
  events = recording.take_events();
  ASSERT_TRUE(holds<events::FindText>(events));
  EXPECT_EQ(std::get<events::FindText>(events.front()).text, "");

  handle_toolbar_message(context, "find-next");
  EXPECT_TRUE(holds<events::FindNext>(recording.take_events()));
  handle_toolbar_message(context, "find-prev");
  EXPECT_TRUE(holds<events::FindPrevious>(recording.take_events()));
  handle_toolbar_message(context, "find-close");
  EXPECT_TRUE(holds<events::CloseFindBar>(recording.take_events()));
  handle_toolbar_message(context, "tab-new");
  EXPECT_TRUE(holds<events::NewTab>(recording.take_events()));
  handle_toolbar_message(context, "menu");
  EXPECT_TRUE(holds<events::ShowMenu>(recording.take_events()));
  // The key: prefix routes to the same key names as handle_key.
  handle_toolbar_message(context, "key:newtab");
  EXPECT_TRUE(holds<events::NewTab>(recording.take_events()));

  // Tab numbers go through the strict parser, so +003 selects tab 3.
  handle_toolbar_message(context, "tab-select:+003");
  events = recording.take_events();
  ASSERT_TRUE(holds<events::SelectTab>(events));
  EXPECT_EQ(std::get<events::SelectTab>(events.front()).tab, 3u);

  handle_toolbar_message(context, "tab-close:12");
  events = recording.take_events();
  ASSERT_TRUE(holds<events::CloseTab>(events));
  EXPECT_EQ(std::get<events::CloseTab>(events.front()).tab, 12u);

  // Matching is exact and case-sensitive, bad tab numbers post nothing, and page messages such as
  // shell-eval and clear-history are not toolbar messages.
  for (std::string_view ignored :
       {"tab-select:-1", "tab-close:", "tab-select:2x", "Menu", "menu ", "TAB-NEW", "shell-eval:1",
        "nav", "", "find-nexts", "clear-history"}) {
    handle_toolbar_message(context, ignored);
    EXPECT_TRUE(recording.take_events().empty()) << ignored;
  }
}

TEST(ToolbarMessages, AccountOpensThePageWhenSignedInElseStartsASignIn) {
  RecordingContext recording;
  auto& context = recording.context();

  // With no session the button starts a sign-in; once a session exists it opens about:account
  // instead.
  handle_toolbar_message(context, "account");
  EXPECT_TRUE(holds<events::StartSignIn>(recording.take_events()));

  context.state.session.emplace().email = "a@b.example";
  handle_toolbar_message(context, "account");
  auto events = recording.take_events();
  ASSERT_TRUE(holds<events::OpenInternalPage>(events));
  EXPECT_EQ(std::get<events::OpenInternalPage>(events.front()).url, "about:account");
}

TEST(ToolbarBridge, FocusAddressBarFocusesTheToolbarThenSelectsTheField) {
  ShellHarness shell;
  shell.post(events::FocusAddressBar{});
  // The toolbar view receives focus once, and the last script then selects the address field.
  EXPECT_EQ(shell.toolbar().focus_count, 1);
  EXPECT_EQ(shell.toolbar().last_script(), "window.__focusUrl && window.__focusUrl();");
}

TEST(ToolbarBridge, TabStripCarriesLabelsIconsAndTheActiveTab) {
  ShellHarness shell;
  // Tab 1 shows a vyr page, so its strip entry carries a host title and icon. The new tab 2 is
  // labelled New tab with no icon, and the trailing 2 marks it active.
  shell.show_vyr_page(1, "vyr://home.example");
  shell.post(events::NewTab{});
  EXPECT_EQ(shell.last_toolbar_script("window.__setTabs"),
            "window.__setTabs && window.__setTabs([{\"id\":1,\"title\":\"home.example\","
            "\"icon\":\"https://home.example/favicon.ico\"},{\"id\":2,\"title\":\"New tab\","
            "\"icon\":\"\"}], 2);");
  // The new tab has no history to walk, so Back and Forward are both off.
  EXPECT_EQ(shell.last_nav_script(), "window.__setNav && window.__setNav(false, false);");
}

}  // namespace
}  // namespace velmoran::shell
