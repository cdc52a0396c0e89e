/*
 * Builds the account page body from an optional session and wraps it in the shared internal page
 * frame. With no session it returns a fixed sign-in prompt. Otherwise it shows an avatar letter,
 * the name, an admin badge and the permission badges. The buttons call `send`, which the frame
 * defines to post 'sign-in' or 'sign-out' over `window.ipc`.
 */
#include "velmoran/pages/account_page.hpp"

#include <algorithm>

#include "text.hpp"
#include "velmoran/encoders.hpp"
#include "velmoran/pages/frame.hpp"

namespace velmoran::pages {
namespace {

constexpr std::string_view signed_out_body =
    "<h1 class=\"page\">Account</h1><p class=\"desc\">Sign in with Kuvo to sync your preferences "
    "and unlock account features.</p><div class=\"toolbar\"><button class=\"chip\" "
    "onclick=\"send('sign-in')\">Sign in with Kuvo</button></div>";

// Admin means either the superadmin flag or an exact "velmoran:admin" entry among the permissions.
bool is_admin(const kuvo::Session& session) {
  return session.is_superadmin ||
         std::ranges::find(session.permissions, "velmoran:admin") != session.permissions.end();
}

std::string permission_badges(const std::vector<std::string>& permissions) {
  // With no permissions a single placeholder line is shown instead of an empty badge row.
  if (permissions.empty()) return "<div class=\"rurl\">no app permissions</div>";
  std::string out;
  for (std::size_t i = 0; i < permissions.size(); ++i) {
    if (i > 0) out += " ";
    out += "<span class=\"badge dl-run\">" + escape_html(permissions[i]) + "</span>";
  }
  return out;
}

}  // namespace

std::string account_page_body(const std::optional<kuvo::Session>& session) {
  if (!session) return std::string(signed_out_body);
  // A display name that is empty or only white space falls back to the email. A non-blank name is
  // used untrimmed.
  const std::string_view name =
      text::trim(session->display_name).empty() ? session->email : session->display_name;
  const std::string_view admin =
      is_admin(*session) ? "<span class=\"badge dl-ok\">Admin</span>" : "";
  return "<h1 class=\"page\">Account</h1><div class=\"acct\"><div class=\"avatar\">" +
         escape_html(text::upper_first_char(name)) +
         "</div><div><div class=\"rtitle\" style=\"font-size:18px\">" + escape_html(name) + " " +
         std::string(admin) + "</div><div class=\"rurl\">" + escape_html(session->email) +
         "</div></div></div><div class=\"acsec\"><div class=\"aclabel\">Permissions</div><div "
         "class=\"perms\">" +
         permission_badges(session->permissions) +
         "</div></div><div class=\"toolbar\" style=\"margin-top:20px\"><button class=\"chip\" "
         "onclick=\"send('sign-out')\">Sign out</button></div>";
}

std::string account_page(const std::optional<kuvo::Session>& session) {
  return internal_page_html(account_page_body(session));
}

}  // namespace velmoran::pages
