#pragma once
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/menu.hpp"
#include "platform/view.hpp"
#include "velmoran/error.hpp"

namespace velmoran::platform {

// Thread-safe handle onto the UI thread's queue. post never blocks, keeps order,
// and silently drops tasks once the loop has ended.
class TaskQueue {
 public:
  virtual ~TaskQueue() = default;
  virtual void post(std::function<void()> task) = 0;
};

struct WindowHandlers {
  // New client size in physical pixels.
  std::function<void(double width, double height)> resized;
  std::function<void()> close_requested;
};

// The main window, view factory, menu, dialogs and loop control. UI thread only,
// except task_queue(), whose result may be used from any thread.
class Platform {
 public:
  virtual ~Platform() = default;

  // Physical pixels per logical pixel, read once after the window was built.
  virtual double scale_factor() const = 0;
  // Client size in physical pixels.
  virtual std::pair<double, double> client_size() const = 0;
  virtual void set_window_handlers(WindowHandlers handlers) = 0;

  virtual Result<std::unique_ptr<View>> create_view(ViewSpec view_spec, ViewHandlers handlers) = 0;
  virtual std::unique_ptr<Menu> create_menu(std::vector<MenuItem> items,
                                            std::function<void(const std::string& id)> chosen) = 0;
  // Modal Yes/No box with the warning icon and no owner window; true for Yes.
  virtual bool confirm_warning(const std::string& title, const std::string& text) = 0;

  virtual std::shared_ptr<TaskQueue> task_queue() = 0;
  // Ends the event loop; the process exits with status.
  virtual void quit(int status) = 0;
};

}  // namespace velmoran::platform
