#include <nlohmann/json.hpp>

#include "velmoran/vyr/wire_format.hpp"

namespace velmoran::vyr {

Result<std::string> write_query(const VyrQuery& query) {
  // ordered_json keeps the members in insertion order; dump() without indent
  // is compact and escapes exactly \" \\ \b \f \n \r \t and \u00xx (lowercase),
  // leaving "/" and non-ASCII text as they are.
  const nlohmann::ordered_json document = {
      {"type", query.type},
      {"id", query.id},
      {"input", query.input},
      {"context", {{"client", query.context.client}, {"language", query.context.language}}},
  };
  try {
    return document.dump();
  } catch (const nlohmann::json::exception& error) {
    // Text that is not valid UTF-8 cannot be written as JSON.
    return fail(error.what());
  }
}

}  // namespace velmoran::vyr
