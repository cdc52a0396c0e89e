/*
 * Unit tests for endpoint_url and registry_name, pinning how a target string becomes an HTTPS URL
 * and when it names a registry.
 */
#include <gtest/gtest.h>

#include "velmoran/vyr/client.hpp"

namespace velmoran::vyr {
namespace {

TEST(EndpointUrl, PutsThePortBetweenHostAndPath) {
  // 710 is used when no port is passed; a port inside the target is not parsed, so
  // "acme.example:8443" gets a second port appended.
  EXPECT_EQ(endpoint_url("acme.example"), "https://acme.example:710/");
  EXPECT_EQ(endpoint_url("acme.example/shop/x"), "https://acme.example:710/shop/x");
  EXPECT_EQ(endpoint_url("acme.example/a/b?c=1"), "https://acme.example:710/a/b?c=1");
  EXPECT_EQ(endpoint_url("acme.example:8443"), "https://acme.example:8443:710/");
  EXPECT_EQ(endpoint_url("acme.example", 4443), "https://acme.example:4443/");
  EXPECT_EQ(endpoint_url(""), "https://:710/");
}

// A first segment containing a dot is treated as a domain and gives no name; leading slashes are
// skipped, and a slash or question mark ends the segment.
TEST(RegistryName, IsTheFirstSegmentWithoutDots) {
  EXPECT_EQ(registry_name("acme"), "acme");
  EXPECT_EQ(registry_name("acme/help"), "acme");
  EXPECT_EQ(registry_name("acme?x=1"), "acme");
  EXPECT_EQ(registry_name("//acme/x.y"), "acme");
  EXPECT_EQ(registry_name("acme.org"), std::nullopt);
  EXPECT_EQ(registry_name("acme.org/help"), std::nullopt);
  EXPECT_EQ(registry_name(""), std::nullopt);
  EXPECT_EQ(registry_name("///"), std::nullopt);
  EXPECT_EQ(registry_name("/?q"), std::nullopt);
}

}  // namespace
}  // namespace velmoran::vyr
