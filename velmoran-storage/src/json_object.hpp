#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace velmoran::storage {

// Parses a JSON text; nullopt when it is malformed or an object repeats a member name.
std::optional<nlohmann::json> parse_json(std::string_view text);

// Pretty-printed with two-space indentation, members sorted by name, no trailing line break;
// nullopt when the value cannot be written.
std::optional<std::string> write_json_pretty(const nlohmann::json& value);

}  // namespace velmoran::storage
