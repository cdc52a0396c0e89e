// Readers of the discovery and answer documents.
#include "strict_json.hpp"
#include "velmoran/vyr/wire_format.hpp"

namespace velmoran::vyr {
namespace {

using strict_json::Json;
using strict_json::MemberReader;

// Each colour is required. A missing one marks the shared reader failed, and read_metadata then
// discards the whole document.
VyrBrand read_brand(MemberReader& reader, const Json& brand) {
  return VyrBrand{
      .primary = reader.required_string(brand, "primary"),
      .secondary = reader.required_string(brand, "secondary"),
      .accent = reader.required_string(brand, "accent"),
  };
}

// brand is a required object. When it is missing or not an object, result.brand stays
// default-built and the failure reaches the caller through the reader.
VyrSite read_site(MemberReader& reader, const Json& site) {
  VyrSite result;
  result.name = reader.required_string(site, "name");
  result.description = reader.required_string(site, "description");
  result.logo = reader.optional_string(site, "logo");
  if (const Json* brand = reader.required_object(site, "brand")) {
    result.brand = read_brand(reader, *brand);
  }
  return result;
}

// Called only when app is present: url is required and title is optional.
VyrApp read_app(MemberReader& reader, const Json& app) {
  return VyrApp{
      .url = reader.required_string(app, "url"),
      .title = reader.optional_string(app, "title"),
  };
}

// Kinds are matched exactly and case-sensitively, so "Text" becomes Unknown. A known kind reads
// its members with that kind's required and optional split, while an unknown kind reads none, so
// its other members go unchecked.
VyrBlock read_block_members(MemberReader& reader, std::string_view kind, const Json& block) {
  if (kind == "text") return Text{.text = reader.required_string(block, "text")};
  if (kind == "link") {
    return Link{
        .label = reader.required_string(block, "label"),
        .url = reader.required_string(block, "url"),
        .description = reader.optional_string(block, "description"),
    };
  }
  if (kind == "contact_card") {
    return ContactCard{
        .name = reader.required_string(block, "name"),
        .phone = reader.optional_string(block, "phone"),
        .phone_display = reader.optional_string(block, "phone_display"),
        .url = reader.optional_string(block, "url"),
        .address = reader.optional_string(block, "address"),
    };
  }
  if (kind == "location") {
    return Location{
        .name = reader.optional_string(block, "name"),
        .formatted = reader.required_string(block, "formatted"),
        .street = reader.optional_string(block, "street"),
        .city = reader.optional_string(block, "city"),
        .state = reader.optional_string(block, "state"),
        .zip = reader.optional_string(block, "zip"),
        .country = reader.optional_string(block, "country"),
    };
  }
  if (kind == "suggestion") {
    return Suggestion{
        .text = reader.required_string(block, "text"),
        .url = reader.optional_string(block, "url"),
    };
  }
  if (kind == "form") {
    return Form{
        .label = reader.required_string(block, "label"),
        .url = reader.required_string(block, "url"),
        .hint = reader.optional_string(block, "hint"),
    };
  }
  if (kind == "sponsored") {
    return Sponsored{
        .sponsor = reader.required_string(block, "sponsor"),
        .text = reader.required_string(block, "text"),
        .url = reader.optional_string(block, "url"),
        .label = reader.optional_string(block, "label"),
    };
  }
  if (kind == "product") {
    return Product{
        .name = reader.required_string(block, "name"),
        .url = reader.required_string(block, "url"),
        .price = reader.optional_string(block, "price"),
        .currency = reader.optional_string(block, "currency"),
        .description = reader.optional_string(block, "description"),
        .image = reader.optional_string(block, "image"),
        .attribution = reader.optional_string(block, "attribution"),
    };
  }
  return Unknown{};
}

VyrBlock read_block(MemberReader& reader, const Json& block) {
  // A block that is not an object yields Unknown. The failure recorded by expect_object then ends
  // the loop in read_response.
  if (!reader.expect_object(block, "a block object")) return Unknown{};
  const std::string kind = reader.required_string(block, "kind");
  // Without a readable kind, no members are read, and the returned Unknown is dropped along with
  // the document.
  if (reader.failed()) return Unknown{};
  return read_block_members(reader, kind, block);
}

}  // namespace

// A parse error is returned as it is. After that, every field is read without checking each step,
// and the reader's failure is checked once at the end.
Result<VyrMetadata> read_metadata(std::string_view body) {
  auto document = strict_json::parse(body);
  if (!document) return std::unexpected(document.error());
  const Json& root = *document;

  MemberReader reader;
  VyrMetadata metadata;
  if (reader.expect_object(root, "a VyrMetadata object")) {
    metadata.protocol = reader.required_string(root, "protocol");
    metadata.version = reader.required_string(root, "version");
    if (const Json* site = reader.required_object(root, "site")) {
      metadata.site = read_site(reader, *site);
    }
    metadata.capabilities = reader.required_strings(root, "capabilities");
    metadata.response_types = reader.required_strings(root, "response_types");
    if (const Json* app = reader.optional_object(root, "app")) {
      metadata.app = read_app(reader, *app);
    }
  }
  // Partly filled metadata never escapes: any recorded failure returns the reader's error instead.
  if (reader.failed()) return std::unexpected(reader.error());
  return metadata;
}

Result<VyrResponse> read_response(std::string_view body) {
  auto document = strict_json::parse(body);
  if (!document) return std::unexpected(document.error());
  const Json& root = *document;

  MemberReader reader;
  VyrResponse response;
  if (reader.expect_object(root, "a VyrResponse object")) {
    response.type = reader.required_string(root, "type");
    response.id = reader.required_string(root, "id");
    response.intent = reader.optional_string(root, "intent");
    if (const Json* blocks = reader.required_array(root, "blocks")) {
      // Reserving the array's size avoids regrowing the vector while the blocks are read.
      response.blocks.reserve(blocks->size());
      for (const Json& block : *blocks) {
        response.blocks.push_back(read_block(reader, block));
        // Stops at the first block that fails, so later blocks are not read.
        if (reader.failed()) break;
      }
    }
    response.suggestions = reader.required_strings(root, "suggestions");
  }
  if (reader.failed()) return std::unexpected(reader.error());
  return response;
}

}  // namespace velmoran::vyr
