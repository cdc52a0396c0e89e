#pragma once
// The tool's JSON form of the VYR documents: members in document order,
// optional members not given written as null, each block an object with
// "kind" first ({"kind": "unknown"} for blocks of unknown kind).
#include <nlohmann/json.hpp>
#include <ostream>

#include "velmoran/vyr/client.hpp"
#include "velmoran/vyr/documents.hpp"

namespace velmoran::vyr::cli {

nlohmann::ordered_json to_json(const VyrMetadata& metadata);
nlohmann::ordered_json to_json(const VyrResponse& response);
nlohmann::ordered_json to_json(const VyrBlock& block);
nlohmann::ordered_json to_json(const VyrResolved& resolved);

// Writes `document` with two-space indentation and a final newline.
void print_document(const nlohmann::ordered_json& document, std::ostream& out);

}  // namespace velmoran::vyr::cli
