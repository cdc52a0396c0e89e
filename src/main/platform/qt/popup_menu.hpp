#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/menu.hpp"

class QAction;
class QMenu;

namespace velmoran::platform::qt {

// The native popup menu. A chosen item reaches `chosen` on the UI thread after the popup
// has closed, as a queued event of the loop.
class PopupMenu final : public Menu {
 public:
  PopupMenu(const std::vector<MenuItem>& items, std::function<void(const std::string&)> chosen);
  ~PopupMenu() override;

  void popup() override;
  void set_item_text(const std::string& id, const std::string& label) override;
  void set_item_enabled(const std::string& id, bool enabled) override;
  bool is_checked(const std::string& id) const override;

  // For tests: the Qt menu behind it.
  QMenu* menu() const { return menu_.get(); }

 private:
  QAction* find(const std::string& id) const;

  std::unique_ptr<QMenu> menu_;
};

}  // namespace velmoran::platform::qt
