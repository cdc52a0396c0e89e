// vyr ask TARGET QUESTION: the site's answer to a question, asked the way the
// browser asks it (discovery first, its failure tolerated, then the query).
#include "command.hpp"
#include "json_output.hpp"
#include "velmoran/unicode_text.hpp"

namespace velmoran::vyr::cli {
namespace {

int run_ask(const CommandLine& line, std::ostream& out, std::ostream& err) {
  if (line.positionals().size() != 2) return exit_usage;
  auto client = line.client();
  if (!client) {
    print_error(client.error(), err);
    return exit_usage;
  }
  const std::string& target = line.positionals()[0];
  // The browser only uses the discovery for its brand line; a failure there
  // does not stop the question.
  (void)client->discover(target, request_timeout);
  const VyrQuery query{.input = std::string(trim_unicode_whitespace(line.positionals()[1]))};
  auto answer = client->query(target, query);
  if (!answer) {
    print_error(answer.error(), err);
    return exit_failure;
  }
  print_document(to_json(*answer), out);
  return exit_ok;
}

}  // namespace

extern const Command ask_command{
    .name = "ask",
    .synopsis = "TARGET QUESTION",
    .value_options = {},
    .run = &run_ask,
};

}  // namespace velmoran::vyr::cli
