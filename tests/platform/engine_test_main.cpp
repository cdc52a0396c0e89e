#include <gtest/gtest.h>

#include "engine_harness.hpp"

// Engine tests share one engine per process; it is shut down after the last test so the
// web engine's processes end cleanly.
int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const int status = RUN_ALL_TESTS();
  velmoran::engine_test::Engine::shut_down();
  return status;
}
