#pragma once
#include <string>
#include <string_view>

namespace velmoran::pages {

// One download of this run, as the shell keeps it for "about:downloads".
struct Download {
  std::string source;  // the address the file comes from, as the engine reports it
  std::string path;    // destination path as text; the final path once known
  bool done = false;
  bool ok = false;  // meaningful only when done
};

// The last component of a download path; "file" when there is none.
std::string download_display_name(std::string_view path);

}  // namespace velmoran::pages
