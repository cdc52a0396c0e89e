#pragma once
#include <string>
#include <string_view>

namespace velmoran::pages {

// Completes a VYR web-app address against a base such as "https://" + host: absolute
// http(s) addresses stay as they are, relative ones are joined with exactly one "/".
std::string complete_app_url(std::string_view base, std::string_view app_url);

}  // namespace velmoran::pages
