#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "velmoran/error.hpp"

namespace velmoran::kuvo {

// A 2xx answer of the token endpoint.
struct TokenResp {
  std::string access_token;
  std::optional<std::string> refresh_token;
  std::optional<std::int64_t> expires_in;
};

// A 2xx answer of the account endpoint; absent members take these defaults.
struct MeResp {
  std::string email;
  std::string display_name;
  bool kuvo_is_superadmin = false;
  std::vector<std::string> kuvo_permissions;
};

// The signed-in account, held in memory only.
struct Session {
  std::string email;
  std::string display_name;
  std::vector<std::string> permissions;
  bool is_superadmin = false;
  std::string access_token;
  std::string refresh_token;  // may be empty

  friend bool operator==(const Session&, const Session&) = default;
};

// Strict readers: a required member missing, a member of the wrong type or null, or a
// duplicate member fails with a description of the problem. Unknown members are ignored.
Result<TokenResp> parse_token_resp(std::string_view json);
Result<MeResp> parse_me_resp(std::string_view json);

Session make_session(const MeResp& me, const TokenResp& token);

}  // namespace velmoran::kuvo
