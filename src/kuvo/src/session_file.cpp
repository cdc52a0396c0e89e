/*
 * Keeps a remembered sign-in as a refresh token in "session.json" under the data folder, sealed
 * with a key held in a KeyStore. Saving builds a small JSON object, seals it and swaps it in
 * through a private temporary file. Loading reads the file and takes plain JSON as it is.
 * Otherwise it unseals the content with the stored key, which loading never creates. It then
 * requires a non-empty string "refresh_token" under strict parsing. Every failure on either path
 * ends quietly: nothing is written, or no token is returned.
 */
#include "velmoran/kuvo/session_file.hpp"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

#include "session_sealing.hpp"
#include "strict_json.hpp"
#include "velmoran/log.hpp"

namespace velmoran::kuvo {
namespace {

constexpr std::string_view log_target = "velmoran_kuvo::session";

std::optional<std::string> read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Reading to the end of the file is expected here, so only bad() is treated as a read error.
  if (in.bad()) return std::nullopt;
  return content;
}

// The sealing key, created and stored on first use; nothing when the store cannot be reached.
std::optional<SecretKey> sealing_key(const KeyStore& keys) {
  // The result has two levels: an error means the store could not be reached, and an empty value
  // means it holds no key yet.
  auto found = keys.find_key();
  if (!found) {
    log::warning(log_target, "keyring unavailable; the sign-in will not be remembered",
                 {{"error", found.error().describe()}});
    return std::nullopt;
  }
  if (*found) return **found;
  // A key is generated only when the store has none. If storing it fails, nothing is returned,
  // because a key that was never stored could not unseal the file later.
  const SecretKey key = random_key();
  if (auto stored = keys.store_key(key); !stored) {
    log::warning(log_target, "keyring refused the key; the sign-in will not be remembered",
                 {{"error", stored.error().describe()}});
    return std::nullopt;
  }
  return key;
}

// Replaces `path` with `content` through a private temporary file, so the file is never
// readable by others and never half-written.
void write_private_file(const std::filesystem::path& path, std::string_view content) {
  std::string temp = path.string() + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());  // created with mode 0600
  if (fd < 0) return;
  bool ok = true;
  // write() may store only part of the buffer, so the loop advances past what was written. A
  // return of 0 counts as failure so the loop cannot spin forever.
  while (ok && !content.empty()) {
    const ssize_t written = ::write(fd, content.data(), content.size());
    if (written < 0 && errno == EINTR) continue;
    ok = written > 0;
    if (ok) content.remove_prefix(static_cast<std::size_t>(written));
  }
  // The call comes before `&& ok`, so fsync and close still run after a failed write and the
  // descriptor is always released. fsync puts the data on disk before the rename makes it the
  // session file.
  ok = ::fsync(fd) == 0 && ok;
  ok = ::close(fd) == 0 && ok;
  // On any failure the temporary file is removed and the previous session file stays as it was.
  if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) ::unlink(temp.c_str());
}

void create_data_dir(const std::filesystem::path& dir) {
  std::error_code error;
  // Owner-only permissions are applied only when this call created the directory. An existing
  // folder keeps its mode, and errors are ignored.
  if (std::filesystem::create_directories(dir, error)) {
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, error);
  }
}

}  // namespace

SessionFile default_session_file(std::filesystem::path data_dir) {
  // The key store is attached after construction because session_path needs data_dir, whose path
  // text is passed to the store.
  SessionFile file{std::move(data_dir), nullptr};
  file.keys = secret_service_key_store(session_path(file).string());
  return file;
}

std::filesystem::path session_path(const SessionFile& file) {
  return file.data_dir / "session.json";
}

void save_session(const SessionFile& file, std::string_view refresh_token) {
  if (refresh_token.empty()) return;
  // libsodium must be initialised before random_key and seal use it.
  if (sodium_init() < 0) return;
  // Without a key store or a usable key, nothing is written and any existing file is left alone.
  const std::optional<SecretKey> key = file.keys ? sealing_key(*file.keys) : std::nullopt;
  if (!key) return;
  const std::string text = nlohmann::json{{"refresh_token", std::string(refresh_token)}}.dump(2);
  // The folder must exist before mkstemp can create the temporary file inside it.
  create_data_dir(file.data_dir);
  write_private_file(session_path(file), seal(text, *key));
}

void delete_session(const SessionFile& file) {
  std::error_code ignored;
  // A missing file or a failed removal is ignored.
  std::filesystem::remove(session_path(file), ignored);
}

std::optional<std::string> load_session_token(const SessionFile& file) {
  const std::optional<std::string> content = read_file(session_path(file));
  if (!content) return std::nullopt;
  std::optional<std::string> text;
  // Plain JSON is taken without a key, so files written unprotected by earlier versions still
  // load.
  if (is_plain_json(*content)) {
    text = content;
  } else if (file.keys && sodium_init() >= 0) {
    auto key = file.keys->find_key();
    if (!key) {
      log::warning(log_target, "keyring unavailable; the remembered sign-in cannot be read",
                   {{"error", key.error().describe()}});
    } else if (*key) {
      // An absent key leaves `text` empty; a failed unseal (wrong key or altered content) does the
      // same.
      text = unseal(*content, **key);
    }
  }
  if (!text) return std::nullopt;
  auto json = parse_strict_json(*text);
  if (!json || !json->is_object()) return std::nullopt;
  auto token = optional_string(*json, "refresh_token");
  // `!token` is a non-string member, `!*token` an absent one; both, and an empty string, yield no
  // token.
  if (!token || !*token || (*token)->empty()) return std::nullopt;
  return std::move(**token);
}

}  // namespace velmoran::kuvo
