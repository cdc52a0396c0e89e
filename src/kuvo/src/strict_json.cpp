/*
 * Parses JSON through nlohmann with a callback that keeps a stack of key sets, one per open
 * object. A key already in the innermost set marks the first duplicate, and the parse is rejected
 * after it completes. The member readers then check that a named member is absent or a string.
 */
#include "strict_json.hpp"

#include <set>
#include <string>
#include <vector>

namespace velmoran::kuvo {

Result<nlohmann::json> parse_strict_json(std::string_view text) {
  using nlohmann::json;
  // One set per nesting level, so {"a":{"a":1}} passes while {"a":1,"a":2} fails with duplicate
  // member "a".
  std::vector<std::set<std::string>> open_objects;
  std::string duplicate;
  const json::parser_callback_t track_members = [&](int, json::parse_event_t event, json& parsed) {
    switch (event) {
      case json::parse_event_t::object_start:
        open_objects.emplace_back();
        break;
      case json::parse_event_t::object_end:
        if (!open_objects.empty()) open_objects.pop_back();
        break;
      case json::parse_event_t::key:
        if (!open_objects.empty() &&
            !open_objects.back().insert(parsed.get<std::string>()).second && duplicate.empty()) {
          duplicate = parsed.get<std::string>();
        }
        break;
      default:
        break;
    }
    // Returning true keeps every value, so the callback only observes.
    return true;
  };
  try {
    json value = json::parse(text.begin(), text.end(), track_members);
    // Syntax errors throw first, so they are reported in preference to a duplicate.
    if (!duplicate.empty()) return fail("duplicate member \"" + duplicate + "\"");
    return value;
  } catch (const json::exception& error) {
    return fail(error.what());
  }
}

Result<std::optional<std::string>> optional_string(const nlohmann::json& object,
                                                   std::string_view name) {
  const auto member = object.find(name);
  if (member == object.end()) return std::optional<std::string>();
  // A member that is null fails here too, since null is not a string.
  if (!member->is_string()) {
    return fail("member \"" + std::string(name) + "\" must be a string, found " +
                member->type_name());
  }
  return std::optional<std::string>(member->get<std::string>());
}

Result<std::string> required_string(const nlohmann::json& object, std::string_view name) {
  auto value = optional_string(object, name);
  if (!value) return std::unexpected(value.error());
  if (!*value) return fail("missing member \"" + std::string(name) + "\"");
  return std::move(**value);
}

}  // namespace velmoran::kuvo
