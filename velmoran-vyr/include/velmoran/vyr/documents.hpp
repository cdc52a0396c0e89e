#pragma once
// The VYR documents as plain records. Required members are owned strings,
// optional members are std::optional (absent and JSON null both mean "not
// given"), arrays keep their order. Fields are in the documents' member order.
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace velmoran::vyr {

// Brand colours of a site: read and validated, never applied.
struct VyrBrand {
  std::string primary;
  std::string secondary;
  std::string accent;
};

struct VyrSite {
  std::string name;
  std::string description;
  std::optional<std::string> logo;
  VyrBrand brand;
};

// A web application that stands for the site. `url` is absolute or relative to the site.
struct VyrApp {
  std::string url;
  std::optional<std::string> title;
};

// The discovery document a site publishes at its endpoint.
struct VyrMetadata {
  std::string protocol;
  std::string version;
  VyrSite site;
  std::vector<std::string> capabilities;
  std::vector<std::string> response_types;
  std::optional<VyrApp> app;
};

struct VyrQueryContext {
  std::string client = "Velmoran";
  std::string language = "en-US";
};

// The question document. Only `input` varies: VyrQuery{.input = question}.
struct VyrQuery {
  std::string type = "query";
  std::string id = "q1";
  std::string input;
  VyrQueryContext context{};
};

// The answer block variants, kind "text", "link", ... in this order.
struct Text {
  std::string text;
};

struct Link {
  std::string label;
  std::string url;
  std::optional<std::string> description;
};

struct ContactCard {
  std::string name;
  std::optional<std::string> phone;
  std::optional<std::string> phone_display;
  std::optional<std::string> url;
  std::optional<std::string> address;
};

struct Location {
  std::optional<std::string> name;
  std::string formatted;
  std::optional<std::string> street;
  std::optional<std::string> city;
  std::optional<std::string> state;
  std::optional<std::string> zip;
  std::optional<std::string> country;
};

struct Suggestion {
  std::string text;
  std::optional<std::string> url;
};

struct Form {
  std::string label;
  std::string url;
  std::optional<std::string> hint;
};

struct Sponsored {
  std::string sponsor;
  std::string text;
  std::optional<std::string> url;
  std::optional<std::string> label;
};

struct Product {
  std::string name;
  std::string url;
  std::optional<std::string> price;
  std::optional<std::string> currency;
  std::optional<std::string> description;
  std::optional<std::string> image;
  std::optional<std::string> attribution;
};

// A block whose kind this browser does not know; it draws nothing.
struct Unknown {};

using VyrBlock =
    std::variant<Text, Link, ContactCard, Location, Suggestion, Form, Sponsored, Product, Unknown>;

// The answer document.
struct VyrResponse {
  std::string type;
  std::string id;
  std::optional<std::string> intent;
  std::vector<VyrBlock> blocks;
  std::vector<std::string> suggestions;
};

}  // namespace velmoran::vyr
