/*
 * Exercises the Qt platform layer against the real engine window: the window's title and logical
 * size, the resize and close callbacks, popup menus built from MenuItem lists, and the modal
 * Yes/No warning box. Each test reaches the platform through Engine::instance(). Anything that
 * depends on queued events is read only after wait_until reports success, so assertions never race
 * the event loop. Menu tests downcast the platform menu to the Qt PopupMenu so they can inspect
 * the QMenu actions directly. The warning-box test runs once per answer, with a timer pressing the
 * button and the expected result taken from the parameter.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include "engine_harness.hpp"
#include "platform/qt/popup_menu.hpp"
#include "platform/qt/qt_platform.hpp"

namespace velmoran::engine_test {
namespace {

using platform::MenuItem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Finds the engine window by its exact title among all top-level widgets. Returns null if none
// matches, which the callers turn into an assertion failure.
QWidget* top_level_window() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    if (widget->windowTitle() == "Velmoran") return widget;
  }
  return nullptr;
}

TEST(Window, IsTitledVelmoranWithA1200By800ClientArea) {
  auto& platform = Engine::instance().platform();
  QWidget* window = top_level_window();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  const double scale = platform.scale_factor();
  EXPECT_GT(scale, 0);
  const auto [width, height] = platform.client_size();
  // client_size is in physical pixels, so dividing by the scale gives the logical size. At scale
  // 2, a reported 2400x1600 gives 1200x800.
  EXPECT_DOUBLE_EQ(width / scale, 1200);
  EXPECT_DOUBLE_EQ(height / scale, 800);
}

TEST(Window, ReportsResizesInPhysicalPixelsAndOnlyAsksOnClose) {
  auto& platform = Engine::instance().platform();
  std::vector<std::pair<double, double>> sizes;
  int close_requests = 0;
  // The handlers capture locals by reference, so they are reset to empty at the end of the test,
  // before those locals go out of scope.
  platform.set_window_handlers({
      .resized = [&](double w, double h) { sizes.emplace_back(w, h); },
      .close_requested = [&] { ++close_requests; },
  });
  QWidget* window = top_level_window();
  ASSERT_NE(window, nullptr);
  window->resize(900, 500);
  // The resize is reported through the event loop, so the test waits for at least one report
  // before reading the last one.
  ASSERT_TRUE(Engine::instance().wait_until([&] { return !sizes.empty(); }));
  const double scale = platform.scale_factor();
  // The logical resize is expected back in physical pixels. At scale 1.5, 900x500 is reported as
  // 1350x750.
  EXPECT_EQ(sizes.back(), std::make_pair(900 * scale, 500 * scale));

  // Closing the window only invokes close_requested, once. The window stays visible, so quitting
  // is left to whatever the handler decides.
  window->close();
  EXPECT_EQ(close_requests, 1);
  EXPECT_TRUE(window->isVisible());
  platform.set_window_handlers({});
}

// Covers each item kind: a plain item whose label carries a tab-separated shortcut hint, a
// separator, a check item starting checked, and a plain item starting disabled. The two booleans
// are enabled then checked, as the assertions below bear out.
std::vector<MenuItem> sample_items() {
  return {
      {MenuItem::Kind::plain, "new-tab", "New Tab\tCtrl+T", true, false},
      {MenuItem::Kind::separator, "", "", true, false},
      {MenuItem::Kind::check, "toggle-warn", "Confirm before closing", true, true},
      {MenuItem::Kind::plain, "signout", "Sign out", false, false},
  };
}

TEST(PopupMenu, HoldsTheItemsInOrderWithTheirStates) {
  Engine::instance();
  std::vector<std::string> chosen;
  auto menu = Engine::instance().platform().create_menu(
      sample_items(), [&](const std::string& id) { chosen.push_back(id); });
  // The downcast relies on the Qt platform returning a PopupMenu from create_menu.
  QMenu* qmenu = static_cast<platform::qt::PopupMenu&>(*menu).menu();
  const QList<QAction*> actions = qmenu->actions();
  ASSERT_EQ(actions.size(), 4);
  EXPECT_EQ(actions[0]->text(), "New Tab\tCtrl+T");
  // The text after the tab is only displayed; no keyboard shortcut is registered on the action.
  EXPECT_TRUE(actions[0]->shortcut().isEmpty());
  EXPECT_TRUE(actions[1]->isSeparator());
  EXPECT_TRUE(actions[2]->isCheckable());
  EXPECT_TRUE(menu->is_checked("toggle-warn"));
  EXPECT_FALSE(actions[3]->isEnabled());

  menu->set_item_text("new-tab", "Open a tab");
  menu->set_item_enabled("signout", true);
  EXPECT_EQ(actions[0]->text(), "Open a tab");
  EXPECT_TRUE(actions[3]->isEnabled());
  // Unknown ids change nothing and read as unchecked.
  menu->set_item_text("nothing", "x");
  EXPECT_FALSE(menu->is_checked("nothing"));
  EXPECT_FALSE(menu->is_checked("new-tab"));
}

TEST(PopupMenu, PopsUpAtTheCursorAndDeliversChoicesAfterTheClick) {
  std::vector<std::string> chosen;
  auto menu = Engine::instance().platform().create_menu(
      sample_items(), [&](const std::string& id) { chosen.push_back(id); });
  QMenu* qmenu = static_cast<platform::qt::PopupMenu&>(*menu).menu();

  QCursor::setPos(300, 200);
  menu->popup();
  ASSERT_TRUE(Engine::instance().wait_until([&] { return qmenu->isVisible(); }));
  // The menu's top-left corner must land on the cursor position set just before popup.
  EXPECT_EQ(qmenu->pos(), QCursor::pos());

  qmenu->actions()[2]->trigger();
  // The choice arrives as a later event of the loop, never inside the menu's own handling;
  // the check item has already toggled itself by then.
  EXPECT_THAT(chosen, IsEmpty());
  ASSERT_TRUE(Engine::instance().wait_until([&] { return !chosen.empty(); }));
  EXPECT_THAT(chosen, ElementsAre("toggle-warn"));
  // Triggering the check item flipped it from its starting checked state, so is_checked now reads
  // false.
  EXPECT_FALSE(menu->is_checked("toggle-warn"));

  qmenu->actions()[0]->trigger();
  ASSERT_TRUE(Engine::instance().wait_until([&] { return chosen.size() == 2; }));
  EXPECT_THAT(chosen, ElementsAre("toggle-warn", "new-tab"));
  // Hides the popup so it does not stay open after the test.
  qmenu->hide();
}

// Pairs the button the timer presses with the value confirm_warning must return for it.
struct BoxCase {
  QMessageBox::StandardButton press;
  bool expected;
};

class WarningBox : public ::testing::TestWithParam<BoxCase> {};

TEST_P(WarningBox, IsAModalYesNoWarningWithoutOwner) {
  auto& platform = Engine::instance().platform();
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  // Starts non-null so the final check proves the box's parent was actually read as null, not left
  // untouched.
  QWidget* owner = reinterpret_cast<QWidget*>(1);
  // Something a worker posts while the box is up is handled only after it has been answered.
  std::vector<std::string> order;
  // After 50 ms a task is posted to the task queue while confirm_warning is still blocked on the
  // box.
  QTimer::singleShot(50, [&] { platform.task_queue()->post([&] { order.push_back("posted"); }); });
  // After 300 ms this finds the active modal box, records its properties and presses the
  // parameter's button. If no modal box is up it returns, and the assertions below fail.
  QTimer::singleShot(300, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr) return;
    title = box->windowTitle();
    text = box->text();
    icon = box->icon();
    buttons = box->standardButtons();
    owner = box->parentWidget();
    box->button(GetParam().press)->click();
  });
  // confirm_warning blocks until the box is answered, then returns the answer as a boolean.
  EXPECT_EQ(
      platform.confirm_warning("Close Velmoran", "Close Velmoran? All open tabs will be closed."),
      GetParam().expected);
  // Pushed as soon as confirm_warning returns. The wait then requires the posted task to have run
  // only after this point.
  order.push_back("answered");
  ASSERT_TRUE(Engine::instance().wait_until([&] { return order.size() == 2; }));
  EXPECT_THAT(order, ElementsAre("answered", "posted"));
  EXPECT_EQ(title, "Close Velmoran");
  EXPECT_EQ(text, "Close Velmoran? All open tabs will be closed.");
  EXPECT_EQ(icon, QMessageBox::Warning);
  EXPECT_EQ(buttons, QMessageBox::Yes | QMessageBox::No);
  EXPECT_EQ(owner, nullptr);
}

// Yes must yield true and No must yield false.
INSTANTIATE_TEST_SUITE_P(Answers, WarningBox,
                         ::testing::Values(BoxCase{QMessageBox::Yes, true},
                                           BoxCase{QMessageBox::No, false}));

}  // namespace
}  // namespace velmoran::engine_test
