#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "velmoran/error.hpp"

namespace velmoran::storage {

// The whole content of a file; nullopt when it cannot be read.
std::optional<std::string> read_file(const std::filesystem::path& path);

// Replaces `path` with `content` so that readers and crashes see either the old file or the
// complete new one, never a truncated mix: the bytes go to a temporary file in the same folder,
// reach the disk, and are then renamed over `path`.
Result<void> replace_file(const std::filesystem::path& path, std::string_view content);

}  // namespace velmoran::storage
