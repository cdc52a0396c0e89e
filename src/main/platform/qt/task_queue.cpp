#include "platform/qt/task_queue.hpp"

#include <QMetaObject>

namespace velmoran::platform::qt {

LoopTaskQueue::LoopTaskQueue(QObject* receiver)
    : receiver_(receiver), state_(std::make_shared<UiState>()) {}

void LoopTaskQueue::post(std::function<void()> task) {
  // The lock only guards the receiver pointer against close(); it never waits on the UI
  // thread, since a queued invocation just appends an event.
  std::lock_guard lock(mutex_);
  if (receiver_ == nullptr) return;
  QMetaObject::invokeMethod(
      receiver_, [state = state_, task = std::move(task)] { run_or_keep(state, task); },
      Qt::QueuedConnection);
}

void LoopTaskQueue::run_or_keep(const std::shared_ptr<UiState>& state, std::function<void()> task) {
  if (!state->open) return;
  // Behind a backlog, a task waits its turn so posting order holds.
  if (state->holds > 0 || !state->backlog.empty()) {
    state->backlog.push_back(std::move(task));
    return;
  }
  task();
}

void LoopTaskQueue::flush(const std::shared_ptr<UiState>& state) {
  state->flush_scheduled = false;
  while (state->open && state->holds == 0 && !state->backlog.empty()) {
    auto task = std::move(state->backlog.front());
    state->backlog.pop_front();
    task();
  }
}

void LoopTaskQueue::close() {
  std::lock_guard lock(mutex_);
  receiver_ = nullptr;
  state_->open = false;
  state_->backlog.clear();
}

void LoopTaskQueue::hold() { ++state_->holds; }

void LoopTaskQueue::release() {
  if (state_->holds > 0) --state_->holds;
  std::lock_guard lock(mutex_);
  if (state_->holds > 0 || state_->backlog.empty() || state_->flush_scheduled ||
      receiver_ == nullptr) {
    return;
  }
  state_->flush_scheduled = true;
  QMetaObject::invokeMethod(
      receiver_, [state = state_] { flush(state); }, Qt::QueuedConnection);
}

}  // namespace velmoran::platform::qt
