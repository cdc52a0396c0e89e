#pragma once
#include <string>
#include <utility>
#include <vector>

#include "velmoran/error.hpp"
#include "velmoran/kuvo/identity_settings.hpp"

namespace velmoran::kuvo {

struct HttpResponse {
  long status = 0;
  std::string body;
};

using FormFields = std::vector<std::pair<std::string, std::string>>;

// Blocking requests with a fresh client each time. The error message is the client's own
// description of why no answer arrived (connection, TLS, time-out).
Result<HttpResponse> http_post_form(const HttpOptions& options, const std::string& url,
                                    const FormFields& fields);
Result<HttpResponse> http_get_bearer(const HttpOptions& options, const std::string& url,
                                     const std::string& bearer_token);

}  // namespace velmoran::kuvo
