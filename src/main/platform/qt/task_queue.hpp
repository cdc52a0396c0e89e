#pragma once
#include <deque>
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

  // UI thread only. While held (a modal dialog runs its own loop inside a task), tasks are
  // kept back instead of running inside that task; release() runs them, in order, first.
  void hold();
  void release();

 private:
  struct UiState {
    bool open = true;
    int holds = 0;
    bool flush_scheduled = false;
    std::deque<std::function<void()>> backlog;
  };
  static void run_or_keep(const std::shared_ptr<UiState>& state, std::function<void()> task);
  static void flush(const std::shared_ptr<UiState>& state);

  std::mutex mutex_;
  QObject* receiver_;               // null once closed
  std::shared_ptr<UiState> state_;  // touched on the UI thread only
};

}  // namespace velmoran::platform::qt
