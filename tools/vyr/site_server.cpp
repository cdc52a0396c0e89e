/*
 * Builds the replies for a served site folder, independent of the HTTP library. discovery_reply
 * and answer_reply both map the request path to a site with site_folder_for first and reply 404
 * when there is none. answer_reply then reads the question from the JSON body and picks an answer
 * file. Each SiteReply holds a status, content type and body, plus a note for the server's log.
 */
#include "site_server.hpp"

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>

#include "site_folder.hpp"
#include "velmoran/unicode_text.hpp"

namespace velmoran::vyr::cli {
namespace {

std::optional<std::string> read_file(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  return std::move(text).str();
}

SiteReply plain(int status, std::string body) {
  // The note repeats the body, so the log shows the error text.
  std::string note = body;
  return {status, "text/plain; charset=utf-8", std::move(body), std::move(note)};
}

SiteReply no_site(std::string_view path) {
  return plain(404, "No VYR site at " + std::string(path) + " in this folder.");
}

SiteReply file_reply(const std::filesystem::path& root, const std::filesystem::path& file) {
  auto text = read_file(file);
  if (!text) return plain(500, "Cannot read " + file.lexically_relative(root).string() + ".");
  // A served file is noted by its path relative to root.
  return {200, std::string(vyr_content_type), std::move(*text),
          file.lexically_relative(root).string()};
}

// The question of a query document, or nothing when the body is not one.
std::optional<std::string> question_of(std::string_view body) {
  // With exceptions off, bad JSON parses to a discarded value, which is_object rejects like any
  // other non-object body.
  const auto document = nlohmann::json::parse(body, nullptr, false);
  if (!document.is_object()) return std::nullopt;
  const auto input = document.find("input");
  if (input == document.end() || !input->is_string()) return std::nullopt;
  return std::string(trim_unicode_whitespace(input->get_ref<const std::string&>()));
}

}  // namespace

SiteReply discovery_reply(const std::filesystem::path& root, std::string_view path) {
  const auto site = site_folder_for(root, path);
  if (!site) return no_site(path);
  return file_reply(root, *site / "vyr.json");
}

SiteReply answer_reply(const std::filesystem::path& root, std::string_view path,
                       std::string_view body) {
  const auto site = site_folder_for(root, path);
  if (!site) return no_site(path);
  const auto question = question_of(body);
  if (!question) return plain(400, "Invalid JSON body.");
  const auto answer = answer_file_for(*site, *question);
  if (!answer) {
    const auto answers = (*site / "answers").lexically_relative(root).string() + "/";
    const std::string slug = question_slug(*question);
    // For "What's new?" at the served root, the hint reads "add answers/what-s-new.json or
    // answers/default.json.".
    return plain(404, "No answer for \"" + *question + "\": add " +
                          (slug.empty() ? "" : answers + slug + ".json or ") + answers +
                          "default.json.");
  }
  SiteReply reply = file_reply(root, *answer);
  // For example, the note becomes "What's new?" -> answers/what-s-new.json.
  reply.note = "\"" + *question + "\" -> " + reply.note;
  return reply;
}

}  // namespace velmoran::vyr::cli
