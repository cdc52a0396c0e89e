// vyr discover TARGET [--timeout SECONDS]: the discovery document of a site.
#include <array>
#include <charconv>
#include <cmath>

#include "command.hpp"
#include "json_output.hpp"

namespace velmoran::vyr::cli {
namespace {

// The only command-specific option; it is passed to CommandLine::parse, which takes its value as
// the next argument or after "=".
constexpr std::array<std::string_view, 1> options = {"--timeout"};

// Accepts decimal seconds in the range (0, 86400] and rejects trailing characters, infinity and
// NaN. The value is rounded to whole milliseconds, so "1.5" becomes 1500 ms.
std::optional<std::chrono::milliseconds> parse_seconds(const std::string& text) {
  double seconds = 0;
  const char* end = text.data() + text.size();
  const auto [stop, status] = std::from_chars(text.data(), end, seconds);
  if (status != std::errc() || stop != end || !std::isfinite(seconds) || seconds <= 0 ||
      seconds > 86400) {
    return std::nullopt;
  }
  return std::chrono::milliseconds(std::llround(seconds * 1000));
}

int run_discover(const CommandLine& line, std::ostream& out, std::ostream& err) {
  if (line.positionals().size() != 1) return exit_usage;
  // Held in an optional so the parse_seconds result can replace it directly; without --timeout it
  // stays request_timeout.
  auto timeout = std::optional<std::chrono::milliseconds>(request_timeout);
  if (const auto text = line.value("--timeout")) {
    timeout = parse_seconds(*text);
    if (!timeout) {
      err << "vyr: invalid --timeout " << *text << " (expected seconds, e.g. 1.5)\n";
      return exit_usage;
    }
  }
  auto client = line.client();
  if (!client) {
    print_error(client.error(), err);
    return exit_usage;
  }
  // The timeout applies only to this discovery request.
  auto metadata = client->discover(line.positionals()[0], *timeout);
  if (!metadata) {
    print_error(metadata.error(), err);
    return exit_failure;
  }
  print_document(to_json(*metadata), out);
  return exit_ok;
}

}  // namespace

extern const Command discover_command{
    .name = "discover",
    .synopsis = "TARGET [--timeout SECONDS]   (default 10)",
    .value_options = options,
    .run = &run_discover,
};

}  // namespace velmoran::vyr::cli
