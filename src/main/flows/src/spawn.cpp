/*
 * Starts detached threads; a std::system_error from the thread constructor means none could start,
 * and the process ends at once via _Exit without running exit handlers.
 */
#include "velmoran/flows/spawn.hpp"

#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <thread>
#include <utility>

namespace velmoran::flows {

void spawn_detached(std::move_only_function<void()> work) {
  try {
    std::thread(std::move(work)).detach();
  } catch (const std::system_error&) {
    std::fputs("failed to spawn thread\n", stderr);
    std::_Exit(EXIT_FAILURE);
  }
}

}  // namespace velmoran::flows
