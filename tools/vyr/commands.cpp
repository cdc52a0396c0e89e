/*
 * Collects the command definitions from their own files; the order of the array is the order in
 * which the usage text lists the commands.
 */
#include "command.hpp"

#include <array>

namespace velmoran::vyr::cli {

extern const Command discover_command;
extern const Command ask_command;
extern const Command resolve_command;
extern const Command serve_command;
extern const Command page_command;

std::span<const Command> commands() {
  // A function-local static is built on first call, after the other files' constants exist, and it
  // holds copies of them.
  static const std::array<Command, 5> all = {discover_command, ask_command, resolve_command,
                                             page_command, serve_command};
  return all;
}

}  // namespace velmoran::vyr::cli
