#pragma once
// One `vyr` command. A new command is a file defining a Command and one line
// in commands.cpp.
#include <ostream>
#include <span>
#include <string_view>

#include "cli.hpp"
#include "command_line.hpp"

namespace velmoran::vyr::cli {

struct Command {
  std::string_view name;
  // Arguments as shown in the usage text, e.g. "TARGET [--timeout SECONDS]".
  std::string_view synopsis;
  // Options of this command only, each followed by a value (e.g. "--timeout").
  std::span<const std::string_view> value_options;
  // Runs the command; returns the exit status.
  int (*run)(const CommandLine& line, std::ostream& out, std::ostream& err);
};

// Every command, in the order the usage text lists them.
std::span<const Command> commands();

}  // namespace velmoran::vyr::cli
