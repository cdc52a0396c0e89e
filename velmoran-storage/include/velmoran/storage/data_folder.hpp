#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace velmoran::storage {

// Reads one environment variable; nullopt when it is not set.
using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;

// The process environment.
std::optional<std::string> process_environment(std::string_view name);

// Where the browser keeps its files: $LOCALAPPDATA/Velmoran when set, else
// $XDG_DATA_HOME/Velmoran, else $HOME/.local/share/Velmoran, else `temp_folder`/Velmoran.
// Empty or relative values are skipped so the folder never depends on the working directory.
std::filesystem::path locate_data_folder(const EnvironmentLookup& environment,
                                         const std::filesystem::path& temp_folder);

// Creates `folder` and its missing parents, each with mode 0700; failures are ignored.
void create_data_folder(const std::filesystem::path& folder);

// The data folder of this process (from its environment), created if missing.
std::filesystem::path data_folder();

}  // namespace velmoran::storage
