/*
 * A plain SQLite connection for tests, separate from Store. The constructor opens or creates the
 * file read-write and sets a busy timeout. execute runs statements without results, and column
 * steps one prepared statement collecting the first column as text. text and integer build on
 * column by taking its first row. Every SQLite failure throws std::runtime_error naming the SQL
 * and SQLite's message.
 */
#include "raw_database.hpp"

#include <stdexcept>

namespace velmoran::storage::testing {

// SQLITE_OPEN_CREATE lets tests create and shape a database file before Store ever opens it.
RawDatabase::RawDatabase(const std::filesystem::path& path) {
  if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
      SQLITE_OK) {
    throw std::runtime_error("cannot open " + path.string());
  }
  // Waits up to 5000 ms on a locked database instead of failing at once with SQLITE_BUSY, so
  // contention with the store's connection does not break test setup.
  sqlite3_busy_timeout(db_, 5000);
}

RawDatabase::~RawDatabase() { sqlite3_close_v2(db_); }

void RawDatabase::execute(const std::string& sql) {
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
    throw std::runtime_error(sql + ": " + sqlite3_errmsg(db_));
  }
}

std::vector<std::string> RawDatabase::column(const std::string& sql) {
  sqlite3_stmt* statement = nullptr;
  // A length of -1 reads sql up to its terminating NUL. Only the first statement is compiled, so
  // anything after it is ignored.
  if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
    throw std::runtime_error(sql + ": " + sqlite3_errmsg(db_));
  }
  std::vector<std::string> values;
  int code;
  while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
    // SQLite converts non-text values, e.g. an integer 42 becomes "42". SQL NULL gives a null
    // pointer.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    values.emplace_back(text != nullptr ? text : "NULL");
  }
  sqlite3_finalize(statement);
  // The loop also stops on an error code, which is reported here once the statement has been
  // finalised.
  if (code != SQLITE_DONE) throw std::runtime_error(sql + ": " + sqlite3_errmsg(db_));
  return values;
}

std::string RawDatabase::text(const std::string& sql) {
  std::vector<std::string> values = column(sql);
  // An empty result throws, so text never invents a value.
  if (values.empty()) throw std::runtime_error(sql + ": no row");
  return values.front();
}

// std::stoll throws on non-numeric text, including the "NULL" placeholder.
std::int64_t RawDatabase::integer(const std::string& sql) { return std::stoll(text(sql)); }

}  // namespace velmoran::storage::testing
