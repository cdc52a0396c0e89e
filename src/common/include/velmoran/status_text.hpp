#pragma once
#include <string>

namespace velmoran {

// The status code followed by its standard reason phrase ("404 Not Found"),
// or by "<unknown status code>" for a code without one.
std::string status_text(long code);

}  // namespace velmoran
