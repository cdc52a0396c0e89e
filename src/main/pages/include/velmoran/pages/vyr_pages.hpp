#pragma once
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "velmoran/vyr/client.hpp"
#include "velmoran/vyr/documents.hpp"

// Builders of the pages that draw VYR sites, answers and failures. Pure text functions:
// no I/O, no shared state, callable from any worker thread. `host` is the site target
// as the worker got it (host, host with path, or registry name).
namespace velmoran::pages {

// The ask form shared by the site, answer and question error pages; "__HOST__" in it is
// filled by vyr_page_html.
std::string_view ask_form();

// The VYR page frame around `body`, with every "__HOST__" of the finished page replaced by
// the host (attribute-escaped).
std::string vyr_page_html(std::string_view host, std::string_view body);

// One chip per text; a click asks that text.
std::string chip_buttons(std::span<const std::string> texts);

// The registry badge row of a listed site; empty without a listing. The trusted badge's
// title names the registry operator's domain.
std::string listing_badges(const std::optional<vyr::VyrListing>& listing,
                           std::string_view operator_domain);

std::string site_page(const vyr::VyrMetadata& metadata, std::string_view host,
                      const std::optional<vyr::VyrListing>& listing,
                      std::string_view operator_domain);

std::string answer_page(const std::optional<vyr::VyrMetadata>& metadata,
                        const vyr::VyrResponse& response, std::string_view question,
                        std::string_view host);

// `error_line` is shown as given ("Error: " + the outer message).
std::string question_error_page(const std::optional<vyr::VyrMetadata>& metadata,
                                std::string_view host, std::string_view question,
                                std::string_view error_line);

// `message` is the outer message of the resolve error, without its causes.
std::string not_a_site_page(std::string_view host, std::string_view message);

// One answer block; empty for Unknown.
std::string block_html(const vyr::VyrBlock& block);

}  // namespace velmoran::pages
