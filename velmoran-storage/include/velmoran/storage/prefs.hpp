#pragma once
#include <filesystem>
#include <string_view>

// User preferences in "prefs.json" in the data folder. Nothing is cached: every read goes to
// the file, so the file always decides.
namespace velmoran::storage {

std::filesystem::path prefs_path(const std::filesystem::path& data_folder);

// The boolean member `name`; `default_value` when the file is missing, unreadable, not a JSON
// object, or the member is absent or not a boolean.
bool get_bool_pref(const std::filesystem::path& data_folder, std::string_view name,
                   bool default_value);

// Sets member `name`, keeping every other member, and rewrites the file atomically (a crash
// mid-write leaves the previous file). Failures are ignored: preferences are best effort.
void set_bool_pref(const std::filesystem::path& data_folder, std::string_view name, bool value);

}  // namespace velmoran::storage
