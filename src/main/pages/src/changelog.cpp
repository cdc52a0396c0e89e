/*
 * Parses the changelog into releases and renders their lines as small HTML. `parse_changelog`
 * splits on line feeds and starts a release at each "## [" line. `render_release_lines` turns "###
 * " lines into headings, "- " lines into list items and the rest into paragraphs. `render_inline`
 * escapes each line, then pairs bold and code markers.
 */
#include "text.hpp"
#include "velmoran/encoders.hpp"
#include "velmoran/pages/version_page.hpp"

namespace velmoran::pages {
namespace {

constexpr std::string_view release_prefix = "## [";

// Replaces the markers alternately by `open` and `close`; an unpaired last marker stays.
std::string pair_markers(std::string_view text, std::string_view marker, std::string_view open,
                         std::string_view close) {
  std::string out;
  out.reserve(text.size() + 16);
  std::size_t pos = 0;
  std::size_t count = 0;
  // Offset in `out` of the latest opening tag, kept so that an unpaired opener can be turned back
  // into the marker.
  std::size_t last_open = 0;
  while (true) {
    const auto hit = text.find(marker, pos);
    if (hit == std::string_view::npos) break;
    out.append(text.substr(pos, hit - pos));
    if (count % 2 == 0) {
      last_open = out.size();
      out.append(open);
    } else {
      out.append(close);
    }
    ++count;
    pos = hit + marker.size();
  }
  out.append(text.substr(pos));
  // Example: "a **b" becomes "a <strong>b" in the loop, then the lone opener is replaced back,
  // giving "a **b".
  if (count % 2 == 1) out.replace(last_open, open.size(), marker);
  return out;
}

// "## [1.2] - X" gives version "1.2" and date "X". Without a closing bracket the whole trimmed
// rest is the version and the date is empty.
Release start_release(std::string_view line) {
  const std::string_view rest = line.substr(release_prefix.size());
  const auto bracket = rest.find(']');
  if (bracket == std::string_view::npos) return Release{std::string(text::trim(rest)), {}, {}};
  std::string_view after = rest.substr(bracket + 1);
  while (!after.empty() && (after.front() == '-' || after.front() == ' ')) after.remove_prefix(1);
  return Release{
      std::string(text::trim(rest.substr(0, bracket))), std::string(text::trim(after)), {}};
}

}  // namespace

// Lines before the first release heading are dropped. Blank lines after it are kept, as is a final
// line without a line feed. Carriage returns stay in the lines and are removed later by `trim`.
std::vector<Release> parse_changelog(std::string_view changelog) {
  std::vector<Release> releases;
  std::size_t pos = 0;
  while (true) {
    const auto end = changelog.find('\n', pos);
    const std::string_view line =
        changelog.substr(pos, end == std::string_view::npos ? end : end - pos);
    if (line.starts_with(release_prefix)) {
      releases.push_back(start_release(line));
    } else if (!releases.empty()) {
      releases.back().lines.emplace_back(line);
    }
    if (end == std::string_view::npos) break;
    pos = end + 1;
  }
  return releases;
}

std::string render_inline(std::string_view line) {
  // Escaping happens first so the inserted tags are not escaped. Bold is paired before code, so
  // "**" inside backticks still becomes bold.
  const std::string bold = pair_markers(escape_html(line), "**", "<strong>", "</strong>");
  return pair_markers(bold, "`", "<code>", "</code>");
}

std::string render_release_lines(const std::vector<std::string>& lines) {
  std::string out;
  bool list_open = false;
  const auto close_list = [&] {
    if (list_open) out += "</ul>";
    list_open = false;
  };
  for (const auto& raw : lines) {
    const std::string_view line = text::trim(raw);
    if (line.empty()) continue;
    if (line.size() > 3 && line.starts_with("### ")) {
      close_list();
      out += "<h4 class=\"cat\">" + render_inline(line.substr(4)) + "</h4>";
    } else if (line.starts_with("- ")) {
      // Consecutive bullets share one list. Blank lines are skipped, so they do not split a list,
      // but any heading or paragraph closes it.
      if (!list_open) out += "<ul>";
      list_open = true;
      out += "<li>" + render_inline(line.substr(2)) + "</li>";
    } else {
      close_list();
      out += "<p>" + render_inline(line) + "</p>";
    }
  }
  // Closes a list still open at the last line so the markup stays balanced.
  close_list();
  return out;
}

}  // namespace velmoran::pages
