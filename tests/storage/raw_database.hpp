#pragma once
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace velmoran::storage::testing {

// A second, independent connection to a database file, as another program would open it.
// Failures throw: they are test failures, not behaviour under test.
class RawDatabase {
 public:
  explicit RawDatabase(const std::filesystem::path& path);
  RawDatabase(const RawDatabase&) = delete;
  RawDatabase& operator=(const RawDatabase&) = delete;
  ~RawDatabase();

  void execute(const std::string& sql);
  // Runs `sql` and returns the first column of every row as text ("NULL" for NULL).
  std::vector<std::string> column(const std::string& sql);
  std::string text(const std::string& sql);
  std::int64_t integer(const std::string& sql);

 private:
  sqlite3* db_ = nullptr;
};

}  // namespace velmoran::storage::testing
