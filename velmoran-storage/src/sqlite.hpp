#pragma once
#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "velmoran/error.hpp"

// A small RAII layer over the SQLite C API, private to this library.
namespace velmoran::storage::sqlite {

class Statement;

// The current row of a stepping statement; valid until the next step.
class Row {
 public:
  explicit Row(sqlite3_stmt* statement) : statement_(statement) {}
  std::int64_t int64(int column) const;
  // NULL reads as empty text.
  std::string text(int column) const;

 private:
  sqlite3_stmt* statement_;
};

class Connection {
 public:
  static Result<Connection> open(const std::string& utf8_path, int flags);

  // Runs a batch of statements, none of which may take parameters.
  Result<void> execute_batch(const char* sql);
  // Sets a pragma to a text value, reading past any row it answers with.
  Result<void> set_pragma(std::string_view name, std::string_view value);
  Result<void> set_busy_timeout(int milliseconds);
  Result<void> enable_extended_result_codes();

  Result<Statement> prepare(std::string_view sql) const;

 private:
  struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
  };
  explicit Connection(sqlite3* db) : db_(db) {}

  std::unique_ptr<sqlite3, Closer> db_;
};

class Statement {
 public:
  Result<void> bind(int index, std::string_view text);
  Result<void> bind(int index, std::int64_t value);
  // true while a row is available, false once the statement is done.
  Result<bool> step();
  Row row() const { return Row(statement_.get()); }
  // Steps to the end, for statements whose rows are not needed.
  Result<void> run();

 private:
  friend class Connection;
  struct Finalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
  };
  Statement(sqlite3* db, sqlite3_stmt* statement) : db_(db), statement_(statement) {}
  Error error(int code) const;

  sqlite3* db_;
  std::unique_ptr<sqlite3_stmt, Finalizer> statement_;
};

// "<message> (code <extended code>)" for a result code on `db` (which may be null).
Error make_error(sqlite3* db, int code);

}  // namespace velmoran::storage::sqlite
