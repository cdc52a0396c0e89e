#include "velmoran/storage/prefs.hpp"

#include <string>

#include "atomic_file.hpp"
#include "json_object.hpp"
#include "velmoran/storage/data_folder.hpp"

namespace velmoran::storage {
namespace {

// The file's object; an empty one when the file is missing, malformed or holds something else.
nlohmann::json read_prefs_object(const std::filesystem::path& data_folder) {
  std::optional<std::string> text = read_file(prefs_path(data_folder));
  if (!text) return nlohmann::json::object();
  std::optional<nlohmann::json> value = parse_json(*text);
  if (!value || !value->is_object()) return nlohmann::json::object();
  return *value;
}

}  // namespace

std::filesystem::path prefs_path(const std::filesystem::path& data_folder) {
  return data_folder / "prefs.json";
}

bool get_bool_pref(const std::filesystem::path& data_folder, std::string_view name,
                   bool default_value) {
  const nlohmann::json prefs = read_prefs_object(data_folder);
  const auto member = prefs.find(name);
  if (member == prefs.end() || !member->is_boolean()) return default_value;
  return member->get<bool>();
}

void set_bool_pref(const std::filesystem::path& data_folder, std::string_view name, bool value) {
  nlohmann::json prefs = read_prefs_object(data_folder);
  prefs[std::string(name)] = value;
  create_data_folder(data_folder);
  if (std::optional<std::string> text = write_json_pretty(prefs)) {
    // Best effort: a failed write leaves the previous file in place.
    (void)replace_file(prefs_path(data_folder), *text);
  }
}

}  // namespace velmoran::storage
