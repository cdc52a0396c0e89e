#pragma once
#include <string>
#include <string_view>

#include "velmoran/error.hpp"

namespace velmoran::vyr {

// An IP socket address written as "A.B.C.D:PORT" or "[IPv6]:PORT". The result
// is the address part as curl's name-resolution entries want it (IPv6 stays
// in brackets).
Result<std::string> parse_socket_address(std::string_view text);

}  // namespace velmoran::vyr
