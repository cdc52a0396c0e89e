#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "velmoran/error.hpp"

namespace velmoran::storage {

namespace sqlite {
class Connection;
}

// One row of browsing history.
struct Visit {
  std::int64_t id = 0;
  std::string url;
  std::string title;
  std::int64_t visited_at = 0;  // seconds since 1970-01-01 UTC

  bool operator==(const Visit&) const = default;
};

struct Bookmark {
  std::string url;
  std::string title;

  bool operator==(const Bookmark&) const = default;
};

// The browser's history and bookmarks in one SQLite file. Owns a single connection opened
// without SQLite's internal mutex: use it from one thread only (the UI thread).
// Every read goes to the database; nothing is cached.
class Store {
 public:
  // Opens (creating if missing) the database file and its schema.
  static Result<Store> open(const std::filesystem::path& path);

  Store(Store&&) noexcept;
  Store& operator=(Store&&) noexcept;
  ~Store();

  // Appends one visit stamped with the current time; visits are never merged.
  Result<void> record_visit(std::string_view url, std::string_view title);
  // At most `limit` visits, newest first.
  Result<std::vector<Visit>> recent_visits(std::int64_t limit) const;
  Result<void> clear_history();

  // Keeps the first title when the address is already bookmarked.
  Result<void> add_bookmark(std::string_view url, std::string_view title);
  // Removing an absent address succeeds.
  Result<void> remove_bookmark(std::string_view url);
  Result<bool> is_bookmarked(std::string_view url) const;
  // All bookmarks, newest first.
  Result<std::vector<Bookmark>> bookmarks() const;

 private:
  explicit Store(std::unique_ptr<sqlite::Connection> connection);

  std::unique_ptr<sqlite::Connection> connection_;
};

}  // namespace velmoran::storage
