/*
 * Implements the platform for tests by recording what the shell does. Each created view and the
 * menu get a shared record that both the object and the test hold, so what a destroyed view or
 * menu was told stays readable. FakeTaskQueue holds posted tasks under a mutex until run_all
 * drains them; quit stops it and discards what is queued. create_view can be made to fail a set
 * number of times, and confirm_warning answers from a scripted queue before falling back to a
 * default.
 */
#include "fake_platform.hpp"

#include <algorithm>
#include <iterator>
#include <utility>

namespace velmoran::fakes {

namespace {

class FakeView : public platform::View {
 public:
  explicit FakeView(std::shared_ptr<FakeViewRecord> record) : record_(std::move(record)) {}
  // The platform keeps every record in views_, so live_views tells live views apart only by this
  // flag.
  ~FakeView() override { record_->destroyed = true; }

  void set_bounds(platform::Rect bounds) override { record_->bounds = bounds; }
  void set_visible(bool visible) override { record_->visible = visible; }
  void load_url(const std::string& url) override { record_->loads.push_back(url); }
  void eval(const std::string& script) override { record_->scripts.push_back(script); }
  void focus() override { ++record_->focus_count; }
  void clear_browsing_data() override { ++record_->clear_browsing_data_count; }

 private:
  std::shared_ptr<FakeViewRecord> record_;
};

class FakeMenu : public platform::Menu {
 public:
  explicit FakeMenu(std::shared_ptr<FakeMenuRecord> record) : record_(std::move(record)) {}
  ~FakeMenu() override { record_->destroyed = true; }

  void popup() override { ++record_->popup_count; }
  void set_item_text(const std::string& id, const std::string& label) override {
    // An id with no matching item is ignored.
    if (auto* item = record_->find(id)) {
      item->label = label;
    }
  }
  void set_item_enabled(const std::string& id, bool enabled) override {
    if (auto* item = record_->find(id)) {
      item->enabled = enabled;
    }
  }
  bool is_checked(const std::string& id) const override {
    // std::as_const selects the const find overload, since this method is const.
    const auto* item = std::as_const(*record_).find(id);
    return item != nullptr && item->checked;
  }

 private:
  std::shared_ptr<FakeMenuRecord> record_;
};

}  // namespace

void FakeViewRecord::send(std::string_view message) const {
  // With no message handler registered, a send is dropped.
  if (handlers.message) {
    handlers.message(message);
  }
}

std::string FakeViewRecord::last_script() const {
  // Empty string when nothing has been evaluated yet.
  return scripts.empty() ? std::string() : scripts.back();
}

std::vector<std::string> FakeViewRecord::scripts_starting_with(std::string_view prefix) const {
  std::vector<std::string> found;
  for (const auto& script : scripts) {
    if (script.starts_with(prefix)) {
      found.push_back(script);
    }
  }
  return found;
}

platform::MenuItem* FakeMenuRecord::find(const std::string& id) {
  // The first item with that id, or null.
  auto it = std::ranges::find(items, id, &platform::MenuItem::id);
  return it == items.end() ? nullptr : &*it;
}

const platform::MenuItem* FakeMenuRecord::find(const std::string& id) const {
  auto it = std::ranges::find(items, id, &platform::MenuItem::id);
  return it == items.end() ? nullptr : &*it;
}

void FakeMenuRecord::set_checked(const std::string& id, bool checked) {
  if (auto* item = find(id)) {
    item->checked = checked;
  }
}

void FakeMenuRecord::choose(const std::string& id) const {
  // With no chosen callback the choice has no effect.
  if (chosen) {
    chosen(id);
  }
}

void FakeTaskQueue::post(std::function<void()> task) {
  std::lock_guard lock(mutex_);
  if (!stopped_) {
    tasks_.push_back(std::move(task));
  }
}

std::size_t FakeTaskQueue::run_all() {
  std::size_t ran = 0;
  for (;;) {
    // Each task is moved out under the lock and run after it is released, so a task may post more
    // tasks without deadlocking on the mutex, and this loop runs those too.
    std::function<void()> task;
    {
      std::lock_guard lock(mutex_);
      // A task that calls stop ends the loop at this check, and the queue is already cleared.
      if (stopped_ || tasks_.empty()) {
        return ran;
      }
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    task();
    // Counts only tasks that ran, not those discarded by stop.
    ++ran;
  }
}

std::size_t FakeTaskQueue::pending() const {
  std::lock_guard lock(mutex_);
  return tasks_.size();
}

void FakeTaskQueue::stop() {
  std::lock_guard lock(mutex_);
  stopped_ = true;
  // Queued tasks are discarded so nothing runs after quit.
  tasks_.clear();
}

bool FakeTaskQueue::stopped() const {
  std::lock_guard lock(mutex_);
  return stopped_;
}

FakePlatform::FakePlatform() : queue_(std::make_shared<FakeTaskQueue>()) {}

void FakePlatform::set_window_handlers(platform::WindowHandlers handlers) {
  window_handlers_ = std::move(handlers);
}

Result<std::unique_ptr<platform::View>> FakePlatform::create_view(platform::ViewSpec view_spec,
                                                                  platform::ViewHandlers handlers) {
  // failing_views_ counts down: after fail_next_views(2) the next two calls fail and the third
  // succeeds. A failed call records nothing.
  if (failing_views_ > 0) {
    --failing_views_;
    return fail("the fake engine refused to create a view");
  }
  auto record = std::make_shared<FakeViewRecord>();
  // The index is the size before the push, so the first view gets 0; failed calls do not advance
  // it.
  record->index = views_.size();
  record->bounds = view_spec.bounds;
  record->view_spec = std::move(view_spec);
  record->handlers = std::move(handlers);
  views_.push_back(record);
  auto view = std::make_unique<FakeView>(record);
  // Keyed by the view's address so record_of can find the record from the View the shell holds.
  records_by_view_[view.get()] = std::move(record);
  return view;
}

std::unique_ptr<platform::Menu> FakePlatform::create_menu(
    std::vector<platform::MenuItem> items, std::function<void(const std::string& id)> chosen) {
  // Each create_menu replaces menu_; an earlier menu's record then stays only with that menu
  // object.
  menu_ = std::make_shared<FakeMenuRecord>();
  menu_->items = std::move(items);
  menu_->chosen = std::move(chosen);
  return std::make_unique<FakeMenu>(menu_);
}

bool FakePlatform::confirm_warning(const std::string& title, const std::string& text) {
  // Every call is recorded, whether the answer is scripted or the default.
  confirm_calls_.push_back({title, text});
  if (confirm_answers_.empty()) {
    return default_confirm_answer;
  }
  bool answer = confirm_answers_.front();
  confirm_answers_.pop_front();
  return answer;
}

void FakePlatform::quit(int status) {
  // Only the first quit's status is kept; later calls still stop the queue.
  if (!quit_status_) {
    quit_status_ = status;
  }
  queue_->stop();
}

void FakePlatform::script_confirm_answers(std::vector<bool> answers) {
  // Replaces any answers not yet used.
  confirm_answers_.assign(answers.begin(), answers.end());
}

void FakePlatform::resize_window(double width, double height) const {
  // With no resized handler set, the event is dropped.
  if (window_handlers_.resized) {
    window_handlers_.resized(width, height);
  }
}

void FakePlatform::request_close() const {
  if (window_handlers_.close_requested) {
    window_handlers_.close_requested();
  }
}

std::shared_ptr<FakeViewRecord> FakePlatform::record_of(const platform::View& view) const {
  auto it = records_by_view_.find(&view);
  return it == records_by_view_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<FakeViewRecord>> FakePlatform::live_views() const {
  std::vector<std::shared_ptr<FakeViewRecord>> live;
  // Keeps creation order and skips records whose view has been destroyed.
  std::ranges::copy_if(views_, std::back_inserter(live),
                       [](const auto& view) { return !view->destroyed; });
  return live;
}

}  // namespace velmoran::fakes
