#pragma once
#include <cstdint>

namespace velmoran::shell {

// Per-run tab identifier, counted from 1 and never reused; 0 means no tab.
using TabId = std::uint32_t;

}  // namespace velmoran::shell
