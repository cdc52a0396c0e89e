// The composition root: builds the platform, the window, the data folder and the Store, then
// starts the shell and runs the event loop until the shell ends it.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "environment_settings.hpp"
#include "platform/qt/qt_platform.hpp"
#include "shell/startup/start_shell.hpp"
#include "velmoran/storage/data_folder.hpp"
#include "velmoran/storage/store.hpp"

namespace {

int stop(const std::string& message) {
  std::fprintf(stderr, "%s\n", message.c_str());
  return 1;
}

std::filesystem::path temp_folder() {
  std::error_code error;
  auto folder = std::filesystem::temp_directory_path(error);
  return error ? std::filesystem::path("/tmp") : folder;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace velmoran;

  // The event loop and its task queue.
  auto platform = platform::qt::QtPlatform::create(argc, argv);
  // The window; its scale factor is read once, here.
  if (auto built = platform->build_window(); !built) {
    return stop("failed to build window: " + built.error().describe());
  }

  const auto data_folder = storage::locate_data_folder(storage::process_environment, temp_folder());
  storage::create_data_folder(data_folder);

  auto store = storage::Store::open(data_folder / "velmoran.db");
  if (!store) return stop("open storage db: " + store.error().describe());

  platform->set_profile_folder(data_folder / "WebView2");

  // Qt may have taken its own options out of argv; what is left are ours.
  std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  auto shell = shell::start_shell(*platform, *store,
                                  environment_settings(storage::process_environment, data_folder),
                                  std::move(arguments));
  if (!shell) return stop("Error: " + shell.error().describe());

  const int status = platform->run();
  // The shell's views and menu go before the window and engine they live in.
  shell->reset();
  return status;
}
