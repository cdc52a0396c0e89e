#pragma once
#include <string>

namespace velmoran::kuvo {

// The three-digit code, a space and its standard reason phrase ("401 Unauthorized"), or
// "<unknown status code>" in place of the phrase for codes without one.
std::string status_text(long status);

}  // namespace velmoran::kuvo
