#pragma once
#include <nlohmann/json.hpp>
#include <string_view>

#include "velmoran/error.hpp"

namespace velmoran::kuvo {

// Parses `text` as one JSON value; syntax errors and duplicate object members fail.
Result<nlohmann::json> parse_strict_json(std::string_view text);

// Member readers for an object: a present member that is null or of another type fails.
Result<std::optional<std::string>> optional_string(const nlohmann::json& object,
                                                   std::string_view name);
Result<std::string> required_string(const nlohmann::json& object, std::string_view name);

}  // namespace velmoran::kuvo
