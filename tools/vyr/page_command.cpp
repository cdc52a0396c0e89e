// vyr page TARGET [--ask QUESTION]: the page the browser writes into the tab when it opens
// vyr://TARGET, or when that site is asked QUESTION. A site with a web app prints
// "app: " + the completed app address instead, since the browser loads that address.
#include <array>

#include "command.hpp"
#include "velmoran/pages/app_url.hpp"
#include "velmoran/pages/vyr_pages.hpp"
#include "velmoran/unicode_text.hpp"

namespace velmoran::vyr::cli {
namespace {

constexpr std::array<std::string_view, 1> options = {"--ask"};

// The site target the browser keeps for a vyr:// address: trailing "/" removed.
std::string site_target(std::string_view text) {
  if (text.starts_with("vyr://")) text.remove_prefix(6);
  while (text.ends_with('/')) text.remove_suffix(1);
  return std::string(text);
}

int open_page(const VyrClient& client, const std::string& target, std::ostream& out,
              std::ostream& err) {
  auto resolved = client.resolve(target);
  if (!resolved) {
    out << pages::not_a_site_page(target, resolved.error().message()) << '\n';
    print_error(resolved.error(), err);
    return exit_failure;
  }
  if (resolved->metadata.app) {
    out << "app: " << pages::complete_app_url(resolved->base_url, resolved->metadata.app->url)
        << '\n';
    return exit_ok;
  }
  out << pages::site_page(resolved->metadata, target, resolved->listing,
                          client.registry().operator_domain)
      << '\n';
  return exit_ok;
}

int ask_page(const VyrClient& client, const std::string& target, std::string_view question,
             std::ostream& out, std::ostream& err) {
  // As in the browser, a failed discovery only drops the site name from the brand line.
  auto discovered = client.discover(target, request_timeout);
  const std::optional<VyrMetadata> metadata =
      discovered ? std::optional(std::move(*discovered)) : std::nullopt;
  const VyrQuery query{.input = std::string(trim_unicode_whitespace(question))};
  auto answer = client.query(target, query);
  if (!answer) {
    out << pages::question_error_page(metadata, target, query.input,
                                      "Error: " + answer.error().message())
        << '\n';
    print_error(answer.error(), err);
    return exit_failure;
  }
  out << pages::answer_page(metadata, *answer, query.input, target) << '\n';
  return exit_ok;
}

int run_page(const CommandLine& line, std::ostream& out, std::ostream& err) {
  if (line.positionals().size() != 1) return exit_usage;
  auto client = line.client();
  if (!client) {
    print_error(client.error(), err);
    return exit_usage;
  }
  const std::string target = site_target(line.positionals()[0]);
  if (const auto question = line.value("--ask")) {
    return ask_page(*client, target, *question, out, err);
  }
  return open_page(*client, target, out, err);
}

}  // namespace

extern const Command page_command{
    .name = "page",
    .synopsis = "TARGET [--ask QUESTION]   (the HTML the browser shows)",
    .value_options = options,
    .run = &run_page,
};

}  // namespace velmoran::vyr::cli
