#include "velmoran/pages/download.hpp"

namespace velmoran::pages {

std::string download_display_name(std::string_view path) {
  // The last real component: trailing separators and "." components do not count, and a path
  // ending in ".." names no file.
  while (!path.empty()) {
    const auto slash = path.find_last_of('/');
    const auto last = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (last.empty() || last == ".") {
      if (slash == std::string_view::npos) break;
      path = path.substr(0, slash);
      continue;
    }
    if (last == "..") break;
    return std::string(last);
  }
  return "file";
}

}  // namespace velmoran::pages
