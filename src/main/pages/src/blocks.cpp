/*
 * Renders one answer block to HTML by overload resolution on the block's alternative. Every text
 * field goes through `escape_html`. Every address that ends up in an `onclick` goes through
 * `js_attr_string`, calling the page's `openUrl` or `askText`. Optional fields add nothing when
 * absent.
 */
#include "velmoran/encoders.hpp"
#include "velmoran/pages/vyr_pages.hpp"
#include "velmoran/vyr/wire_format.hpp"

namespace velmoran::pages {
namespace {

using Optional = std::optional<std::string>;

// An absent optional gives an empty string, so callers can concatenate it without checks.
std::string sub_line(const Optional& text) {
  return text ? "<div class=\"sub\">" + escape_html(*text) + "</div>" : std::string();
}

// `label_html` is inserted unescaped, so callers must pass text that is already HTML.
std::string open_chip(std::string_view url, std::string_view label_html) {
  return "<button class=\"chip\" onclick=\"openUrl(" + js_attr_string(url) + ")\">" +
         std::string(label_html) + "</button>";
}

std::string render(const vyr::Text& b) {
  return "<p class=\"text\">" + escape_html(b.text) + "</p>";
}

std::string render(const vyr::Link& b) {
  return "<div class=\"link\" onclick=\"openUrl(" + js_attr_string(b.url) +
         ")\"><div class=\"link-label\">" + escape_html(b.label) + "</div>" +
         sub_line(b.description) + "<div class=\"sub url\">" + escape_html(b.url) + "</div></div>";
}

std::string render(const vyr::ContactCard& b) {
  std::string out = "<div class=\"card\"><div class=\"link-label\">" + escape_html(b.name) +
                    "</div>" + sub_line(b.phone_display) + sub_line(b.address);
  if (b.url) {
    out += "<div class=\"sub url\" onclick=\"openUrl(" + js_attr_string(*b.url) + ")\">" +
           escape_html(*b.url) + "</div>";
  }
  return out + "</div>";
}

std::string render(const vyr::Location& b) {
  return "<div class=\"card\">" + escape_html(b.formatted) + "</div>";
}

// A suggestion click asks its text again through the page's `askText` rather than opening an
// address.
std::string render(const vyr::Suggestion& b) {
  return "<button class=\"chip\" onclick=\"askText(" + js_attr_string(b.text) + ")\">" +
         escape_html(b.text) + "</button>";
}

std::string render(const vyr::Form& b) {
  return sub_line(b.hint) + open_chip(b.url, escape_html(b.label));
}

std::string render(const vyr::Sponsored& b) {
  std::string out =
      "<div class=\"card\" style=\"border-color:#b5890055;\"><div "
      "style=\"font-size:10px;letter-spacing:.12em;text-transform:uppercase;color:#b58900;border:"
      "1px solid #b5890055;border-radius:4px;padding:1px 6px;display:inline-block;margin-bottom:"
      "6px;\">Sponsored · " +
      escape_html(b.sponsor) + "</div><p class=\"text\">" + escape_html(b.text) + "</p>";
  // The chip appears only when a URL exists. Its label defaults to "Learn more".
  if (b.url) out += open_chip(*b.url, escape_html(b.label.value_or("Learn more")));
  return out + "</div>";
}

std::string render(const vyr::Product& b) {
  std::string out = "<div class=\"card\">";
  // The image address sits inside a quoted `src` attribute, hence the attribute escaping rather
  // than HTML escaping.
  if (b.image) {
    out += "<img src=\"" + escape_attr_text(*b.image) +
           "\" style=\"max-width:96px;border-radius:6px;float:right;margin-left:8px;\"/>";
  }
  out += "<div class=\"link-label\">" + escape_html(b.name) + "</div>";
  if (b.price) {
    out += "<div class=\"sub\" style=\"font-weight:600;color:var(--fg);\">" +
           escape_html(*b.price) + " " + escape_html(b.currency.value_or("")) + "</div>";
  }
  out += sub_line(b.description);
  // The chip opens the address built by `vyr::affiliate_url` from the product URL and its
  // attribution, not the bare product URL.
  out += open_chip(vyr::affiliate_url(b.url, b.attribution), "View product");
  return out + "</div>";
}

// Unknown blocks render as the empty string, matching the header's contract.
std::string render(const vyr::Unknown&) { return {}; }

}  // namespace

// The generic lambda resolves `render` per alternative. A new `VyrBlock` alternative without a
// matching `render` overload fails to compile here.
std::string block_html(const vyr::VyrBlock& block) {
  return std::visit([](const auto& b) { return render(b); }, block);
}

}  // namespace velmoran::pages
