/*
 * Turns a site target into VYR metadata, and sends questions to a VYR endpoint, over HTTPS.
 * resolve takes one of two paths: a target whose first segment has no dot is a registry name, so
 * its signed provider record is fetched with fetch_provider and the endpoint is reached at the
 * record's address with the host pinned through a curl resolve entry; any other target is
 * discovered directly at endpoint_url. query serialises a VyrQuery, posts it and reads the answer
 * document. Every request builds its own HttpClient from options_.transport, so calls share no
 * connection state, and each failure is wrapped with fail and a message naming the step.
 */
#include "velmoran/vyr/client.hpp"

#include <algorithm>

#include "http_request.hpp"
#include "socket_address.hpp"
#include "velmoran/status_text.hpp"
#include "velmoran/log.hpp"
#include "velmoran/unicode_text.hpp"
#include "velmoran/vyr/wire_format.hpp"

namespace velmoran::vyr {
namespace {

constexpr std::string_view log_target = "velmoran_vyr::client";

// Both ends are inclusive: 200 and 299 pass, while 199 and 304 fail.
bool is_success(long status) { return status >= 200 && status <= 299; }

// The Content-Type value as text: only tabs and visible ASCII count as text,
// anything else (or no header) is the empty text.
std::string content_type_text(const std::optional<std::string>& header) {
  // With no header, discover's check fails, because the empty text contains neither "vyr" nor
  // "json".
  if (!header) return {};
  // A header holding any other byte, such as the UTF-8 bytes of an accented letter, is dropped
  // whole. The check in discover and its error message therefore only ever see tabs and printable
  // ASCII.
  const bool text = std::ranges::all_of(*header, [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte == '\t' || (byte >= 0x20 && byte <= 0x7E);
  });
  return text ? *header : std::string();
}

// Returns everything before the first slash, so "acme.example/vyr" gives "acme.example". A target
// with no slash is returned whole.
std::string host_part(std::string_view site_target) {
  return std::string(site_target.substr(0, site_target.find('/')));
}

}  // namespace

VyrClient::VyrClient(RegistrySettings registry, VyrClientOptions options)
    : registry_(std::move(registry)), options_(std::move(options)) {}

std::string VyrClient::endpoint_url(std::string_view site_target) const {
  return vyr::endpoint_url(site_target, options_.port);
}

// The checks run in a fixed order: status, then Content-Type, then a truncated body, then parsing.
// The Content-Type test is a substring match, so "application/vyr+json" and "application/json;
// charset=utf-8" both pass, while "text/html" fails and is named in the message.
Result<VyrMetadata> VyrClient::discover(std::string_view site_target,
                                        std::chrono::milliseconds timeout) const {
  const std::string url = endpoint_url(site_target);
  log::debug(log_target, "VYR discover", {{"url", url}});

  auto client = HttpClient::build({.user_agent = std::string(vyr_user_agent),
                                   .timeout = timeout,
                                   .transport = options_.transport});
  if (!client) return fail("building VYR HTTP client", client.error());

  auto response = client->send({.url = url, .headers = {"Accept: " + std::string(vyr_accept)}});
  if (!response) return fail("VYR discovery request failed", response.error());

  if (!is_success(response->status)) {
    const std::string status = status_text(response->status);
    log::warning(log_target, "VYR endpoint returned non-success",
                 {{"url", url}, {"status", status}});
    return fail("VYR endpoint returned " + status);
  }

  const std::string content_type = content_type_text(response->content_type);
  if (content_type.find("vyr") == std::string::npos &&
      content_type.find("json") == std::string::npos) {
    return fail("host does not offer a VYR endpoint (Content-Type: " + content_type + ")");
  }

  // A body cut short is reported only after status and Content-Type have passed, so those failures
  // take precedence over the transport's reason.
  if (response->body_error) return fail("VYR discovery request failed", *response->body_error);
  auto metadata = read_metadata(response->body);
  if (!metadata) return fail("parsing VYR metadata", metadata.error());
  return metadata;
}

// Uses the fixed request_timeout rather than a timeout from the caller. On a non-success status,
// the server's body becomes part of the error text, decoded lossily so that bytes which are not
// UTF-8 appear as U+FFFD.
Result<VyrResponse> VyrClient::query(std::string_view site_target, const VyrQuery& query) const {
  const std::string url = endpoint_url(site_target);
  log::debug(log_target, "VYR query", {{"url", url}, {"input", query.input}});

  auto body = write_query(query);
  if (!body) return fail("serialising VYR query", body.error());

  auto client = HttpClient::build({.user_agent = std::string(vyr_user_agent),
                                   .timeout = request_timeout,
                                   .transport = options_.transport});
  if (!client) return fail("building VYR HTTP client", client.error());

  auto response = client->send({
      .method = HttpRequest::Method::post,
      .url = url,
      .body = std::move(*body),
      .headers = {"Accept: " + std::string(vyr_accept), "Content-Type: application/json"},
  });
  if (!response) return fail("VYR query request failed", response.error());

  if (!is_success(response->status)) {
    // A body that could not be read completely counts as empty.
    const std::string text = response->body_error ? std::string() : utf8_lossy(response->body);
    return fail("VYR query " + status_text(response->status) + ": " + text);
  }
  // On a success status, a body that arrived only in part is an error and is never parsed.
  if (response->body_error) return fail("VYR query request failed", *response->body_error);

  auto answer = read_response(response->body);
  if (!answer) return fail("parsing VYR response", answer.error());
  return answer;
}

Result<VyrResolved> VyrClient::resolve(std::string_view site_target) const {
  const std::optional<std::string> name = registry_name(site_target);
  if (!name) {
    auto metadata = discover(site_target, request_timeout);
    if (!metadata) return std::unexpected(metadata.error());
    return VyrResolved{.metadata = std::move(*metadata),
                       .base_url = "https://" + host_part(site_target),
                       .listing = std::nullopt};
  }

  auto record = fetch_provider(registry_, *name, options_.transport);
  if (!record) return fail("resolving vyr registry name '" + *name + "'", record.error());
  // A record without endpoint_ip cannot be reached, so it fails even though its signature
  // verified.
  if (!record->endpoint_ip) return fail("registry record has no endpoint");

  // An absent or empty sni falls back to the registry name itself as the host.
  const std::string host = record->sni && !record->sni->empty() ? *record->sni : *name;
  auto metadata = endpoint_metadata(*record->endpoint_ip, host);
  if (!metadata) return std::unexpected(metadata.error());
  return VyrResolved{
      .metadata = std::move(*metadata),
      .base_url = "https://" + host,
      .listing = VyrListing{.status = record->status, .trust_badge = record->trust_badge},
  };
}

Result<VyrMetadata> VyrClient::endpoint_metadata(std::string_view endpoint,
                                                 std::string_view host) const {
  const std::string port = std::to_string(options_.port);
  const std::string socket_text = std::string(endpoint) + ":" + port;
  auto address = parse_socket_address(socket_text);
  if (!address) return fail("invalid endpoint " + socket_text, address.error());

  // The host is pinned to the registry's address: no DNS lookup for it, while
  // TLS name, certificate check and Host header stay the host's.
  TransportOptions transport = options_.transport;
  // Appending to the copy leaves options_.transport unchanged for other calls. The entry makes
  // curl connect to the record's address instead of looking the host up.
  transport.resolve.push_back(std::string(host) + ":" + port + ":" + *address);
  auto client = HttpClient::build({.user_agent = std::string(vyr_user_agent),
                                   .timeout = request_timeout,
                                   .transport = std::move(transport)});
  if (!client) return fail("building endpoint VYR client", client.error());

  auto response = client->send({.url = "https://" + std::string(host) + ":" + port + "/",
                                .headers = {"Accept: " + std::string(vyr_accept)}});
  if (!response) return fail("VYR endpoint request failed", response.error());
  if (!is_success(response->status)) {
    return fail("VYR endpoint returned non-success", http_status_error(response->status));
  }
  if (response->body_error) return fail("VYR endpoint request failed", *response->body_error);

  auto metadata = read_metadata(response->body);
  if (!metadata) return fail("parsing VYR metadata", metadata.error());
  return metadata;
}

}  // namespace velmoran::vyr
