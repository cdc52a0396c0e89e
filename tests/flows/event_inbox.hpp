#pragma once
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

#include "shell/events/event_poster.hpp"
#include "shell/events/shell_event.hpp"

namespace velmoran::flows::testing {

// Collects what workers post, from any thread. Posts arriving after the inbox is gone are
// dropped by the poster, as after the end of the real loop.
class EventInbox {
 public:
  EventInbox();
  shell::EventPoster poster() const;

  // The next event, waiting up to `timeout` for one to arrive.
  std::optional<shell::ShellEvent> next(std::chrono::seconds timeout = std::chrono::seconds(30));
  std::size_t size() const;

 private:
  void push(shell::ShellEvent event);

  mutable std::mutex mutex_;
  std::condition_variable arrived_;
  std::deque<shell::ShellEvent> events_;
  std::shared_ptr<const shell::EventHandler> handler_;
};

}  // namespace velmoran::flows::testing
