/*
 * Keeps a KeyStore's SecretKey in the desktop keyring through libsecret, one entry for each key_id
 * under the schema's "session_file" attribute. The key is stored as standard base64 text and
 * decoded again on lookup. secret_service_key_store hands out each store as a shared const
 * instance.
 */
#include <libsecret/secret.h>
#include <sodium.h>

#include "velmoran/kuvo/key_store.hpp"

namespace velmoran::kuvo {
namespace {

const SecretSchema* key_schema() {
  // The attribute list ends with an entry whose name is null, which marks its end; the trailing
  // members are left null.
  static const SecretSchema schema = {
      "net.velmoran.SessionKey",
      SECRET_SCHEMA_NONE,
      {{"session_file", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
      0,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr,
      nullptr};
  return &schema;
}

Error keyring_error(std::string_view what, GError* error) {
  // Takes ownership of error and frees it; a null error, as when the store reports failure without
  // one, becomes "unknown failure".
  std::string cause = error ? error->message : "unknown failure";
  if (error) g_error_free(error);
  return Error(std::string(what), Error(cause));
}

class SecretServiceKeyStore final : public KeyStore {
 public:
  explicit SecretServiceKeyStore(std::string key_id) : key_id_(std::move(key_id)) {}

  Result<std::optional<SecretKey>> find_key() const override {
    GError* error = nullptr;
    gchar* stored = secret_password_lookup_sync(key_schema(), nullptr, &error, "session_file",
                                                key_id_.c_str(), nullptr);
    // A set error is a keyring failure; no stored text simply means no key.
    if (error) return std::unexpected(keyring_error("reading the keyring", error));
    if (!stored) return std::optional<SecretKey>();
    SecretKey key;
    std::size_t length = 0;
    // Decoding must produce exactly key.size() bytes, so a shorter value that would leave part of
    // key unfilled counts as damaged.
    const bool decoded =
        sodium_base642bin(key.data(), key.size(), stored, std::char_traits<char>::length(stored),
                          nullptr, &length, nullptr, sodium_base64_VARIANT_ORIGINAL) == 0 &&
        length == key.size();
    // Freed before either return, whether or not decoding succeeded.
    secret_password_free(stored);
    // A damaged entry is as good as none: a new key replaces it at the next save.
    if (!decoded) return std::optional<SecretKey>();
    return std::optional<SecretKey>(key);
  }

  Result<void> store_key(const SecretKey& key) const override {
    std::string encoded(sodium_base64_ENCODED_LEN(key.size(), sodium_base64_VARIANT_ORIGINAL),
                        '\0');
    sodium_bin2base64(encoded.data(), encoded.size(), key.data(), key.size(),
                      sodium_base64_VARIANT_ORIGINAL);
    GError* error = nullptr;
    const gboolean stored = secret_password_store_sync(
        key_schema(), SECRET_COLLECTION_DEFAULT, "Velmoran session key", encoded.c_str(), nullptr,
        &error, "session_file", key_id_.c_str(), nullptr);
    // The base64 copy is wiped whether or not the store succeeded.
    sodium_memzero(encoded.data(), encoded.size());
    if (error || !stored) return std::unexpected(keyring_error("writing the keyring", error));
    return {};
  }

 private:
  std::string key_id_;
};

}  // namespace

std::shared_ptr<const KeyStore> secret_service_key_store(std::string key_id) {
  return std::make_shared<SecretServiceKeyStore>(std::move(key_id));
}

}  // namespace velmoran::kuvo
