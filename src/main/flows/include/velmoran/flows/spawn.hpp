#pragma once
#include <functional>

namespace velmoran::flows {

// Runs `work` on a new detached thread. A thread that cannot be started stops the process
// with "failed to spawn thread", as every thread start of the browser does.
void spawn_detached(std::move_only_function<void()> work);

}  // namespace velmoran::flows
