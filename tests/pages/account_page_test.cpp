/*
 * Checks the Account page markup. account_page_body renders a sign-in prompt when there is no Kuvo
 * session; otherwise it renders an avatar initial, a name with an optional Admin badge, the email,
 * and permission badges. account_page wraps that body in the shared internal page frame. Expected
 * strings are compared exactly, so any change to the markup must be mirrored here.
 */
#include <gtest/gtest.h>

#include <string>

#include "velmoran/pages/account_page.hpp"
#include "velmoran/pages/frame.hpp"

namespace velmoran::pages {
namespace {

// Builds a Session with only the fields the page reads; anything else keeps its default.
kuvo::Session session(std::string display_name, std::string email,
                      std::vector<std::string> permissions = {}, bool superadmin = false) {
  kuvo::Session s;
  s.display_name = std::move(display_name);
  s.email = std::move(email);
  s.permissions = std::move(permissions);
  s.is_superadmin = superadmin;
  return s;
}

// Assembles the exact signed-in markup from its variable parts; name and badge are joined by one
// space even when the badge is empty.
std::string signed_in(const std::string& initial, const std::string& name, const std::string& badge,
                      const std::string& email, const std::string& permissions) {
  return "<h1 class=\"page\">Account</h1><div class=\"acct\"><div class=\"avatar\">" + initial +
         "</div><div><div class=\"rtitle\" style=\"font-size:18px\">" + name + " " + badge +
         "</div><div class=\"rurl\">" + email +
         "</div></div></div><div class=\"acsec\"><div class=\"aclabel\">Permissions</div><div "
         "class=\"perms\">" +
         permissions +
         "</div></div><div class=\"toolbar\" style=\"margin-top:20px\"><button class=\"chip\" "
         "onclick=\"send('sign-out')\">Sign out</button></div>";
}

// Text expected when the permission list is empty.
const std::string none = "<div class=\"rurl\">no app permissions</div>";
// Badge expected both for the exact admin permission and for a superadmin.
const std::string admin = "<span class=\"badge dl-ok\">Admin</span>";

TEST(AccountPage, SignedOut) {
  EXPECT_EQ(account_page_body(std::nullopt),
            "<h1 class=\"page\">Account</h1><p class=\"desc\">Sign in with Kuvo to sync your "
            "preferences and unlock account features.</p><div class=\"toolbar\"><button "
            "class=\"chip\" onclick=\"send('sign-in')\">Sign in with Kuvo</button></div>");
  EXPECT_EQ(account_page(std::nullopt), internal_page_html(account_page_body(std::nullopt)));
}

TEST(AccountPage, SignedInVariants) {
  struct Case {
    const char* name;
    kuvo::Session session;
    std::string expected;
  };
  // Cases cover escaping of the name, a blank name falling back to the email for both label and
  // initial, and no initial when both are empty. They also cover an initial whose upper-case form
  // is two letters, an admin permission that must match case exactly, and permission text that is
  // escaped and separated by single spaces.
  const Case cases[] = {
      {"display name", session("ada <L>", "a@x"), signed_in("A", "ada &lt;L&gt;", "", "a@x", none)},
      {"blank display name uses email", session("   ", "bob@x"),
       signed_in("B", "bob@x", "", "bob@x", none)},
      {"nothing at all", session("", ""), signed_in("", "", "", "", none)},
      {"full upper-casing of the initial",
       session("\xC3\x9F"
               "en",
               "e"),
       signed_in("SS",
                 "\xC3\x9F"
                 "en",
                 "", "e", none)},
      {"admin permission and list", session("Ann", "e", {"velmoran:admin", "a&b"}),
       signed_in("A", "Ann", admin, "e",
                 "<span class=\"badge dl-run\">velmoran:admin</span> <span class=\"badge "
                 "dl-run\">a&amp;b</span>")},
      {"admin differing in case is no admin", session("Ann", "e", {"Velmoran:admin"}),
       signed_in("A", "Ann", "", "e", "<span class=\"badge dl-run\">Velmoran:admin</span>")},
      {"superadmin", session("Ann", "e", {}, true), signed_in("A", "Ann", admin, "e", none)},
  };
  // The case name is streamed into the failure message so a mismatch shows which variant broke.
  for (const auto& c : cases) EXPECT_EQ(account_page_body(c.session), c.expected) << c.name;
}

}  // namespace
}  // namespace velmoran::pages
