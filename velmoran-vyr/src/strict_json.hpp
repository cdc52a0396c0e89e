#pragma once
// Strict JSON reading shared by the document readers: a whole-document parse
// that rejects duplicate members, and typed member access that records the
// first problem met.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "velmoran/error.hpp"

namespace velmoran::vyr::strict_json {

using Json = nlohmann::json;

// Parses one JSON document. Rejects syntax errors (with their position),
// invalid UTF-8, a member given twice in any object, and trailing characters.
Result<Json> parse(std::string_view text);

// Typed access to the members of objects. Reading goes on after a problem so
// that record readers stay linear, but only the first problem is kept and the
// values returned after it are meaningless. Absent and null members are "not
// given"; a present member of another type is a problem.
class MemberReader {
 public:
  bool failed() const { return problem_.has_value(); }
  Error error() const { return Error(problem_.value_or("no problem")); }
  void problem(std::string reason);

  // True when `value` is an object; otherwise records a problem naming `what`.
  bool expect_object(const Json& value, std::string_view what);

  std::string required_string(const Json& object, std::string_view name);
  std::optional<std::string> optional_string(const Json& object, std::string_view name);
  std::vector<std::string> required_strings(const Json& object, std::string_view name);
  std::optional<std::vector<std::string>> optional_strings(const Json& object,
                                                           std::string_view name);
  // An unsigned integer not above `max` (fractions, negatives and strings are problems).
  std::uint64_t required_unsigned(const Json& object, std::string_view name, std::uint64_t max);
  // The member as an object or array; nullptr when not given or after a problem.
  const Json* required_object(const Json& object, std::string_view name);
  const Json* optional_object(const Json& object, std::string_view name);
  const Json* required_array(const Json& object, std::string_view name);

 private:
  const Json* given(const Json& object, std::string_view name);
  const Json* required(const Json& object, std::string_view name);
  std::string string_value(const Json& value, std::string_view name);

  std::optional<std::string> problem_;
};

}  // namespace velmoran::vyr::strict_json
