/*
 * Parses JSON text into a document, failing on syntax errors and on any object that repeats a
 * member name. It also provides MemberReader for typed member lookups that keep only the first
 * problem. In parse, a callback tracks the member names of each object still open. Every
 * MemberReader lookup goes through given, then required, then a type check. Once a problem is
 * stored, given returns nullptr, so every later read yields an empty or zero value. Callers check
 * failed() after a whole record has been read.
 */
#include "strict_json.hpp"

#include <set>

namespace velmoran::vyr::strict_json {
namespace {

// All three numeric tags map to "number", so messages read the same for integers and fractions.
std::string type_name(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "boolean";
    case Json::value_t::string:
      return "string";
    case Json::value_t::array:
      return "array";
    case Json::value_t::object:
      return "object";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
      return "number";
    default:
      return "value";
  }
}

std::string member_name(std::string_view name) { return "`" + std::string(name) + "`"; }

std::string wrong_type(const Json& value, std::string_view expected, std::string_view name) {
  return "invalid type: " + type_name(value) + ", expected " + std::string(expected) +
         " for member " + member_name(name);
}

// nlohmann prefixes its reasons with "[json.exception.<kind>.<id>] ".
std::string reason_of(const nlohmann::json::exception& error) {
  // For example, "[json.exception.type_error.316] text" becomes "text". Text without a closing "]
  // " is kept whole.
  std::string_view text = error.what();
  if (text.starts_with("[json.exception.")) {
    const auto end = text.find("] ");
    if (end != std::string_view::npos) text.remove_prefix(end + 2);
  }
  return std::string(text);
}

}  // namespace

Result<Json> parse(std::string_view text) {
  // One set of member names per object being read; the parser reports keys in
  // document order, so the first duplicate found is the first in the text.
  std::vector<std::set<std::string, std::less<>>> open_objects;
  std::optional<std::string> duplicate;
  // The callback always returns true, so no value is dropped. Objects are pushed on start and
  // popped on end, so back() is the innermost open object's name set.
  const auto watch = [&](int, Json::parse_event_t event, Json& parsed) {
    switch (event) {
      case Json::parse_event_t::object_start:
        open_objects.emplace_back();
        break;
      case Json::parse_event_t::object_end:
        open_objects.pop_back();
        break;
      case Json::parse_event_t::key:
        // After the first duplicate, checking stops so that the first one in the text is the one
        // reported.
        if (!duplicate && !open_objects.empty()) {
          const auto& key = parsed.get_ref<const std::string&>();
          // insert reports false for a name already seen in this object. In
          // {"a":1,"b":{"a":2},"a":3}, the inner "a" is in its own set, so only the outer second
          // "a" counts.
          if (!open_objects.back().insert(key).second) duplicate = key;
        }
        break;
      default:
        break;
    }
    return true;
  };
  try {
    Json document = Json::parse(text.begin(), text.end(), watch);
    // The library parser accepts repeated names, so a successful parse must still be checked for a
    // recorded duplicate.
    if (duplicate) return fail("duplicate field " + member_name(*duplicate));
    return document;
  } catch (const nlohmann::json::exception& error) {
    // A syntax error later in the text is outranked by a duplicate that came before it.
    if (duplicate) return fail("duplicate field " + member_name(*duplicate));
    return fail(reason_of(error));
  }
}

void MemberReader::problem(std::string reason) {
  // Later problems are dropped, so the error names the first one met.
  if (!problem_) problem_ = std::move(reason);
}

bool MemberReader::expect_object(const Json& value, std::string_view what) {
  if (value.is_object()) return true;
  problem("invalid type: " + type_name(value) + ", expected " + std::string(what));
  return false;
}

const Json* MemberReader::given(const Json& object, std::string_view name) {
  // After a failure, lookups return nullptr. A required lookup then records a missing field, which
  // the first-problem rule discards.
  if (failed() || !object.is_object()) return nullptr;
  const auto found = object.find(name);
  // A JSON null counts as absent, the same as a missing member.
  if (found == object.end() || found->is_null()) return nullptr;
  return &*found;
}

const Json* MemberReader::required(const Json& object, std::string_view name) {
  const Json* value = given(object, name);
  if (value == nullptr) problem("missing field " + member_name(name));
  return value;
}

std::string MemberReader::string_value(const Json& value, std::string_view name) {
  if (!value.is_string()) {
    problem(wrong_type(value, "a string", name));
    return {};
  }
  return value.get<std::string>();
}

std::string MemberReader::required_string(const Json& object, std::string_view name) {
  const Json* value = required(object, name);
  return value != nullptr ? string_value(*value, name) : std::string();
}

std::optional<std::string> MemberReader::optional_string(const Json& object,
                                                         std::string_view name) {
  const Json* value = given(object, name);
  if (value == nullptr) return std::nullopt;
  return string_value(*value, name);
}

std::vector<std::string> MemberReader::required_strings(const Json& object, std::string_view name) {
  const Json* array = required_array(object, name);
  std::vector<std::string> strings;
  // A missing or non-array member yields an empty vector; the problem is already recorded.
  if (array == nullptr) return strings;
  strings.reserve(array->size());
  for (const Json& item : *array) {
    if (!item.is_string()) {
      problem(wrong_type(item, "a string", name));
      // One non-string item discards the strings gathered so far.
      return {};
    }
    strings.push_back(item.get<std::string>());
  }
  return strings;
}

std::optional<std::vector<std::string>> MemberReader::optional_strings(const Json& object,
                                                                       std::string_view name) {
  // Checking presence first keeps absence from being a problem; required_strings then looks the
  // member up again.
  if (given(object, name) == nullptr) return std::nullopt;
  return required_strings(object, name);
}

std::uint64_t MemberReader::required_unsigned(const Json& object, std::string_view name,
                                              std::uint64_t max) {
  const Json* value = required(object, name);
  if (value == nullptr) return 0;
  // The library stores non-negative integers as unsigned, so a signed integer here is negative. A
  // fraction such as 1.0 is reported as a wrong type.
  if (!value->is_number_unsigned()) {
    if (value->is_number_integer())
      problem("invalid value: negative integer, expected an unsigned integer for member " +
              member_name(name));
    else
      problem(wrong_type(*value, "an unsigned integer", name));
    return 0;
  }
  const auto number = value->get<std::uint64_t>();
  // With max 65535 and value 70000, the reason is "invalid value: integer 70000, expected at most
  // 65535 for member `port`".
  if (number > max) {
    problem("invalid value: integer " + std::to_string(number) + ", expected at most " +
            std::to_string(max) + " for member " + member_name(name));
    return 0;
  }
  return number;
}

const Json* MemberReader::required_object(const Json& object, std::string_view name) {
  const Json* value = required(object, name);
  if (value == nullptr) return nullptr;
  if (!value->is_object()) {
    problem(wrong_type(*value, "an object", name));
    return nullptr;
  }
  return value;
}

const Json* MemberReader::optional_object(const Json& object, std::string_view name) {
  // An absent or null member returns nullptr with no problem; a present member must be an object.
  if (given(object, name) == nullptr) return nullptr;
  return required_object(object, name);
}

const Json* MemberReader::required_array(const Json& object, std::string_view name) {
  const Json* value = required(object, name);
  if (value == nullptr) return nullptr;
  if (!value->is_array()) {
    problem(wrong_type(*value, "an array", name));
    return nullptr;
  }
  return value;
}

}  // namespace velmoran::vyr::strict_json
