#include "velmoran/storage/store.hpp"

#include <initializer_list>
#include <utility>

#include "schema.hpp"
#include "sqlite.hpp"
#include "velmoran/unicode_text.hpp"
#include "velmoran/log.hpp"

namespace velmoran::storage {
namespace {

constexpr std::string_view log_target = "velmoran_storage";
// The connection is confined to the UI thread, so SQLite's own mutex is not needed.
constexpr int open_flags =
    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
// A locked database is retried for up to 5000 ms before a busy error is returned.
constexpr int busy_timeout_ms = 5000;

// Prepares `sql` and binds `texts` to ?1, ?2, ... in order.
Result<sqlite::Statement> prepare_with(const sqlite::Connection& connection, std::string_view sql,
                                       std::initializer_list<std::string_view> texts) {
  auto statement = connection.prepare(sql);
  if (!statement) return statement;
  // Parameters are numbered from 1, so the first text binds to ?1.
  int index = 1;
  for (std::string_view text : texts) {
    if (auto bound = statement->bind(index++, text); !bound) {
      return std::unexpected(bound.error());
    }
  }
  return statement;
}

Result<void> execute(const sqlite::Connection& connection, std::string_view sql,
                     std::initializer_list<std::string_view> texts) {
  auto statement = prepare_with(connection, sql, texts);
  if (!statement) return std::unexpected(statement.error());
  return statement->run();
}

Result<void> configure(sqlite::Connection& connection) {
  if (auto done = connection.set_busy_timeout(busy_timeout_ms); !done) return done;
  if (auto done = connection.enable_extended_result_codes(); !done) return done;
  // The first failing step stops the rest; WAL mode is recorded in the file, while synchronous and
  // foreign_keys hold for this connection only.
  for (auto [name, value] : {std::pair<std::string_view, std::string_view>{"journal_mode", "WAL"},
                             {"synchronous", "NORMAL"},
                             {"foreign_keys", "ON"}}) {
    if (auto done = connection.set_pragma(name, value); !done) return done;
  }
  return {};
}

}  // namespace

Store::Store(std::unique_ptr<sqlite::Connection> connection) : connection_(std::move(connection)) {}
Store::Store(Store&&) noexcept = default;
Store& Store::operator=(Store&&) noexcept = default;
Store::~Store() = default;

Result<Store> Store::open(const std::filesystem::path& path) {
  const std::string& native = path.native();
  // utf8_lossy keeps the message readable even for a path that the next check rejects.
  const std::string context = "opening sqlite database at " + utf8_lossy(native);
  if (!is_valid_utf8(native)) return fail(context, Error("path is not valid UTF-8"));
  // SQLite takes a C string, so an embedded NUL would cut the path short.
  if (native.find('\0') != std::string::npos) {
    return fail(context, Error("path contains a NUL character"));
  }
  auto connection = sqlite::Connection::open(native, open_flags);
  if (!connection) return fail(context, connection.error());
  if (auto configured = configure(*connection); !configured) {
    return std::unexpected(configured.error());
  }
  if (auto created = connection->execute_batch(schema_batch); !created) {
    return fail("initializing schema", created.error());
  }
  log::debug(log_target, "storage initialized");
  return Store(std::make_unique<sqlite::Connection>(std::move(*connection)));
}

Result<void> Store::record_visit(std::string_view url, std::string_view title) {
  // visited_at comes from the column default, the current Unix time in seconds.
  auto recorded =
      execute(*connection_, "INSERT INTO visits (url, title) VALUES (?1, ?2)", {url, title});
  if (!recorded) return fail("recording visit", recorded.error());
  return {};
}

Result<std::vector<Visit>> Store::recent_visits(std::int64_t limit) const {
  auto statement = connection_->prepare(
      "SELECT id, url, title, visited_at FROM visits ORDER BY visited_at DESC LIMIT ?1");
  if (!statement) return std::unexpected(statement.error());
  if (auto bound = statement->bind(1, limit); !bound) return std::unexpected(bound.error());
  std::vector<Visit> visits;
  for (;;) {
    auto more = statement->step();
    if (!more) return std::unexpected(more.error());
    if (!*more) return visits;
    const sqlite::Row row = statement->row();
    // Positions follow the SELECT list: id, url, title, visited_at.
    visits.push_back(Visit{row.int64(0), row.text(1), row.text(2), row.int64(3)});
  }
}

// Bookmarks are kept; because of AUTOINCREMENT, later visits still get ids above the deleted ones.
Result<void> Store::clear_history() { return execute(*connection_, "DELETE FROM visits", {}); }

Result<void> Store::add_bookmark(std::string_view url, std::string_view title) {
  // A url conflict with the UNIQUE column is ignored, so the first title stays and the call
  // succeeds.
  return execute(*connection_, "INSERT OR IGNORE INTO bookmarks (url, title) VALUES (?1, ?2)",
                 {url, title});
}

Result<void> Store::remove_bookmark(std::string_view url) {
  return execute(*connection_, "DELETE FROM bookmarks WHERE url = ?1", {url});
}

Result<bool> Store::is_bookmarked(std::string_view url) const {
  auto statement =
      prepare_with(*connection_, "SELECT 1 FROM bookmarks WHERE url = ?1 LIMIT 1", {url});
  if (!statement) return std::unexpected(statement.error());
  // A first row means the address is bookmarked; no row gives false.
  return statement->step();
}

Result<std::vector<Bookmark>> Store::bookmarks() const {
  auto statement =
      connection_->prepare("SELECT url, title FROM bookmarks ORDER BY created_at DESC");
  if (!statement) return std::unexpected(statement.error());
  std::vector<Bookmark> bookmarks;
  for (;;) {
    auto more = statement->step();
    if (!more) return std::unexpected(more.error());
    if (!*more) return bookmarks;
    const sqlite::Row row = statement->row();
    bookmarks.push_back(Bookmark{row.text(0), row.text(1)});
  }
}

}  // namespace velmoran::storage
