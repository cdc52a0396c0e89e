/*
 * Helpers shared by the feature tests: a polling loop that runs the harness until a condition
 * holds, and searches over the scripts a fake view recorded.
 */
#include "feature_harness.hpp"

#include <algorithm>
#include <thread>

namespace velmoran::shell::testing {

bool run_until(ShellHarness& harness, const std::function<bool()>& done,
               std::chrono::seconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    harness.run();
    if (done()) {
      return true;
    }
    // The 20 ms pause lets worker threads post between passes, and the deadline is checked before
    // each pass, so done() is always tried at least once for a positive timeout.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

long index_of(const fakes::FakeViewRecord& view, const std::string& script) {
  const auto found = std::ranges::find(view.scripts, script);
  return found == view.scripts.end() ? -1 : found - view.scripts.begin();
}

long last_write_index(const fakes::FakeViewRecord& view) {
  for (long i = static_cast<long>(view.scripts.size()) - 1; i >= 0; --i) {
    // In-place page writes are recognized only by this prefix; the scan runs from the end, so the
    // newest write wins.
    if (view.scripts[i].starts_with("document.open();document.write(")) {
      return i;
    }
  }
  return -1;
}

}  // namespace velmoran::shell::testing
