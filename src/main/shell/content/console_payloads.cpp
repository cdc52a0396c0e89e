/*
 * Turns the JSON payloads of "console-log:" and "console-result:" page messages into console
 * events. Parsing never throws; text that is not JSON gives nullopt, and any valid JSON gives an
 * event, with each member taken only when it has the right type and defaults otherwise.
 */
#include <nlohmann/json.hpp>

#include "shell/content/page_messages.hpp"

namespace velmoran::shell {

namespace {

std::optional<nlohmann::json> parse_json(std::string_view text) {
  // With exceptions off, bad input yields a discarded value instead of throwing.
  auto value = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) {
    return std::nullopt;
  }
  return value;
}

// The member `name` of an object when it is a string.
const nlohmann::json* string_member(const nlohmann::json& value, const char* name) {
  if (!value.is_object()) {
    return nullptr;
  }
  auto it = value.find(name);
  return it != value.end() && it->is_string() ? &*it : nullptr;
}

}  // namespace

std::optional<events::ConsoleEntry> parse_console_log(std::string_view json) {
  auto value = parse_json(json);
  if (!value) {
    return std::nullopt;
  }
  // Defaults for missing or wrong-typed members: {"t":"warn","m":5} gives kind "warn" and an empty
  // message, and plain null gives {"log", ""}.
  events::ConsoleEntry entry{"log", ""};
  if (const auto* kind = string_member(*value, "t")) {
    entry.kind = kind->get<std::string>();
  }
  if (const auto* message = string_member(*value, "m")) {
    entry.message = message->get<std::string>();
  }
  return entry;
}

std::optional<events::ConsoleResult> parse_console_result(std::string_view json) {
  auto value = parse_json(json);
  if (!value) {
    return std::nullopt;
  }
  // A result with no usable members counts as failed with value "undefined"; {"ok":true} gives
  // {true, "undefined"}.
  events::ConsoleResult result{false, "undefined"};
  if (value->is_object()) {
    auto ok = value->find("ok");
    if (ok != value->end() && ok->is_boolean()) {
      result.ok = ok->get<bool>();
    }
  }
  if (const auto* text = string_member(*value, "value")) {
    result.value = text->get<std::string>();
  }
  return result;
}

}  // namespace velmoran::shell
