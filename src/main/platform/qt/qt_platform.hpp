#pragma once
#include <filesystem>
#include <memory>

#include "platform/platform.hpp"

namespace velmoran::platform::qt {

// The Qt 6 WebEngine realisation of the platform. Creating it creates the application
// object and its event loop; the window is built separately so start-up keeps its order.
class QtPlatform : public Platform {
 public:
  // argc and argv must outlive the platform (Qt keeps references to them).
  // A toolkit that cannot start (no display) ends the process with
  // "failed to build window: " + the toolkit's description and status 1.
  static std::unique_ptr<QtPlatform> create(int& argc, char** argv);

  // Builds and shows the top-level window: title "Velmoran", 1200 x 800 logical client
  // size. The scale factor is read once, right after.
  virtual Result<void> build_window() = 0;

  // Folder of the web profile shared by every view (cookies, cache, site storage).
  // Must be set before the first view is created.
  virtual void set_profile_folder(const std::filesystem::path& folder) = 0;

  // Runs the event loop until quit(status); returns that status.
  virtual int run() = 0;
};

}  // namespace velmoran::platform::qt
