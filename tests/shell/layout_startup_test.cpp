/*
 * Tests shell startup, view layout, window closing and menu commands against the fake platform.
 * start_shell creates three views: the toolbar, the console and the first tab's content. Failing
 * to create any of them makes it return an error, and the first command-line argument chooses the
 * first page. Layout puts the toolbar at the top (84 tall, or 128 with the find bar), a 240-tall
 * console at the bottom, and the content view in the band between, clamped at zero. Physical
 * window sizes are divided by the scale factor. Closing the window consults the warn_on_close
 * preference before quitting.
 */
#include <gtest/gtest.h>

#include "shell/layout/layout.hpp"
#include "shell_harness.hpp"
#include "velmoran/pages/console.hpp"
#include "velmoran/pages/shortcuts.hpp"
#include "velmoran/pages/toolbar.hpp"
#include "velmoran/storage/prefs.hpp"

namespace velmoran::shell {
namespace {

using platform::Rect;
using testing::opened_site;
using testing::ShellHarness;

TEST(Startup, BuildsToolbarHiddenConsoleAndTabOneOnTheHomeSite) {
  ShellHarness shell;
  ASSERT_EQ(shell.platform.views().size(), 3u);

  const auto& toolbar = shell.toolbar();
  EXPECT_EQ(toolbar.view_spec.html, pages::toolbar_page_html());
  // The toolbar spans the full 1200 width and is 84 logical pixels tall.
  EXPECT_EQ(toolbar.bounds, (Rect{0, 0, 1200, 84}));

  const auto& console = shell.console();
  EXPECT_EQ(console.view_spec.html, pages::console_page_html());
  // The console is placed 240 tall at the bottom (800-240=560) but starts hidden.
  EXPECT_EQ(console.view_spec.bounds, (Rect{0, 560, 1200, 240}));
  EXPECT_FALSE(console.visible);

  const auto& content = shell.view_of(1);
  EXPECT_EQ(content.view_spec.initial_url, "about:blank");
  EXPECT_TRUE(content.view_spec.html.empty());
  EXPECT_EQ(content.view_spec.document_creation_script, pages::content_document_creation_script());
  // The content view fills the rest, 800-84=716 pixels under the toolbar.
  EXPECT_EQ(content.bounds, (Rect{0, 84, 1200, 716}));
  EXPECT_TRUE(content.visible);

  EXPECT_EQ(shell.state().active_tab, 1u);
  // Tab ids start at 1, so the next one handed out is 2.
  EXPECT_EQ(shell.state().next_tab_id, 2u);
  // With no arguments, the first tab opens the home site.
  EXPECT_EQ(shell.flows(), (std::vector{opened_site("home.example", 1)}));
  EXPECT_EQ(shell.last_nav_script(), "window.__setNav && window.__setNav(false, false);");
  EXPECT_NE(shell.platform.menu(), nullptr);
}

TEST(Startup, TheFirstArgumentChoosesTheFirstPage) {
  {
    ShellHarness shell({"vyr://shop.example/"});
    EXPECT_EQ(shell.flows(), (std::vector{opened_site("shop.example", 1)}));
  }
  {
    // Only one final slash goes on this path.
    ShellHarness shell({"vyr://shop.example//", "ignored"});
    // Of the two trailing slashes only one is removed, leaving shop.example/ as the site. Only the
    // first argument is used.
    EXPECT_EQ(shell.flows(), (std::vector{opened_site("shop.example/", 1)}));
  }
  {
    ShellHarness shell({"https://example.com/start"});
    // A web address loads straight into the view and starts no site flow.
    EXPECT_TRUE(shell.flows().empty());
    EXPECT_EQ(shell.view_of(1).loads, (std::vector<std::string>{"https://example.com/start"}));
  }
  {
    // A bare host goes to the engine unchanged: no search, no probe.
    ShellHarness shell({"example.com"});
    EXPECT_TRUE(shell.flows().empty());
    EXPECT_EQ(shell.view_of(1).loads, (std::vector<std::string>{"example.com"}));
  }
}

TEST(Startup, FailsWhenAViewCannotBeCreated) {
  // Each of the three view creations is made to fail in turn.
  for (int failing_view = 0; failing_view < 3; ++failing_view) {
    SCOPED_TRACE(failing_view);
    testing::TempFolder folder;
    auto store = storage::Store::open(folder.path() / "velmoran.db");
    ASSERT_TRUE(store);
    fakes::FakePlatform platform;
    // Let the views before the failing one succeed.
    std::unique_ptr<Shell> shell;
    ShellSettings settings;
    settings.data_folder = folder.path();
    for (int i = 0; i < failing_view; ++i) {
      (void)platform.create_view({}, {});
    }
    platform.fail_next_views(1);
    auto started = start_shell(platform, *store, settings, {},
                               std::make_unique<testing::RecordingSiteFlows>(
                                   std::make_shared<std::vector<testing::FlowRequest>>()));
    // Instead of a shell, start_shell returns an error whose description is not empty.
    ASSERT_FALSE(started);
    EXPECT_FALSE(started.error().describe().empty());
  }
}

TEST(Layout, ResizingKeepsTheBandBetweenToolbarAndConsole) {
  ShellHarness shell;
  shell.platform.resize_window(1000, 600);
  EXPECT_EQ(shell.toolbar().bounds, (Rect{0, 0, 1000, 84}));
  EXPECT_EQ(shell.view_of(1).bounds, (Rect{0, 84, 1000, 516}));
  // With the console closed it collapses to zero height at the bottom edge, so the content runs
  // from 84 to 600, which is 516 tall.
  EXPECT_EQ(shell.console().bounds, (Rect{0, 600, 1000, 0}));

  shell.platform.resize_window(500, 60);
  // A window shorter than the toolbar clamps the content height to 0 rather than making it
  // negative.
  EXPECT_EQ(shell.view_of(1).bounds, (Rect{0, 84, 500, 0}));

  shell.state().console_open = true;
  shell.platform.resize_window(800, 300);
  // An open console keeps its 240 height from the bottom (300-240=60), even over the toolbar, and
  // the content again clamps to 0.
  EXPECT_EQ(shell.console().bounds, (Rect{0, 60, 800, 240}));
  EXPECT_EQ(shell.view_of(1).bounds, (Rect{0, 84, 800, 0}));

  shell.state().find_bar_open = true;
  shell.platform.resize_window(800, 600);
  EXPECT_EQ(shell.toolbar().bounds, (Rect{0, 0, 800, 128}));
  // The find bar raises the toolbar to 128. With the console open, the content gets
  // 600-128-240=232.
  EXPECT_EQ(shell.view_of(1).bounds, (Rect{0, 128, 800, 232}));
}

TEST(Layout, PhysicalSizesAreDividedByTheStartupScale) {
  ShellHarness shell;
  // At scale 2, a 2400x1600 physical resize is stored as 1200x800 logical and laid out exactly as
  // at startup.
  shell.context().scale_factor = 2;
  shell.platform.resize_window(2400, 1600);
  EXPECT_EQ(shell.state().window_size.width, 1200);
  EXPECT_EQ(shell.state().window_size.height, 800);
  EXPECT_EQ(shell.view_of(1).bounds, (Rect{0, 84, 1200, 716}));
}

TEST(WindowClose, FollowsTheCloseConfirmation) {
  {
    ShellHarness shell;
    storage::set_bool_pref(shell.context().settings.data_folder, "warn_on_close", true);
    shell.platform.default_confirm_answer = false;
    // With warn_on_close on, a refused confirmation leaves the app running with tab 1 open.
    // Accepting it quits with status 0.
    shell.platform.request_close();
    EXPECT_EQ(shell.platform.confirm_calls().size(), 1u);
    EXPECT_EQ(shell.platform.quit_status(), std::nullopt);
    EXPECT_EQ(shell.tab_ids(), (std::vector<TabId>{1}));

    shell.platform.default_confirm_answer = true;
    shell.platform.request_close();
    EXPECT_EQ(shell.platform.quit_status(), 0);
  }
  {
    ShellHarness shell;
    storage::set_bool_pref(shell.context().settings.data_folder, "warn_on_close", false);
    // With the preference off, the close quits at once without asking.
    shell.platform.request_close();
    EXPECT_TRUE(shell.platform.confirm_calls().empty());
    EXPECT_EQ(shell.platform.quit_status(), 0);
  }
}

TEST(MenuCommands, RunTheirActionsAndIgnoreUnknownIds) {
  ShellHarness shell;
  shell.post(events::MenuCommand{"new-tab"});
  EXPECT_EQ(shell.tab_ids(), (std::vector<TabId>{1, 2}));
  shell.post(events::MenuCommand{"history"});
  EXPECT_EQ(shell.tab(2).address, "about:history");
  shell.post(events::MenuCommand{"bookmarks"});
  EXPECT_EQ(shell.tab(2).address, "about:bookmarks");
  shell.post(events::MenuCommand{"downloads"});
  EXPECT_EQ(shell.tab(2).address, "about:downloads");
  shell.post(events::MenuCommand{"about"});
  EXPECT_EQ(shell.tab(2).address, "about:version");
  shell.post(events::MenuCommand{"home"});
  EXPECT_EQ(shell.flows().back(), opened_site("home.example", 2));

  // With a session present, the sign-in item opens the account page.
  shell.state().session.emplace().email = "a@b.example";
  shell.post(events::MenuCommand{"signin"});
  EXPECT_EQ(shell.tab(2).address, "about:account");

  const auto scripts = shell.view_of(2).scripts.size();
  // Unknown and empty ids write no script and open no tab.
  shell.post(events::MenuCommand{"no-such-item"});
  shell.post(events::MenuCommand{""});
  EXPECT_EQ(shell.view_of(2).scripts.size(), scripts);
  EXPECT_EQ(shell.tab_ids(), (std::vector<TabId>{1, 2}));

  // Quit goes through the close confirmation, so the fake is set to answer yes.
  shell.platform.default_confirm_answer = true;
  shell.post(events::MenuCommand{"quit"});
  EXPECT_EQ(shell.platform.quit_status(), 0);
}

}  // namespace
}  // namespace velmoran::shell
