/*
 * Reads whole files and replaces them so that readers see either the old content or the complete
 * new one. replace_file writes a mkostemp sibling in full, syncs and closes it, renames it over
 * the target and syncs the folder. Descriptor closes each descriptor on every early return, and
 * its close() reports the last close's error before the rename.
 */
#include "atomic_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace velmoran::storage {
namespace {

Error system_error(std::string_view action, const std::filesystem::path& path, int code) {
  return Error(std::string(action) + " " + path.string() + ": " + std::strerror(code));
}

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closes now, reporting the error a deferred write may only show here.
  int close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

 private:
  int fd_;
};

Result<void> write_all(int fd, std::string_view content) {
  while (!content.empty()) {
    // write may take fewer bytes than asked, so the rest is retried; for example, 10000 bytes may
    // be written as 8192 and then 1808.
    const ssize_t written = ::write(fd, content.data(), content.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return fail(std::strerror(errno));
    }
    content.remove_prefix(static_cast<std::size_t>(written));
  }
  return {};
}

Result<void> write_and_sync(Descriptor& file, const std::filesystem::path& temporary,
                            std::string_view content) {
  if (auto written = write_all(file.get(), content); !written) {
    return fail("writing " + temporary.string(), written.error());
  }
  // Without this fsync, a crash after the rename could leave the name on a file whose bytes never
  // reached the disk.
  if (::fsync(file.get()) != 0) return std::unexpected(system_error("syncing", temporary, errno));
  if (file.close() != 0) return std::unexpected(system_error("closing", temporary, errno));
  return {};
}

// Makes the rename itself durable; best effort, the new file is complete either way.
void sync_folder(const std::filesystem::path& folder) {
  Descriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (directory.get() >= 0) ::fsync(directory.get());
}

}  // namespace

std::optional<std::string> read_file(const std::filesystem::path& path) {
  Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) return std::nullopt;
  std::string content;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(file.get(), buffer, sizeof buffer);
    if (got == 0) return content;
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    content.append(buffer, static_cast<std::size_t>(got));
  }
}

Result<void> replace_file(const std::filesystem::path& path, std::string_view content) {
  // A bare file name has an empty parent, so the working folder is used; the temporary must sit in
  // the target's folder for the rename to replace the target in one step.
  const std::filesystem::path folder = path.parent_path().empty() ? "." : path.parent_path();
  // mkostemp overwrites the six X's inside `pattern` itself, so the buffer is mutable and
  // afterwards holds the temporary's name.
  std::string pattern = (folder / (path.filename().string() + ".tmp-XXXXXX")).string();
  Descriptor file(::mkostemp(pattern.data(), O_CLOEXEC));
  if (file.get() < 0) return std::unexpected(system_error("creating a file in", folder, errno));
  const std::filesystem::path temporary = pattern;
  auto written = write_and_sync(file, temporary, content);
  if (written && ::rename(temporary.c_str(), path.c_str()) != 0) {
    written = std::unexpected(system_error("replacing", path, errno));
  }
  if (!written) {
    ::unlink(temporary.c_str());
    return written;
  }
  sync_folder(folder);
  return {};
}

}  // namespace velmoran::storage
