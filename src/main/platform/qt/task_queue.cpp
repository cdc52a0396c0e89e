#include "platform/qt/task_queue.hpp"

#include <QMetaObject>

namespace velmoran::platform::qt {

LoopTaskQueue::LoopTaskQueue(QObject* receiver)
    : receiver_(receiver), open_(std::make_shared<bool>(true)) {}

void LoopTaskQueue::post(std::function<void()> task) {
  // The lock only guards the receiver pointer against close(); it never waits on the UI
  // thread, since a queued invocation just appends an event.
  std::lock_guard lock(mutex_);
  if (receiver_ == nullptr) return;
  QMetaObject::invokeMethod(
      receiver_,
      [open = open_, task = std::move(task)] {
        if (*open) task();
      },
      Qt::QueuedConnection);
}

void LoopTaskQueue::close() {
  std::lock_guard lock(mutex_);
  receiver_ = nullptr;
  *open_ = false;
}

}  // namespace velmoran::platform::qt
