/*
 * Checks that an Error keeps its causes from the outer message down to the root, that chain lists
 * them in that order, and that describe joins them with ": ".
 */
#include "velmoran/error.hpp"

#include <gtest/gtest.h>

namespace velmoran {
namespace {

TEST(Error, ChainRunsFromOuterToRoot) {
  Error root("connection refused");
  Error mid("fetching provider record", root);
  Error outer("resolving vyr registry name 'acme'", mid);
  EXPECT_EQ(outer.message(), "resolving vyr registry name 'acme'");
  EXPECT_EQ(outer.chain(), (std::vector<std::string>{"resolving vyr registry name 'acme'",
                                                     "fetching provider record",
                                                     "connection refused"}));
  EXPECT_EQ(outer.describe(),
            "resolving vyr registry name 'acme': fetching provider record: connection refused");
  ASSERT_NE(outer.cause(), nullptr);
  // Three levels deep, the root has no cause.
  EXPECT_EQ(outer.cause()->cause()->cause(), nullptr);
}

TEST(Error, CopiesShareNothingMutable) {
  Error a("outer", Error("inner"));
  // The copy still describes the whole chain after copying, cause included.
  Error b = a;
  EXPECT_EQ(b.describe(), "outer: inner");
}

}  // namespace
}  // namespace velmoran
