#include "json_object.hpp"

#include <set>
#include <vector>

namespace velmoran::storage {

std::optional<nlohmann::json> parse_json(std::string_view text) {
  // Member names seen so far in each object still open, innermost last.
  std::vector<std::set<std::string>> open_objects;
  bool repeated_member = false;
  const auto watch = [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
    using Event = nlohmann::json::parse_event_t;
    if (event == Event::object_start) {
      open_objects.emplace_back();
    } else if (event == Event::object_end) {
      open_objects.pop_back();
    } else if (event == Event::key && !open_objects.empty()) {
      if (!open_objects.back().insert(parsed.get<std::string>()).second) repeated_member = true;
    }
    return true;
  };
  nlohmann::json value = nlohmann::json::parse(text, watch, /*allow_exceptions=*/false);
  if (value.is_discarded() || repeated_member) return std::nullopt;
  return value;
}

std::optional<std::string> write_json_pretty(const nlohmann::json& value) {
  // nlohmann::json keeps object members in a sorted map, so dump() writes them by name.
  try {
    return value.dump(2);
  } catch (const nlohmann::json::exception&) {
    return std::nullopt;
  }
}

}  // namespace velmoran::storage
