/*
 * Chooses the browser's data folder from environment variables read through an injectable lookup,
 * and creates it with owner-only permissions. locate_data_folder accepts only non-empty absolute
 * values through absolute_folder, trying each variable in turn before falling back to the given
 * temp folder. data_folder passes in the real environment and the system temp folder, then creates
 * the result.
 */
#include "velmoran/storage/data_folder.hpp"

#include <sys/stat.h>

#include <cstdlib>
#include <system_error>

namespace velmoran::storage {
namespace {

constexpr const char* folder_name = "Velmoran";

// An absolute folder named by `variable`, if it is set to one.
std::optional<std::filesystem::path> absolute_folder(const EnvironmentLookup& environment,
                                                     std::string_view variable) {
  std::optional<std::string> value = environment(variable);
  // Unset and empty values are both treated as absent, so the next variable is tried.
  if (!value || value->empty()) return std::nullopt;
  std::filesystem::path folder(*value);
  if (!folder.is_absolute()) return std::nullopt;
  return folder;
}

std::filesystem::path system_temp_folder() {
  std::error_code error;
  std::filesystem::path folder = std::filesystem::temp_directory_path(error);
  // Falling back to /tmp keeps even the last fallback absolute.
  if (error) return "/tmp";
  return folder;
}

}  // namespace

std::optional<std::string> process_environment(std::string_view name) {
  const char* value = std::getenv(std::string(name).c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

std::filesystem::path locate_data_folder(const EnvironmentLookup& environment,
                                         const std::filesystem::path& temp_folder) {
  if (auto local = absolute_folder(environment, "LOCALAPPDATA")) return *local / folder_name;
  if (auto data_home = absolute_folder(environment, "XDG_DATA_HOME")) {
    return *data_home / folder_name;
  }
  if (auto home = absolute_folder(environment, "HOME")) {
    return *home / ".local" / "share" / folder_name;
  }
  return temp_folder / folder_name;
}

void create_data_folder(const std::filesystem::path& folder) {
  // Every folder we create holds private data, parents included (as with ~/.local/share).
  std::filesystem::path partial;
  // Iterating /home/u/.local/share/Velmoran gives /, home, u and so on, so each prefix is made in
  // turn; folders that already exist keep their mode.
  for (const std::filesystem::path& part : folder) {
    partial /= part;
    ::mkdir(partial.c_str(), 0700);
  }
}

std::filesystem::path data_folder() {
  std::filesystem::path folder = locate_data_folder(process_environment, system_temp_folder());
  create_data_folder(folder);
  return folder;
}

}  // namespace velmoran::storage
