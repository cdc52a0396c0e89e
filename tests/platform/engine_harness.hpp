#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/view.hpp"

namespace velmoran::platform::qt {
class QtPlatform;
class QtView;
}  // namespace velmoran::platform::qt

// A real Qt WebEngine for tests: pages are loaded into views of the shipped backend, their
// window.ipc messages and callbacks are recorded, and waits run the event loop with a bound.
namespace velmoran::engine_test {

using namespace std::chrono_literals;

struct Download {
  std::string url;
  std::string path;
  std::optional<bool> ok;  // set once the download has ended
};

// Everything one view reported, in arrival order per kind.
struct Reports {
  std::vector<std::string> messages;
  std::vector<std::string> navigations;
  std::vector<std::string> loads;
  std::vector<std::string> new_windows;
  std::vector<Download> downloads;
};

class PageUnderTest {
 public:
  PageUnderTest(std::unique_ptr<platform::View> view, std::shared_ptr<Reports> reports);
  ~PageUnderTest();

  platform::View& view() { return *view_; }
  platform::qt::QtView& qt_view();
  const Reports& reports() const { return *reports_; }
  const std::vector<std::string>& messages() const { return reports_->messages; }
  void clear_messages() { reports_->messages.clear(); }

  // Waits until at least `count` messages have arrived.
  bool wait_for_messages(std::size_t count, std::chrono::milliseconds timeout = 10s);
  // Waits until the view has reported `count` finished loads.
  bool wait_for_loads(std::size_t count, std::chrono::milliseconds timeout = 15s);

  // Evaluates an expression in the page and returns JSON.stringify of its value
  // ("undefined" when it has none); nullopt when the engine gave no answer in time.
  std::optional<std::string> evaluate(const std::string& expression);
  // Same, for a value that is a string: its text.
  std::optional<std::string> evaluate_text(const std::string& expression);

  // Real input events, delivered to the view's render widget. Key names as QKeySequence
  // knows them: "Ctrl+Shift+T", "F12", "Alt+Left", "Return", "a".
  void press(const std::string& keys);
  void type_text(const std::string& text);
  // A real mouse click at the centre of the first element matching `selector`;
  // false when there is no such element.
  bool click(const std::string& selector);

 private:
  std::unique_ptr<platform::View> view_;
  std::shared_ptr<Reports> reports_;
};

// The one engine of the test process (QApplication, window, profile in a temporary folder).
class Engine {
 public:
  static Engine& instance();
  // Ends the engine; called once after the last test.
  static void shut_down();

  platform::qt::QtPlatform& platform() { return *platform_; }
  const std::filesystem::path& folder() const { return folder_; }
  std::filesystem::path downloads_folder() const;

  // A 1000 x 700 view at the top left showing `html` (or `url` when html is empty);
  // returns once its first load has finished.
  std::unique_ptr<PageUnderTest> open(const std::string& html,
                                      const std::string& document_creation_script = {},
                                      const std::string& url = "about:blank");
  // Runs the event loop until `done` is true or the time is up; returns `done()`.
  bool wait_until(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s);
  // Runs the event loop for a while, for checks that something does not happen.
  void settle(std::chrono::milliseconds duration = 500ms);

 private:
  Engine();
  ~Engine();

  std::filesystem::path folder_;
  std::unique_ptr<platform::qt::QtPlatform> platform_;
};

// Sets what a headless engine needs in this process (offscreen platform, no sandbox when
// running as root, small shared memory) and points HOME into `home`. Tests only.
void prepare_environment(const std::filesystem::path& home);

}  // namespace velmoran::engine_test
