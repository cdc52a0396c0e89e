#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "velmoran/kuvo/key_store.hpp"

namespace velmoran::kuvo {

// The sealed form of the session file: a format marker, a random nonce and the libsodium
// secretbox (XSalsa20-Poly1305) of the text.
std::string seal(std::string_view text, const SecretKey& key);

// The text, or nothing when `sealed` is not in the sealed form or was not sealed with `key`
// (or was altered).
std::optional<std::string> unseal(std::string_view sealed, const SecretKey& key);

// Content written unprotected by an earlier version: its first non-white-space character is "{".
bool is_plain_json(std::string_view content);

SecretKey random_key();

}  // namespace velmoran::kuvo
