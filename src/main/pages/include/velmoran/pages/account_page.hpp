#pragma once
#include <optional>
#include <string>

#include "velmoran/kuvo/session.hpp"

namespace velmoran::pages {

// The body of "about:account": the sign-in invitation when there is no session, otherwise
// the account with its initial, Admin badge and permissions.
std::string account_page_body(const std::optional<kuvo::Session>& session);
// The same wrapped by internal_page_html.
std::string account_page(const std::optional<kuvo::Session>& session);

}  // namespace velmoran::pages
