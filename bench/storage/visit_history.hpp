#pragma once
#include <cstdint>
#include <filesystem>

#include "velmoran/test/temp_dir.hpp"

namespace velmoran::storage::bench {

// A store file in its own temporary folder holding `rows` visits spread over time, as a long
// browsing history would; the folder and file are removed with the object.
class VisitHistory {
 public:
  explicit VisitHistory(std::int64_t rows);

  const std::filesystem::path& db_path() const { return db_path_; }

 private:
  velmoran::test::TempDir folder_;
  std::filesystem::path db_path_;
};

}  // namespace velmoran::storage::bench
