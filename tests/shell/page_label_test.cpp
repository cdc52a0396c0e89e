/*
 * Checks, from a table of addresses, the tab label and site icon address the shell derives from
 * each; vyr, http and https addresses yield a host label and an https favicon, and other forms
 * fall back to a fixed label or the address itself.
 */
#include <gtest/gtest.h>

#include "shell/tabs/page_label.hpp"

namespace velmoran::shell {
namespace {

struct LabelCase {
  std::string address;
  std::string label;
  std::string icon;
};

TEST(PageLabel, LabelAndIconFollowTheAddress) {
  // Trailing slashes are dropped from vyr labels, and a vyr path is kept while a web path and
  // query are not. An http address still gets an https icon. An uppercase scheme is not treated as
  // web, so its label is the address as given and it has no icon.
  const LabelCase cases[] = {
      {"vyr://shop.example", "shop.example", "https://shop.example/favicon.ico"},
      {"vyr://shop.example///", "shop.example", "https://shop.example/favicon.ico"},
      {"vyr://shop.example/docs/", "shop.example/docs", "https://shop.example/docs/favicon.ico"},
      {"vyr://", "", ""},
      {"https://example.com/a/b?c", "example.com", "https://example.com/favicon.ico"},
      {"https://example.com", "example.com", "https://example.com/favicon.ico"},
      {"http://example.com:8080/x", "example.com:8080", "https://example.com:8080/favicon.ico"},
      {"https://", "", ""},
      {"", "New tab", ""},
      {"data:text/html,hi", "New tab", ""},
      {"about:history", "about:history", ""},
      {"HTTPS://example.com/", "HTTPS://example.com/", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(page_label(c.address), c.label);
    EXPECT_EQ(site_icon_address(c.address), c.icon);
  }
}

}  // namespace
}  // namespace velmoran::shell
