#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

// Structured log records. Nothing is printed unless VELMORAN_LOG=debug is set
// in the environment, in which case records go to standard error.
namespace velmoran::log {

enum class Level { debug, warning };

struct Field {
  std::string_view name;
  std::string value;
};

void emit(Level level, std::string_view target, std::string_view message,
          std::initializer_list<Field> fields = {});

inline void debug(std::string_view target, std::string_view message,
                  std::initializer_list<Field> fields = {}) {
  emit(Level::debug, target, message, fields);
}
inline void warning(std::string_view target, std::string_view message,
                    std::initializer_list<Field> fields = {}) {
  emit(Level::warning, target, message, fields);
}

}  // namespace velmoran::log
