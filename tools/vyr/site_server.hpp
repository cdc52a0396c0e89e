#pragma once
// The HTTP side of `vyr serve`: what a site folder answers to one request. Files are read on
// every request, so edits show at the next question.
#include <filesystem>
#include <string>
#include <string_view>

namespace velmoran::vyr::cli {

struct SiteReply {
  int status = 200;
  std::string content_type;
  std::string body;
  std::string note;  // for the request log: which file answered, or why none did
};

inline constexpr std::string_view vyr_content_type = "application/x-vyr+json";

// GET (and HEAD) of a site path: its discovery document.
SiteReply discovery_reply(const std::filesystem::path& root, std::string_view path);
// POST of a query document to a site path: the answer file chosen by the question.
SiteReply answer_reply(const std::filesystem::path& root, std::string_view path,
                       std::string_view body);

}  // namespace velmoran::vyr::cli
