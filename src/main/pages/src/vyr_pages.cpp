/*
 * Builds the HTML pages shown for VYR sites: a site's landing page, an answer page, a question
 * error page and a page for hosts that do not speak VYR. Each page builder assembles an
 * HTML-escaped body and passes it to vyr_page_html, which wraps it with the theme CSS and the
 * frame script. vyr_page_html then replaces every __HOST__ in the finished page with the
 * attribute-escaped host. The embedded scripts post "ask:" plus a question or "open:" plus an
 * address through window.ipc.postMessage.
 */
#include "velmoran/pages/vyr_pages.hpp"

#include "text.hpp"
#include "velmoran/encoders.hpp"
#include "velmoran/pages/frame.hpp"

namespace velmoran::pages {
namespace {

// `var`, not `const`: see internal_page_html; a VYR page often follows an internal page in the
// same window.
constexpr std::string_view frame_script =
    "<script>\n"
    "  var send = m => window.ipc.postMessage(m);\n"
    "  function ask(e){ e.preventDefault(); const i=document.getElementById('q'); const "
    "v=i.value.trim(); if(v){ send('ask:'+v); } return false; }\n"
    "  function askText(t){ send('ask:'+t); }\n"
    "  function openUrl(u){ send('open:'+u); }\n"
    "</script></body></html>";

// __HOST__ stays as written here and is filled in only by vyr_page_html, so the form must reach
// the page through it. ask() trims the input and sends nothing when the result is empty.
constexpr std::string_view ask_form_text =
    "<form class=\"ask\" onsubmit=\"return ask(event)\">\n"
    "         <input id=\"q\" placeholder=\"Ask __HOST__ a question…\" autocomplete=\"off\" "
    "spellcheck=\"false\">\n"
    "         <button type=\"submit\">Send</button>\n"
    "       </form>";

// ASCII case-insensitive match: "ACTIVE" and "Active" pass, while "active " fails the length
// check. Non-ASCII bytes are compared unchanged.
bool is_active_status(std::string_view status) {
  constexpr std::string_view active = "active";
  if (status.size() != active.size()) return false;
  for (std::size_t i = 0; i < active.size(); ++i) {
    char c = status[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != active[i]) return false;
  }
  return true;
}

std::string brand_line(std::string_view brand) {
  return "<div class=\"brand\">" + escape_html(brand) + "</div>";
}

// The returned view points into metadata's site name when metadata is present, so it must not
// outlive metadata.
std::string_view brand_of(const std::optional<vyr::VyrMetadata>& metadata, std::string_view host) {
  return metadata ? std::string_view(metadata->site.name) : host;
}

// An empty list gives an empty string, so no empty chips container is emitted.
std::string chip_row(std::span<const std::string> texts) {
  if (texts.empty()) return {};
  return "<div class=\"chips\">" + chip_buttons(texts) + "</div>";
}

}  // namespace

std::string_view ask_form() { return ask_form_text; }

std::string vyr_page_html(std::string_view host, std::string_view body) {
  std::string page;
  // The 600 bytes cover the fixed markup around the CSS and the body, so the appends below rarely
  // reallocate.
  page.reserve(page_theme_css().size() + body.size() + 600);
  page += "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\">\n";
  page += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\"><style>";
  page += page_theme_css();
  page += "</style></head>\n<body><div class=\"wrap\">";
  page += body;
  page += "</div>\n";
  page += frame_script;
  // The replacement runs over the whole page, body included, so any literal __HOST__ that reaches
  // the body is substituted too.
  return text::replace_all(page, "__HOST__", escape_attr_text(host));
}

// Each chip's text is encoded twice: as a JS string for the onclick attribute and HTML-escaped for
// the label. For example, "Hours?" posts "ask:Hours?" when clicked.
std::string chip_buttons(std::span<const std::string> texts) {
  std::string out;
  for (const auto& t : texts) {
    out += "<button class=\"chip\" onclick=\"askText(" + js_attr_string(t) + ")\">" +
           escape_html(t) + "</button>";
  }
  return out;
}

// Returns an empty string without a listing. A status of "active" in any case gets the Active
// label and the active class. An empty status becomes Unknown, and any other status keeps its text
// with the first letter raised ("down" gives "Down"); both of these use the warn class.
std::string listing_badges(const std::optional<vyr::VyrListing>& listing,
                           std::string_view operator_domain) {
  if (!listing) return {};
  const std::string& status = listing->status;
  std::string label;
  std::string_view css_class = "warn";
  if (is_active_status(status)) {
    label = "Active";
    css_class = "active";
  } else if (status.empty()) {
    label = "Unknown";
  } else {
    label = text::upper_first(status);
  }
  std::string badges = "<div class=\"badges\"><span class=\"badge " + std::string(css_class) +
                       "\" title=\"Service liveness — Active means it is up and answering "
                       "(probe-driven)\">" +
                       escape_html(label) + "</span>";
  // A trust badge made only of whitespace counts as absent.
  if (listing->trust_badge && !text::trim(*listing->trust_badge).empty()) {
    badges += "<span class=\"badge trusted\" title=\"Vetted by " + std::string(operator_domain) +
              " — trust is granted by the operator, not earned by being live or by "
              "paying\">Trusted</span>";
  }
  badges += "</div>";
  return badges;
}

// The order is the protocol and version line, then the badges, name heading, description, ask form
// and capability chips.
std::string site_page(const vyr::VyrMetadata& metadata, std::string_view host,
                      const std::optional<vyr::VyrListing>& listing,
                      std::string_view operator_domain) {
  const std::string body = "<div class=\"brand\">" + escape_html(metadata.protocol) + " · " +
                           escape_html(metadata.version) + "</div>" +
                           listing_badges(listing, operator_domain) + "<h1>" +
                           escape_html(metadata.site.name) + "</h1><p class=\"desc\">" +
                           escape_html(metadata.site.description) + "</p>" +
                           std::string(ask_form()) + chip_row(metadata.capabilities);
  return vyr_page_html(host, body);
}

// The question is echoed under a fresh ask form for a follow-up. The intent tag appears only when
// present. Blocks render in response order, followed by suggestion chips.
std::string answer_page(const std::optional<vyr::VyrMetadata>& metadata,
                        const vyr::VyrResponse& response, std::string_view question,
                        std::string_view host) {
  std::string body = brand_line(brand_of(metadata, host)) + std::string(ask_form()) +
                     "<div class=\"qline\">" + escape_html(question) + "</div>";
  if (response.intent) {
    body += "<span class=\"intent\">" + escape_html(*response.intent) + "</span>";
  }
  body += "<div class=\"answer\">";
  for (const auto& block : response.blocks) body += block_html(block);
  body += "</div>";
  body += chip_row(response.suggestions);
  return vyr_page_html(host, body);
}

// The header matches answer_page, with the error line in place of the answer.
std::string question_error_page(const std::optional<vyr::VyrMetadata>& metadata,
                                std::string_view host, std::string_view question,
                                std::string_view error_line) {
  const std::string body = brand_line(brand_of(metadata, host)) + std::string(ask_form()) +
                           "<div class=\"qline\">" + escape_html(question) +
                           "</div><p class=\"err\">" + escape_html(error_line) + "</p>";
  return vyr_page_html(host, body);
}

std::string not_a_site_page(std::string_view host, std::string_view message) {
  const std::string body =
      "<div class=\"brand\">Velmoran</div><h1>Not a VYR site</h1><p class=\"desc\">" +
      escape_html(host) + " does not answer on the VYR protocol.</p><p class=\"err\">" +
      escape_html(message) + "</p><button class=\"chip\" onclick=\"openUrl(" +
      js_attr_string("https://" + std::string(host)) + ")\">Open https://" + escape_html(host) +
      "</button>";
  return vyr_page_html(host, body);
}

}  // namespace velmoran::pages
