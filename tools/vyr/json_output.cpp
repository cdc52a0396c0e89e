/*
 * Converts the parsed VYR values back into JSON for printing. ordered_json keeps members in the
 * order written here, so the output layout is stable. Each optional string becomes its value or
 * null, so every block kind always shows all of its members, while an Unknown block carries only
 * its kind. print_document indents by two spaces.
 */
#include "json_output.hpp"

namespace velmoran::vyr::cli {
namespace {

using Json = nlohmann::ordered_json;

// Maps an empty optional to JSON null rather than omitting the member.
Json optional(const std::optional<std::string>& value) {
  return value ? Json(*value) : Json(nullptr);
}

// Merges the lambdas into a single callable for std::visit. The visit does not compile unless some
// lambda accepts every VyrBlock alternative.
template <class... Visitors>
struct Overloaded : Visitors... {
  using Visitors::operator()...;
};

}  // namespace

Json to_json(const VyrMetadata& metadata) {
  const VyrSite& site = metadata.site;
  // Starts as null, so a missing app still prints "app": null.
  Json app = nullptr;
  if (metadata.app)
    app = Json{{"url", metadata.app->url}, {"title", optional(metadata.app->title)}};
  return Json{
      {"protocol", metadata.protocol},
      {"version", metadata.version},
      {"site",
       {{"name", site.name},
        {"description", site.description},
        {"logo", optional(site.logo)},
        {"brand",
         {{"primary", site.brand.primary},
          {"secondary", site.brand.secondary},
          {"accent", site.brand.accent}}}}},
      {"capabilities", metadata.capabilities},
      {"response_types", metadata.response_types},
      {"app", app},
  };
}

Json to_json(const VyrBlock& block) {
  return std::visit(
      Overloaded{
          [](const Text& b) {
            return Json{{"kind", "text"}, {"text", b.text}};
          },
          [](const Link& b) {
            return Json{{"kind", "link"},
                        {"label", b.label},
                        {"url", b.url},
                        {"description", optional(b.description)}};
          },
          [](const ContactCard& b) {
            return Json{{"kind", "contact_card"},     {"name", b.name},
                        {"phone", optional(b.phone)}, {"phone_display", optional(b.phone_display)},
                        {"url", optional(b.url)},     {"address", optional(b.address)}};
          },
          [](const Location& b) {
            return Json{{"kind", "location"},       {"name", optional(b.name)},
                        {"formatted", b.formatted}, {"street", optional(b.street)},
                        {"city", optional(b.city)}, {"state", optional(b.state)},
                        {"zip", optional(b.zip)},   {"country", optional(b.country)}};
          },
          [](const Suggestion& b) {
            return Json{{"kind", "suggestion"}, {"text", b.text}, {"url", optional(b.url)}};
          },
          [](const Form& b) {
            return Json{
                {"kind", "form"}, {"label", b.label}, {"url", b.url}, {"hint", optional(b.hint)}};
          },
          [](const Sponsored& b) {
            return Json{{"kind", "sponsored"},
                        {"sponsor", b.sponsor},
                        {"text", b.text},
                        {"url", optional(b.url)},
                        {"label", optional(b.label)}};
          },
          [](const Product& b) {
            return Json{{"kind", "product"},
                        {"name", b.name},
                        {"url", b.url},
                        {"price", optional(b.price)},
                        {"currency", optional(b.currency)},
                        {"description", optional(b.description)},
                        {"image", optional(b.image)},
                        {"attribution", optional(b.attribution)}};
          },
          [](const Unknown&) {
            // The original kind and members of an unknown block are not kept, so only a
            // placeholder kind is printed.
            return Json{{"kind", "unknown"}};
          },
      },
      block);
}

Json to_json(const VyrResponse& response) {
  // Built as an explicit array because a default Json is null, so an answer with no blocks would
  // otherwise print null instead of [].
  Json blocks = Json::array();
  for (const VyrBlock& block : response.blocks) blocks.push_back(to_json(block));
  return Json{
      {"type", response.type},
      {"id", response.id},
      {"intent", optional(response.intent)},
      {"blocks", std::move(blocks)},
      {"suggestions", response.suggestions},
  };
}

Json to_json(const VyrResolved& resolved) {
  Json listing = nullptr;
  // A missing listing prints as null, in the same way as a missing app.
  if (resolved.listing) {
    listing = Json{{"status", resolved.listing->status},
                   {"trust_badge", optional(resolved.listing->trust_badge)}};
  }
  return Json{
      {"metadata", to_json(resolved.metadata)},
      {"base_url", resolved.base_url},
      {"listing", std::move(listing)},
  };
}

void print_document(const Json& document, std::ostream& out) {
  // ensure_ascii is false, so non-ASCII text is written as UTF-8, and error_handler_t::replace
  // substitutes U+FFFD for invalid UTF-8 instead of throwing.
  out << document.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
}

}  // namespace velmoran::vyr::cli
