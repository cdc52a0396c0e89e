#include "shell/events/event_poster.hpp"

#include <utility>

namespace velmoran::shell {

EventPoster::EventPoster(std::shared_ptr<platform::TaskQueue> queue,
                         std::weak_ptr<const EventHandler> handler)
    : queue_(std::move(queue)), handler_(std::move(handler)) {}

void EventPoster::post(ShellEvent event) const {
  if (!queue_) {
    return;
  }
  // The handler is looked up when the task runs on the UI thread, so an event that
  // outlives the shell is dropped instead of reaching freed state.
  queue_->post([handler = handler_, event = std::move(event)]() mutable {
    if (auto live = handler.lock()) {
      (*live)(std::move(event));
    }
  });
}

}  // namespace velmoran::shell
