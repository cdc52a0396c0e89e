#pragma once
#include <functional>
#include <string>
#include <string_view>

namespace velmoran::platform {

// Logical pixels.
struct Rect {
  double x = 0;
  double y = 0;
  double width = 0;
  double height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// What a view reports to the shell. All are called on the UI thread; any may be empty.
struct ViewHandlers {
  // Text a page sent with window.ipc.postMessage.
  std::function<void(std::string_view)> message;
  // A main-frame navigation is starting (always allowed to proceed).
  std::function<void(const std::string& url)> navigation_starting;
  // The main frame finished loading; the view's current address.
  std::function<void(const std::string& url)> load_finished;
  // A page asked for a new window; the window itself is always refused.
  std::function<void(const std::string& url)> new_window;
  std::function<void(const std::string& url, const std::string& path)> download_started;
  // path is empty when the engine reports none.
  std::function<void(const std::string& url, const std::string& path, bool ok)> download_finished;
};

struct ViewSpec {
  Rect bounds;
  // Initial content: html when not empty, otherwise initial_url is loaded.
  std::string html;
  std::string initial_url = "about:blank";
  // Runs in every document of the view before the page's own scripts.
  std::string document_creation_script;
};

// One embedded web view. Engine errors are ignored by design, so calls return nothing.
class View {
 public:
  virtual ~View() = default;
  virtual void set_bounds(Rect bounds) = 0;
  virtual void set_visible(bool visible) = 0;
  virtual void load_url(const std::string& url) = 0;
  // Evaluates without waiting for, or reporting, a result.
  virtual void eval(const std::string& script) = 0;
  virtual void focus() = 0;
  // Clears the browsing data of the profile all views share.
  virtual void clear_browsing_data() = 0;
};

}  // namespace velmoran::platform
