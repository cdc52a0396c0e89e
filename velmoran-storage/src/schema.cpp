/*
 * Holds the SQL that Store::open runs on every open: history visits indexed by time for
 * newest-first reads, bookmarks unique by url, and key-value settings.
 */
#include "schema.hpp"

namespace velmoran::storage {

// Timestamps left out of an insert default to the current Unix time in whole seconds through
// strftime('%s','now').
const char* const schema_batch = R"(
            CREATE TABLE IF NOT EXISTS visits (
                id INTEGER PRIMARY KEY AUTOINCREMENT,
                url TEXT NOT NULL,
                title TEXT NOT NULL DEFAULT '',
                visited_at INTEGER NOT NULL DEFAULT (strftime('%s','now'))
            );
            CREATE INDEX IF NOT EXISTS ix_visits_visited_at ON visits(visited_at DESC);
            CREATE TABLE IF NOT EXISTS bookmarks (
                id INTEGER PRIMARY KEY AUTOINCREMENT,
                url TEXT NOT NULL UNIQUE,
                title TEXT NOT NULL DEFAULT '',
                created_at INTEGER NOT NULL DEFAULT (strftime('%s','now'))
            );
            CREATE TABLE IF NOT EXISTS settings (
                key   TEXT PRIMARY KEY,
                value TEXT NOT NULL
            );
        )";

}  // namespace velmoran::storage
