#pragma once
#include <functional>
#include <memory>

#include "platform/platform.hpp"
#include "shell/events/shell_event.hpp"

namespace velmoran::shell {

// What the UI thread does with each event taken from the loop.
using EventHandler = std::function<void(ShellEvent)>;

// Posts ShellEvents onto the UI thread's loop. Copy it freely and hand copies to any
// thread: post never blocks and keeps posting order. Events posted after the loop has
// ended, or after the handler's owner has gone, are dropped silently. A default-made
// poster drops everything.
class EventPoster {
 public:
  EventPoster() = default;
  EventPoster(std::shared_ptr<platform::TaskQueue> queue,
              std::weak_ptr<const EventHandler> handler);

  void post(ShellEvent event) const;

 private:
  std::shared_ptr<platform::TaskQueue> queue_;
  std::weak_ptr<const EventHandler> handler_;
};

}  // namespace velmoran::shell
