#include "platform/qt/popup_menu.hpp"

#include <QAction>
#include <QCursor>
#include <QMenu>

namespace velmoran::platform::qt {
namespace {

// The dynamic property name used both to tag actions and by find(). The two must stay the same.
const char* const item_id_property = "velmoranItemId";

}  // namespace

// Builds the QMenu once from the items. Each non-separator action carries its item id in a dynamic
// property, which find() matches to change text or enabled state, or to read the check state. Ids
// that match no action are ignored by the setters and read as unchecked.
PopupMenu::PopupMenu(const std::vector<MenuItem>& items,
                     std::function<void(const std::string&)> chosen)
    : menu_(std::make_unique<QMenu>()) {
  for (const MenuItem& item : items) {
    if (item.kind == MenuItem::Kind::separator) {
      menu_->addSeparator();
      continue;
    }
    // A tab in the label puts the shortcut hint in the right-hand column; no accelerator
    // is registered, the pages handle the keys.
    QAction* action = menu_->addAction(QString::fromStdString(item.label));
    action->setProperty(item_id_property, QString::fromStdString(item.id));
    action->setEnabled(item.enabled);
    if (item.kind == MenuItem::Kind::check) {
      action->setCheckable(true);
      action->setChecked(item.checked);
    }
    // The lambda holds copies of the id and the handler. With menu_ as the context object, the
    // connection ends when the menu is destroyed, and the queued delivery runs chosen only after
    // the popup has closed.
    QObject::connect(
        action, &QAction::triggered, menu_.get(),
        [id = item.id, chosen] {
          if (chosen) chosen(id);
        },
        Qt::QueuedConnection);
  }
}

PopupMenu::~PopupMenu() = default;

void PopupMenu::popup() { menu_->popup(QCursor::pos()); }

// A linear scan in which the first matching action wins when ids repeat. Separators are skipped
// because their missing property reads as an empty string and would otherwise match an empty id.
QAction* PopupMenu::find(const std::string& id) const {
  const QString wanted = QString::fromStdString(id);
  for (QAction* action : menu_->actions()) {
    if (!action->isSeparator() && action->property(item_id_property).toString() == wanted) {
      return action;
    }
  }
  return nullptr;
}

void PopupMenu::set_item_text(const std::string& id, const std::string& label) {
  if (QAction* action = find(id)) action->setText(QString::fromStdString(label));
}

void PopupMenu::set_item_enabled(const std::string& id, bool enabled) {
  if (QAction* action = find(id)) action->setEnabled(enabled);
}

bool PopupMenu::is_checked(const std::string& id) const {
  const QAction* action = find(id);
  return action != nullptr && action->isChecked();
}

}  // namespace velmoran::platform::qt
