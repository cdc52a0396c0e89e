#pragma once
// Parsing of a command's arguments and the options every command takes:
//   --port N · --cacert FILE · --resolve HOST:PORT:ADDRESS (repeatable) ·
//   --registry-base URL · --registry-key BASE64 · --registry-key-id ID
// Options are written "--name VALUE" or "--name=VALUE".
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "velmoran/error.hpp"
#include "velmoran/vyr/client.hpp"

namespace velmoran::vyr::cli {

class CommandLine {
 public:
  // Splits `args` into positionals and options; `command_options` are the
  // value options the command accepts besides the common ones. The error is
  // a usage problem.
  static Result<CommandLine> parse(std::span<const std::string> args,
                                   std::span<const std::string_view> command_options);

  const std::vector<std::string>& positionals() const { return positionals_; }
  // The last value given for `option` (e.g. "--timeout").
  std::optional<std::string> value(std::string_view option) const;

  // A client built from the common options over the built-in registry
  // settings. The error is a usage problem (for instance a bad port).
  Result<VyrClient> client() const;

 private:
  std::vector<std::string> positionals_;
  std::map<std::string, std::vector<std::string>, std::less<>> values_;
};

// Prints an error as "vyr: " + outer message, then "  caused by: " + each cause.
void print_error(const Error& error, std::ostream& err);

}  // namespace velmoran::vyr::cli
