/*
 * Overview: emit formats one record per call as a single line and writes it to standard error with
 * one fputs. sink_enabled decides whether anything is written at all.
 */
#include "velmoran/log.hpp"

#include <cstdio>
#include <cstdlib>

namespace velmoran::log {
namespace {

bool sink_enabled() {
  // The environment is read once, on the first call; changing VELMORAN_LOG later has no effect.
  static const bool enabled = [] {
    const char* value = std::getenv("VELMORAN_LOG");
    return value != nullptr && std::string_view(value) == "debug";
  }();
  return enabled;
}

}  // namespace

void emit(Level level, std::string_view target, std::string_view message,
          std::initializer_list<Field> fields) {
  if (!sink_enabled()) return;
  // Example: a warning with target "store", message "failed" and the field path=x gives "WARN
  // store: failed path=x".
  std::string line = level == Level::debug ? "DEBUG " : "WARN ";
  line += target;
  line += ": ";
  line += message;
  for (const Field& field : fields) {
    line += ' ';
    line += field.name;
    line += '=';
    line += field.value;
  }
  line += '\n';
  std::fputs(line.c_str(), stderr);
}

}  // namespace velmoran::log
