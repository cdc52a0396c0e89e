/*
 * Feature tests for the console view: toggling it with the key from the toolbar or from the
 * console itself, how it and the page split the window height, which view may ask for evaluation,
 * and which page messages and navigations reach the console whether it is open or hidden.
 */
#include <gtest/gtest.h>

#include "feature_harness.hpp"
#include "velmoran/pages/console.hpp"

namespace velmoran::shell::testing {
namespace {

TEST(Console, TogglingMovesItAlongTheBottomAndShrinksThePage) {
  ShellHarness harness;
  EXPECT_FALSE(harness.console().visible);

  harness.send_toolbar("key:devconsole");
  EXPECT_TRUE(harness.state().console_open);
  EXPECT_TRUE(harness.console().visible);
  // With the 1200x800 window the console takes the bottom 240: y = 800 - 240 = 560, and the page
  // runs from 84 to 560, so it is 476 tall.
  EXPECT_EQ(harness.console().bounds, (platform::Rect{0, 560, 1200, 240}));
  EXPECT_EQ(harness.view_of(1).bounds, (platform::Rect{0, 84, 1200, 476}));

  // F12 inside the console closes it again.
  harness.console().send("key:devconsole");
  // The console's key posts an event, so the queue must be run before it takes effect.
  harness.run();
  EXPECT_FALSE(harness.state().console_open);
  EXPECT_FALSE(harness.console().visible);
  // Closed, the console is 0 tall at the bottom edge and the page gets 800 - 84 = 716.
  EXPECT_EQ(harness.console().bounds, (platform::Rect{0, 800, 1200, 0}));
  EXPECT_EQ(harness.view_of(1).bounds, (platform::Rect{0, 84, 1200, 716}));
}

TEST(Console, PageHeightNeverGoesBelowZero) {
  ShellHarness harness;
  harness.post(events::ToggleConsole{});
  harness.platform.resize_window(1000, 300);
  harness.run();
  // In a 300-tall window the console starts at 60, above the page's top of 84, so the page height
  // is held at 0 rather than -24.
  EXPECT_EQ(harness.view_of(1).bounds, (platform::Rect{0, 84, 1000, 0}));
  EXPECT_EQ(harness.console().bounds, (platform::Rect{0, 60, 1000, 240}));
}

TEST(Console, EvaluatesOnlyForTheConsoleView) {
  ShellHarness harness;
  auto& page = harness.view_of(1);

  harness.send_page(1, "shell-eval:document.title='x'");
  // Evaluation asked for by a page is ignored; no eval wrapper reaches it.
  EXPECT_TRUE(page.scripts_starting_with("(function(){try{var _r=eval(").empty());

  harness.console().send("shell-eval:1+1");
  EXPECT_EQ(page.last_script(), pages::eval_wrapper("1+1"));

  const auto count = page.scripts.size();
  harness.console().send("reload");
  harness.run();
  EXPECT_EQ(page.scripts.size(), count);
}

TEST(Console, EvaluationGoesToTheActiveTab) {
  ShellHarness harness;
  harness.post(events::NewTab{});
  harness.console().send("shell-eval:2*3");
  // The console evaluates in the active tab, here the new tab 2.
  EXPECT_EQ(harness.view_of(2).last_script(), pages::eval_wrapper("2*3"));
}

TEST(Console, PageOutputAndResultsReachTheConsoleViewOpenOrHidden) {
  ShellHarness harness;
  auto& console = harness.console();

  harness.send_page(1, R"(console-log:{"t":"vyr","m":"hello"})");
  EXPECT_EQ(console.last_script(), pages::console_entry_script("vyr", "hello"));
  harness.send_page(1, R"(console-log:{"m":3})");
  // A log without "t" gets the type "log", and a non-string "m" gives empty text.
  EXPECT_EQ(console.last_script(), pages::console_entry_script("log", ""));

  harness.send_page(1, R"(console-result:{"ok":true,"value":"2"})");
  EXPECT_EQ(console.last_script(), pages::console_result_script(true, "2"));
  harness.send_page(1, R"(console-result:{"ok":false})");
  // A result without "value" shows "undefined".
  EXPECT_EQ(console.last_script(), pages::console_result_script(false, "undefined"));

  const auto count = console.scripts.size();
  harness.send_page(1, "console-log:not json");
  // Unparsable log text adds nothing to the console.
  EXPECT_EQ(console.scripts.size(), count);

  harness.navigate_view(1, "https://a.example/");
  EXPECT_EQ(console.last_script(), pages::console_net_script("https://a.example/"));
  harness.navigate_view(1, "about:blank");
  harness.navigate_view(1, "data:text/html,x");
  // about:blank and data: navigations add no network line, so the last line is still the https
  // one.
  EXPECT_EQ(console.last_script(), pages::console_net_script("https://a.example/"));
}

}  // namespace
}  // namespace velmoran::shell::testing
