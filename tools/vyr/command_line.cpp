/*
 * Splits a command's arguments into positionals and option values, and builds a VyrClient from the
 * common options. parse stores every value of an option in order under its name. value returns
 * only the last of them, while client reads all --resolve entries, so that option can be repeated.
 * Failures come back as Result errors that callers report as usage problems.
 */
#include "command_line.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <ostream>

#include "velmoran/build_settings.hpp"

namespace velmoran::vyr::cli {
namespace {

// Options every command accepts, each taking a value; a command's own value options are checked in
// addition to these.
constexpr std::array<std::string_view, 6> common_options = {
    "--port", "--cacert", "--resolve", "--registry-base", "--registry-key", "--registry-key-id"};

bool is_option(std::string_view name, std::span<const std::string_view> command_options) {
  return std::ranges::find(common_options, name) != common_options.end() ||
         std::ranges::find(command_options, name) != command_options.end();
}

}  // namespace

Result<CommandLine> CommandLine::parse(std::span<const std::string> args,
                                       std::span<const std::string_view> command_options) {
  CommandLine line;
  bool options_ended = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Single-dash arguments such as "-x" are not options here and are kept as positionals.
    if (options_ended || !arg.starts_with("--")) {
      line.positionals_.push_back(arg);
      continue;
    }
    // After "--", every argument, even one that starts with "--", is kept as a positional.
    if (arg == "--") {
      options_ended = true;
      continue;
    }
    // For "--port=710" the name is "--port" and the value is "710"; with no "=", npos makes substr
    // take the whole argument as the name, and the next argument is consumed as the value.
    const auto equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    if (!is_option(name, command_options)) return fail("unknown option " + name);
    if (equals != std::string::npos) {
      line.values_[name].push_back(arg.substr(equals + 1));
    } else if (i + 1 < args.size()) {
      line.values_[name].push_back(args[++i]);
    } else {
      return fail("option " + name + " needs a value");
    }
  }
  return line;
}

std::optional<std::string> CommandLine::value(std::string_view option) const {
  const auto found = values_.find(option);
  // An option that was never given and one whose value list is empty both read as absent.
  if (found == values_.end() || found->second.empty()) return std::nullopt;
  return found->second.back();
}

Result<VyrClient> CommandLine::client() const {
  RegistrySettings registry{
      .base = value("--registry-base").value_or(std::string(build::registry_base)),
      .key_id = value("--registry-key-id").value_or(std::string(build::registry_key_id)),
      .public_key = value("--registry-key").value_or(std::string(build::registry_public_key)),
      .operator_domain = std::string(build::registry_operator_domain),
  };
  VyrClientOptions options;
  if (const auto port_text = value("--port")) {
    const char* end = port_text->data() + port_text->size();
    // from_chars parses straight into options.port, so a value that overflows the port's type or
    // contains non-digits fails, "710x" fails the stop check, and 0 is rejected explicitly.
    const auto [stop, status] = std::from_chars(port_text->data(), end, options.port);
    if (status != std::errc() || stop != end || options.port == 0) {
      return fail("invalid port " + *port_text);
    }
  }
  options.transport.extra_ca_file = value("--cacert");
  if (const auto found = values_.find("--resolve"); found != values_.end()) {
    for (const std::string& entry : found->second) {
      if (std::ranges::count(entry, ':') < 2) {
        return fail("invalid --resolve " + entry + " (expected HOST:PORT:ADDRESS)");
      }
      options.transport.resolve.push_back(entry);
    }
  }
  return VyrClient(std::move(registry), std::move(options));
}

void print_error(const Error& error, std::ostream& err) {
  err << "vyr: " << error.message() << '\n';
  for (const Error* cause = error.cause(); cause != nullptr; cause = cause->cause()) {
    err << "  caused by: " << cause->message() << '\n';
  }
}

}  // namespace velmoran::vyr::cli
