#pragma once
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.hpp"

// A recording stand-in for the window, its views, the menu and the event loop, for tests
// that drive the shell without a web engine. Everything a view or menu was told stays
// readable after the shell has destroyed it.
namespace velmoran::fakes {

// What one view was created with and told since.
struct FakeViewRecord {
  std::size_t index = 0;  // creation order over the whole platform
  platform::ViewSpec view_spec;
  platform::ViewHandlers handlers;
  platform::Rect bounds;
  bool visible = true;
  std::vector<std::string> scripts;  // every eval, in order
  std::vector<std::string> loads;    // every load_url, in order
  int focus_count = 0;
  int clear_browsing_data_count = 0;
  bool destroyed = false;

  // Delivers what a page posted with window.ipc.postMessage.
  void send(std::string_view message) const;
  // The last script evaluated, or empty.
  std::string last_script() const;
  // Scripts that start with `prefix`, in order.
  std::vector<std::string> scripts_starting_with(std::string_view prefix) const;
};

struct FakeMenuRecord {
  std::vector<platform::MenuItem> items;
  std::function<void(const std::string&)> chosen;
  int popup_count = 0;
  bool destroyed = false;

  platform::MenuItem* find(const std::string& id);
  const platform::MenuItem* find(const std::string& id) const;
  // Ticks or unticks a check item as a user would before choosing it.
  void set_checked(const std::string& id, bool checked);
  // A user picks the item: delivered through the chosen callback.
  void choose(const std::string& id) const;
};

// The UI thread's queue. Tasks wait until the test drains them with run_all(); once the
// loop has been stopped (quit) further posts are dropped, as on the real loop.
class FakeTaskQueue : public platform::TaskQueue {
 public:
  void post(std::function<void()> task) override;
  // Runs queued tasks in order, including those posted while running, until none is
  // left or the loop stopped. Returns how many ran.
  std::size_t run_all();
  std::size_t pending() const;
  void stop();
  bool stopped() const;

 private:
  mutable std::mutex mutex_;
  std::deque<std::function<void()>> tasks_;
  bool stopped_ = false;
};

class FakePlatform : public platform::Platform {
 public:
  FakePlatform();

  // Platform
  double scale_factor() const override { return scale_factor_; }
  std::pair<double, double> client_size() const override { return client_size_; }
  void set_window_handlers(platform::WindowHandlers handlers) override;
  Result<std::unique_ptr<platform::View>> create_view(platform::ViewSpec view_spec,
                                                      platform::ViewHandlers handlers) override;
  std::unique_ptr<platform::Menu> create_menu(
      std::vector<platform::MenuItem> items,
      std::function<void(const std::string& id)> chosen) override;
  bool confirm_warning(const std::string& title, const std::string& text) override;
  std::shared_ptr<platform::TaskQueue> task_queue() override { return queue_; }
  void quit(int status) override;

  // Test controls.
  void set_scale_factor(double factor) { scale_factor_ = factor; }
  void set_client_size(double width, double height) { client_size_ = {width, height}; }
  // The next `count` create_view calls fail.
  void fail_next_views(int count) { failing_views_ = count; }
  // Answers for the coming confirm_warning calls, in order; when none is left the answer
  // is `default_confirm_answer`.
  void script_confirm_answers(std::vector<bool> answers);
  bool default_confirm_answer = true;

  // Simulated window events (physical pixels).
  void resize_window(double width, double height) const;
  void request_close() const;
  // Runs every queued task; see FakeTaskQueue::run_all.
  std::size_t run_pending() { return queue_->run_all(); }

  // Records.
  FakeTaskQueue& queue() { return *queue_; }
  const std::vector<std::shared_ptr<FakeViewRecord>>& views() const { return views_; }
  // The record of a view this platform created.
  std::shared_ptr<FakeViewRecord> record_of(const platform::View& view) const;
  // Views the shell has not destroyed yet, in creation order.
  std::vector<std::shared_ptr<FakeViewRecord>> live_views() const;
  const std::shared_ptr<FakeMenuRecord>& menu() const { return menu_; }
  struct ConfirmCall {
    std::string title;
    std::string text;
  };
  const std::vector<ConfirmCall>& confirm_calls() const { return confirm_calls_; }
  std::optional<int> quit_status() const { return quit_status_; }

 private:
  double scale_factor_ = 1;
  std::pair<double, double> client_size_{1200, 800};
  platform::WindowHandlers window_handlers_;
  int failing_views_ = 0;
  std::deque<bool> confirm_answers_;
  std::shared_ptr<FakeTaskQueue> queue_;
  std::vector<std::shared_ptr<FakeViewRecord>> views_;
  std::map<const platform::View*, std::shared_ptr<FakeViewRecord>> records_by_view_;
  std::shared_ptr<FakeMenuRecord> menu_;
  std::vector<ConfirmCall> confirm_calls_;
  std::optional<int> quit_status_;
};

}  // namespace velmoran::fakes
