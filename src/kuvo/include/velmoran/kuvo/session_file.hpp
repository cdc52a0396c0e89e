#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "velmoran/kuvo/key_store.hpp"

namespace velmoran::kuvo {

// Where the remembered sign-in lives. Cheap to copy; copies may be used on any thread.
struct SessionFile {
  std::filesystem::path data_dir;
  std::shared_ptr<const KeyStore> keys;
};

// The session file of `data_dir` sealed with a key kept in the user's Secret Service keyring.
SessionFile default_session_file(std::filesystem::path data_dir);

std::filesystem::path session_path(const SessionFile& file);

// Remembers `refresh_token`, sealed with the key store's key (created on first use). An empty
// token changes nothing. When the key store cannot be reached the sign-in is simply not
// remembered and a warning is logged; file-system failures are ignored.
void save_session(const SessionFile& file, std::string_view refresh_token);

// Forgets the remembered sign-in; a missing file or a failure to remove it is ignored.
void delete_session(const SessionFile& file);

// The remembered refresh token, or nothing when there is none usable (missing, unreadable,
// not openable with the stored key, not the expected JSON, or an empty token). A plain JSON
// file left by an earlier version is accepted.
std::optional<std::string> load_session_token(const SessionFile& file);

}  // namespace velmoran::kuvo
