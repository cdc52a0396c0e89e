#pragma once
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "shell_harness.hpp"

namespace velmoran::shell::testing {

// Runs the loop until `done` holds, for results that arrive from worker threads. False when
// it did not happen within `timeout`.
bool run_until(ShellHarness& harness, const std::function<bool()>& done,
               std::chrono::seconds timeout = std::chrono::seconds(20));

// Index of the first script equal to `script` in `view`, or -1.
long index_of(const fakes::FakeViewRecord& view, const std::string& script);

// Index of the last in-place page write in `view`, or -1.
long last_write_index(const fakes::FakeViewRecord& view);

}  // namespace velmoran::shell::testing
