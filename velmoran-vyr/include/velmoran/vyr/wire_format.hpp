#pragma once
// Reading and writing the VYR documents.
//
// The readers are strict: every document and nested record must be a JSON
// object; a member given twice (at any depth), a missing required member, a
// value of the wrong type or anything after the document rejects the whole
// document. Unknown members are ignored, an unknown block kind becomes
// Unknown. The error holds the reader's reason; callers wrap it.
#include <optional>
#include <string>
#include <string_view>

#include "velmoran/error.hpp"
#include "velmoran/vyr/documents.hpp"

namespace velmoran::vyr {

Result<VyrMetadata> read_metadata(std::string_view body);
Result<VyrResponse> read_response(std::string_view body);

// Compact JSON, members in document order; the question "Hi" gives exactly
// {"type":"query","id":"q1","input":"Hi","context":{"client":"Velmoran","language":"en-US"}}
Result<std::string> write_query(const VyrQuery& query);

// The product address tagged with the affiliate code of an attribution of the
// form "vyr-aff:" + code; any other attribution leaves the address unchanged.
std::string affiliate_url(std::string_view url, const std::optional<std::string>& attribution);

}  // namespace velmoran::vyr
