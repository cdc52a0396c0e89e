// vyr resolve TARGET: a site as the browser opens a vyr:// address, through
// the signed registry for names without dots.
#include "command.hpp"
#include "json_output.hpp"

namespace velmoran::vyr::cli {
namespace {

int run_resolve(const CommandLine& line, std::ostream& out, std::ostream& err) {
  if (line.positionals().size() != 1) return exit_usage;
  auto client = line.client();
  if (!client) {
    print_error(client.error(), err);
    return exit_usage;
  }
  auto resolved = client->resolve(line.positionals()[0]);
  if (!resolved) {
    print_error(resolved.error(), err);
    return exit_failure;
  }
  print_document(to_json(*resolved), out);
  return exit_ok;
}

}  // namespace

extern const Command resolve_command{
    .name = "resolve",
    .synopsis = "TARGET",
    .value_options = {},
    .run = &run_resolve,
};

}  // namespace velmoran::vyr::cli
