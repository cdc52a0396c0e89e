#pragma once
#include <string>
#include <utility>
#include <vector>

namespace velmoran::kuvo {

// application/x-www-form-urlencoded: fields in the given order, "name=value" joined by "&";
// a space becomes "+", ASCII letters, digits and "*" "-" "." "_" stay, every other byte is
// "%" and two upper-case hex digits.
std::string form_encode(const std::vector<std::pair<std::string, std::string>>& fields);

}  // namespace velmoran::kuvo
