#pragma once
// The folder layout `vyr serve` publishes:
//
//   SITE/vyr.json              the discovery document, answered to GET
//   SITE/answers/SLUG.json     the answer to a question whose slug is SLUG
//   SITE/answers/default.json  the answer to every other question (optional)
//   SITE/NAME/...              another site with the same layout, at the path /NAME
//
// A question's slug is its text in lower case with every run of characters other than
// ASCII letters and digits turned into one "-", without a leading or trailing "-":
// "What's new?" is answered by answers/what-s-new.json.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace velmoran::vyr::cli {

std::string question_slug(std::string_view question);

// The site folder for a request path such as "/" or "/shop/bakery", or nothing when the path
// leaves the served folder, names a hidden entry, or holds no vyr.json.
std::optional<std::filesystem::path> site_folder_for(const std::filesystem::path& root,
                                                     std::string_view request_path);

// The answer file for a question in a site folder: answers/SLUG.json, else answers/default.json,
// else nothing.
std::optional<std::filesystem::path> answer_file_for(const std::filesystem::path& site,
                                                     std::string_view question);

}  // namespace velmoran::vyr::cli
