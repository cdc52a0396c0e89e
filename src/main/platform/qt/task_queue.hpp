#pragma once
#include <functional>
#include <memory>
#include <mutex>

#include <QObject>

#include "platform/platform.hpp"

namespace velmoran::platform::qt {

// Queues tasks onto the UI thread through Qt's posted-event queue, which keeps posting
// order and wakes the loop. Copies of the handle live on worker threads; once the loop has
// ended (close()) further posts, and tasks still queued, are dropped.
class LoopTaskQueue final : public TaskQueue {
 public:
  // `receiver` lives on the UI thread and outlives every post made before close().
  explicit LoopTaskQueue(QObject* receiver);

  void post(std::function<void()> task) override;
  // Called on the UI thread when the loop ends.
  void close();

 private:
  std::mutex mutex_;
  QObject* receiver_;  // null once closed
  std::shared_ptr<bool> open_;
};

}  // namespace velmoran::platform::qt
