#pragma once
#include <filesystem>

#include "shell/shell_settings.hpp"
#include "velmoran/storage/data_folder.hpp"

namespace velmoran {

// The shell's settings: the values compiled into this build, each replaced by its VELMORAN_*
// environment variable when that is set and not empty (a development option, see README).
// SSL_CERT_FILE adds trust anchors to the program's own HTTPS clients.
shell::ShellSettings environment_settings(const storage::EnvironmentLookup& environment,
                                          const std::filesystem::path& data_folder);

}  // namespace velmoran
