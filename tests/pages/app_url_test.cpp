#include <gtest/gtest.h>

#include "velmoran/pages/app_url.hpp"

namespace velmoran::pages {
namespace {

TEST(CompleteAppUrl, KeepsAbsoluteAndJoinsRelativeWithOneSlash) {
  struct Case {
    const char* base;
    const char* app;
    const char* expected;
  } const cases[] = {
      {"https://h", "app", "https://h/app"},
      {"https://h", "/app", "https://h/app"},
      {"https://h", "", "https://h/"},
      {"https://h///", "app", "https://h/app"},
      {"https://h/", "/app?x=1", "https://h/app?x=1"},
      {"https://h", "http://other/x", "http://other/x"},
      {"https://h", "https://other/x", "https://other/x"},
      {"https://h", "HTTPS://other", "https://h/HTTPS://other"},
      {"https://h", "//cdn/x", "https://h//cdn/x"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(complete_app_url(c.base, c.app), c.expected) << c.base << " + " << c.app;
  }
}

}  // namespace
}  // namespace velmoran::pages
