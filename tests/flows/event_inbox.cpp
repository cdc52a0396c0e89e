#include "event_inbox.hpp"

#include <utility>

#include "platform/platform.hpp"

namespace velmoran::flows::testing {
namespace {

// Runs each task on the posting thread; the inbox does its own locking.
class InlineQueue : public platform::TaskQueue {
 public:
  void post(std::function<void()> task) override { task(); }
};

}  // namespace

EventInbox::EventInbox()
    : handler_(std::make_shared<const shell::EventHandler>(
          [this](shell::ShellEvent event) { push(std::move(event)); })) {}

shell::EventPoster EventInbox::poster() const {
  return shell::EventPoster(std::make_shared<InlineQueue>(), handler_);
}

std::optional<shell::ShellEvent> EventInbox::next(std::chrono::seconds timeout) {
  std::unique_lock lock(mutex_);
  if (!arrived_.wait_for(lock, timeout, [this] { return !events_.empty(); })) {
    return std::nullopt;
  }
  shell::ShellEvent event = std::move(events_.front());
  events_.pop_front();
  return event;
}

std::size_t EventInbox::size() const {
  std::lock_guard lock(mutex_);
  return events_.size();
}

void EventInbox::push(shell::ShellEvent event) {
  // Notified under the lock: a waiter that wakes may destroy the inbox right away.
  std::lock_guard lock(mutex_);
  events_.push_back(std::move(event));
  arrived_.notify_all();
}

}  // namespace velmoran::flows::testing
