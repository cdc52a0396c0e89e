/*
 * Dispatches the tool's argument vector in a fixed order: help flags first, then a lookup of the
 * command by its first argument, then parsing of the remaining arguments with that command's value
 * options, and finally the command's run function. Any usage problem, including an exit_usage
 * status returned by a command, also prints the usage text to err.
 */
#include "cli.hpp"

#include <algorithm>

#include "command.hpp"

namespace velmoran::vyr::cli {
namespace {

void print_usage(std::ostream& stream) {
  stream << "usage:\n";
  // Lines come from the command table, so a newly registered command appears here without further
  // changes.
  for (const Command& command : commands()) {
    stream << "  vyr " << command.name << ' ' << command.synopsis << '\n';
  }
  stream << "options for every command:\n"
            "  --port N                    VYR port (default 710)\n"
            "  --cacert FILE               extra trusted CA certificates (PEM)\n"
            "  --resolve HOST:PORT:ADDRESS connect to ADDRESS for HOST:PORT (repeatable)\n"
            "  --registry-base URL         provider registry base address\n"
            "  --registry-key BASE64       registry Ed25519 public key\n"
            "  --registry-key-id ID        registry signing key id\n";
}

}  // namespace

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    print_usage(err);
    return exit_usage;
  }
  // Help is checked before the command lookup, so "help" works even though it is not a registered
  // command, and the usage text then goes to out with status 0.
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    print_usage(out);
    return exit_ok;
  }
  const auto all = commands();
  const auto command =
      std::ranges::find_if(all, [&](const Command& c) { return c.name == args[0]; });
  if (command == all.end()) {
    err << "vyr: unknown command " << args[0] << '\n';
    print_usage(err);
    return exit_usage;
  }
  // The command name is dropped before parsing, so positionals start with the command's own
  // arguments.
  auto line = CommandLine::parse(std::span(args).subspan(1), command->value_options);
  if (!line) {
    err << "vyr: " << line.error().message() << '\n';
    print_usage(err);
    return exit_usage;
  }
  const int status = command->run(*line, out, err);
  // Commands return exit_usage without printing the usage text themselves, so it is printed once
  // here.
  if (status == exit_usage) print_usage(err);
  return status;
}

}  // namespace velmoran::vyr::cli
