#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>

#include "engine_harness.hpp"
#include "platform/qt/qt_platform.hpp"

// The event loop and its task queue. The last test ends the loop for good, so these tests
// have an executable of their own.
namespace velmoran::engine_test {
namespace {

TEST(EventLoop, TasksFromAnyThreadRunOnTheUiThreadInPostingOrder) {
  auto& platform = Engine::instance().platform();
  auto queue = platform.task_queue();
  constexpr int per_thread = 2000;
  std::vector<std::vector<int>> seen(3);
  std::atomic<int> off_ui_thread{0};
  QThread* ui_thread = QThread::currentThread();

  // The UI thread is not running the loop while the workers post: posting never waits for it.
  std::vector<std::thread> workers;
  for (int worker = 0; worker < 3; ++worker) {
    workers.emplace_back([&, worker] {
      for (int i = 0; i < per_thread; ++i) {
        queue->post([&, worker, i] {
          if (QThread::currentThread() != ui_thread) ++off_ui_thread;
          seen[worker].push_back(i);
        });
      }
    });
  }
  for (auto& worker : workers) worker.join();

  ASSERT_TRUE(Engine::instance().wait_until(
      [&] { return seen[0].size() + seen[1].size() + seen[2].size() == 3 * per_thread; }));
  EXPECT_EQ(off_ui_thread, 0);
  for (const auto& list : seen) {
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end()));
  }
}

TEST(EventLoop, QuitEndsTheLoopWithItsStatusAndLaterPostsAreDropped) {
  auto& platform = Engine::instance().platform();
  auto queue = platform.task_queue();
  bool ran_after_quit = false;
  queue->post([&] { platform.quit(3); });
  // Already queued behind the quit: the loop has ended for the shell, so it never runs.
  queue->post([&] { ran_after_quit = true; });
  EXPECT_EQ(platform.run(), 3);

  std::thread late([queue] {
    for (int i = 0; i < 100; ++i) queue->post([] { std::abort(); });
  });
  late.join();
  Engine::instance().settle(200ms);
  EXPECT_FALSE(ran_after_quit);
}

}  // namespace
}  // namespace velmoran::engine_test
