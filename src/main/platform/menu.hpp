#pragma once
#include <string>

namespace velmoran::platform {

struct MenuItem {
  enum class Kind { plain, check, separator };
  Kind kind = Kind::plain;
  std::string id;     // empty for separators
  std::string label;  // "\t" separates the right-aligned shortcut hint
  bool enabled = true;
  bool checked = false;
};

// The native popup menu, built once. Chosen item ids reach the handler given to
// Platform::create_menu.
class Menu {
 public:
  virtual ~Menu() = default;
  // Pops up at the current mouse position over the main window.
  virtual void popup() = 0;
  virtual void set_item_text(const std::string& id, const std::string& label) = 0;
  virtual void set_item_enabled(const std::string& id, bool enabled) = 0;
  virtual bool is_checked(const std::string& id) const = 0;
};

}  // namespace velmoran::platform
