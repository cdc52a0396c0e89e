#include "visit_history.hpp"

#include <sqlite3.h>

#include <stdexcept>
#include <string>

#include "velmoran/storage/store.hpp"

namespace velmoran::storage::bench {
namespace {

void execute(sqlite3* db, const std::string& sql) {
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
    throw std::runtime_error(sqlite3_errmsg(db));
  }
}

}  // namespace

VisitHistory::VisitHistory(std::int64_t rows) : db_path_(folder_.path() / "velmoran.db") {
  // The store creates the file and schema exactly as the browser does.
  if (!Store::open(db_path_)) throw std::runtime_error("cannot create " + db_path_.string());
  sqlite3* db = nullptr;
  if (sqlite3_open(db_path_.c_str(), &db) != SQLITE_OK) throw std::runtime_error("open");
  // Visits about 40 s apart with bursts in the same second, addresses from 5000 sites.
  execute(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                  std::to_string(rows) +
                  ") INSERT INTO visits (url, title, visited_at) "
                  "SELECT 'https://site' || (i % 5000) || '.example/articles/' || i, "
                  "'site' || (i % 5000) || '.example', 1600000000 + i * 40 - (i % 7) * 40 FROM n");
  execute(db, "PRAGMA wal_checkpoint(TRUNCATE)");
  sqlite3_close(db);
}

}  // namespace velmoran::storage::bench
