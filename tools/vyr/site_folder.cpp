/*
 * Maps request paths and question text onto files in a served site folder. site_folder_for walks
 * the path one plain segment at a time and requires a vyr.json that resolves inside the root.
 * answer_file_for tries the slug file, then default.json, with the same containment check.
 */
#include "site_folder.hpp"

#include <algorithm>
#include <system_error>
#include <vector>

namespace velmoran::vyr::cli {
namespace {

bool is_ascii_alnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Path segments may only name plain entries: no "." or "..", nothing hidden, no separators.
bool is_plain_segment(std::string_view segment) {
  // A leading dot rules out ".", ".." and hidden names together, and the character test then
  // refuses "/", "\\" and any non-ASCII byte.
  if (segment.empty() || segment.front() == '.') return false;
  for (char c : segment) {
    if (!is_ascii_alnum(c) && c != '-' && c != '_' && c != '.') return false;
  }
  return true;
}

bool is_file(const std::filesystem::path& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

// Symbolic links inside the site may not lead out of it.
bool stays_inside(const std::filesystem::path& root, const std::filesystem::path& path) {
  std::error_code error;
  const auto real_root = std::filesystem::canonical(root, error);
  if (error) return false;
  const auto real_path = std::filesystem::canonical(path, error);
  if (error) return false;
  // The comparison is component by component, so /srv/site2/x is not inside /srv/site.
  const auto [root_end, path_it] =
      std::mismatch(real_root.begin(), real_root.end(), real_path.begin(), real_path.end());
  return root_end == real_root.end();
}

}  // namespace

std::string question_slug(std::string_view question) {
  std::string slug;
  bool pending_dash = false;
  for (char c : question) {
    if (is_ascii_alnum(c)) {
      // A dash goes only between letters or digits, so leading and trailing runs vanish: "  C++ 20
      // " gives "c-20".
      if (pending_dash && !slug.empty()) slug += '-';
      pending_dash = false;
      slug += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    } else {
      pending_dash = true;
    }
  }
  return slug;
}

std::optional<std::filesystem::path> site_folder_for(const std::filesystem::path& root,
                                                     std::string_view request_path) {
  const std::string_view path = request_path.substr(0, request_path.find('?'));
  std::filesystem::path folder = root;
  std::size_t start = 0;
  // The <= takes the text after the last "/" as a segment. Empty segments are skipped, so "/"
  // names root and "//shop?x=1" names root/shop.
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view segment = path.substr(start, end - start);
    if (!segment.empty()) {
      if (!is_plain_segment(segment)) return std::nullopt;
      folder /= std::string(segment);
    }
    start = end + 1;
  }
  const auto discovery = folder / "vyr.json";
  if (!is_file(discovery) || !stays_inside(root, discovery)) return std::nullopt;
  return folder;
}

std::optional<std::filesystem::path> answer_file_for(const std::filesystem::path& site,
                                                     std::string_view question) {
  std::vector<std::filesystem::path> candidates;
  // A question with no ASCII letters or digits has an empty slug and gets only default.json.
  if (const std::string slug = question_slug(question); !slug.empty()) {
    candidates.push_back(site / "answers" / (slug + ".json"));
  }
  candidates.push_back(site / "answers" / "default.json");
  for (const auto& candidate : candidates) {
    if (is_file(candidate) && stays_inside(site, candidate)) return candidate;
  }
  return std::nullopt;
}

}  // namespace velmoran::vyr::cli
