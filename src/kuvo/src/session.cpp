/*
 * Parses the JSON answers of the token and account endpoints into TokenResp and MeResp, and joins
 * them into a Session. Both parsers first require an object through parse_strict_json, then check
 * each member's type by hand and fail with a message naming the member and the type found. A
 * missing optional member leaves its default in place, while a wrong type is an error.
 */
#include "velmoran/kuvo/session.hpp"

#include "strict_json.hpp"

namespace velmoran::kuvo {
namespace {

Result<nlohmann::json> parse_object(std::string_view text) {
  auto value = parse_strict_json(text);
  if (!value) return value;
  // E.g. "[1]" fails with "expected an object, found array".
  if (!value->is_object())
    return fail(std::string("expected an object, found ") + value->type_name());
  return value;
}

}  // namespace

Result<TokenResp> parse_token_resp(std::string_view json) {
  auto object = parse_object(json);
  if (!object) return std::unexpected(object.error());
  TokenResp token;
  auto access = required_string(*object, "access_token");
  if (!access) return std::unexpected(access.error());
  token.access_token = std::move(*access);
  // Absent and null both mean "not given" for the optional token members.
  if (const auto refresh = object->find("refresh_token");
      refresh != object->end() && !refresh->is_null()) {
    if (!refresh->is_string()) {
      return fail(std::string("member \"refresh_token\" must be a string, found ") +
                  refresh->type_name());
    }
    token.refresh_token = refresh->get<std::string>();
  }
  if (const auto expires = object->find("expires_in");
      expires != object->end() && !expires->is_null()) {
    if (!expires->is_number_integer()) {
      return fail(std::string("member \"expires_in\" must be an integer, found ") +
                  expires->type_name());
    }
    // A value above INT64_MAX would not fit the signed read below, so it is rejected first;
    // negative values pass.
    if (expires->is_number_unsigned() &&
        expires->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
      return fail("member \"expires_in\" is out of range");
    }
    token.expires_in = expires->get<std::int64_t>();
  }
  return token;
}

Result<MeResp> parse_me_resp(std::string_view json) {
  auto object = parse_object(json);
  if (!object) return std::unexpected(object.error());
  MeResp me;
  // Each pair names a member and the field it fills; a value that is present replaces the field's
  // default.
  for (auto [name, field] :
       {std::pair{"email", &me.email}, std::pair{"display_name", &me.display_name}}) {
    auto value = optional_string(*object, name);
    if (!value) return std::unexpected(value.error());
    if (*value) *field = std::move(**value);
  }
  // Unlike the token members, null is not accepted here, since null is not a boolean.
  if (const auto admin = object->find("kuvo_is_superadmin"); admin != object->end()) {
    if (!admin->is_boolean()) {
      return fail(std::string("member \"kuvo_is_superadmin\" must be a boolean, found ") +
                  admin->type_name());
    }
    me.kuvo_is_superadmin = admin->get<bool>();
  }
  if (const auto permissions = object->find("kuvo_permissions"); permissions != object->end()) {
    if (!permissions->is_array()) {
      return fail(std::string("member \"kuvo_permissions\" must be an array, found ") +
                  permissions->type_name());
    }
    // A single non-string element fails the whole parse; e.g. ["read", 3] fails and names a
    // number.
    for (const auto& permission : *permissions) {
      if (!permission.is_string()) {
        return fail(std::string("member \"kuvo_permissions\" must hold strings, found ") +
                    permission.type_name());
      }
      me.kuvo_permissions.push_back(permission.get<std::string>());
    }
  }
  return me;
}

Session make_session(const MeResp& me, const TokenResp& token) {
  // A missing refresh token becomes an empty string, which restore_session replaces with the
  // stored one.
  return Session{.email = me.email,
                 .display_name = me.display_name,
                 .permissions = me.kuvo_permissions,
                 .is_superadmin = me.kuvo_is_superadmin,
                 .access_token = token.access_token,
                 .refresh_token = token.refresh_token.value_or("")};
}

}  // namespace velmoran::kuvo
