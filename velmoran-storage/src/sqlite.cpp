/*
 * Wraps the SQLite C API in owning types whose deleters release the handles, and make_error turns
 * every failing result code into an Error. Connection owns the sqlite3 handle. prepare returns a
 * Statement that owns its sqlite3_stmt and borrows the connection's handle for error messages.
 * Callers bind values, then step or run the statement, reading each row through Row.
 */
#include "sqlite.hpp"

#include <climits>
#include <string>
#include <utility>

namespace velmoran::storage::sqlite {

Error make_error(sqlite3* db, int code) {
  // Without a handle only the code's generic text exists; a handle gives its own message and its
  // extended code.
  const char* message = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(code);
  const int extended = db != nullptr ? sqlite3_extended_errcode(db) : code;
  return Error(std::string(message) + " (code " + std::to_string(extended) + ")");
}

std::int64_t Row::int64(int column) const { return sqlite3_column_int64(statement_, column); }

std::string Row::text(int column) const {
  // The text is fetched before its byte count, so the length matches the UTF-8 form and embedded
  // NULs survive.
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
  if (text == nullptr) return {};
  return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

Result<Connection> Connection::open(const std::string& utf8_path, int flags) {
  sqlite3* raw = nullptr;
  const int code = sqlite3_open_v2(utf8_path.c_str(), &raw, flags, nullptr);
  // SQLite usually hands back a handle even when opening fails; it must still be closed.
  Connection connection(raw);
  // Returning here destroys `connection`, whose Closer frees the failed handle after make_error
  // has read its message.
  if (code != SQLITE_OK) return std::unexpected(make_error(raw, code));
  return connection;
}

Result<void> Connection::execute_batch(const char* sql) {
  const int code = sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) return std::unexpected(make_error(db_.get(), code));
  return {};
}

Result<void> Connection::set_pragma(std::string_view name, std::string_view value) {
  // The value is always one of our own constants; quote it as an SQL string literal anyway.
  std::string sql = "PRAGMA ";
  sql += name;
  sql += " = '";
  // Quotes are doubled, so it's becomes 'it''s' and cannot end the literal early.
  for (char c : value) {
    sql += c;
    if (c == '\'') sql += '\'';
  }
  sql += '\'';
  auto statement = prepare(sql);
  if (!statement) return std::unexpected(statement.error());
  return statement->run();
}

Result<void> Connection::set_busy_timeout(int milliseconds) {
  const int code = sqlite3_busy_timeout(db_.get(), milliseconds);
  if (code != SQLITE_OK) return std::unexpected(make_error(db_.get(), code));
  return {};
}

Result<void> Connection::enable_extended_result_codes() {
  const int code = sqlite3_extended_result_codes(db_.get(), 1);
  if (code != SQLITE_OK) return std::unexpected(make_error(db_.get(), code));
  return {};
}

Result<Statement> Connection::prepare(std::string_view sql) const {
  // The length is passed as an int, so a longer text is refused before the cast could wrap.
  if (sql.size() > static_cast<std::size_t>(INT_MAX)) {
    return std::unexpected(make_error(nullptr, SQLITE_TOOBIG));
  }
  sqlite3_stmt* raw = nullptr;
  const int code =
      sqlite3_prepare_v2(db_.get(), sql.data(), static_cast<int>(sql.size()), &raw, nullptr);
  // The statement is owned before the check so that its handle is finalized on every path.
  Statement statement(db_.get(), raw);
  if (code != SQLITE_OK) return std::unexpected(make_error(db_.get(), code));
  return statement;
}

Error Statement::error(int code) const { return make_error(db_, code); }

Result<void> Statement::bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT: SQLite copies the text, so the caller's buffer may go away.
  // An empty view may have no buffer at all, and a null pointer would bind SQL NULL.
  const char* data = text.data() != nullptr ? text.data() : "";
  const int code = sqlite3_bind_text64(statement_.get(), index, data, text.size(), SQLITE_TRANSIENT,
                                       SQLITE_UTF8);
  if (code != SQLITE_OK) return std::unexpected(error(code));
  return {};
}

Result<void> Statement::bind(int index, std::int64_t value) {
  const int code = sqlite3_bind_int64(statement_.get(), index, value);
  if (code != SQLITE_OK) return std::unexpected(error(code));
  return {};
}

Result<bool> Statement::step() {
  const int code = sqlite3_step(statement_.get());
  if (code == SQLITE_ROW) return true;
  if (code == SQLITE_DONE) return false;
  return std::unexpected(error(code));
}

Result<void> Statement::run() {
  for (;;) {
    // Rows are stepped through and dropped; the first error ends the loop.
    auto more = step();
    if (!more) return std::unexpected(more.error());
    if (!*more) return {};
  }
}

}  // namespace velmoran::storage::sqlite
