/*
 * Tests for Store, the SQLite-backed history and bookmark store. The StoreTest fixture supplies a
 * temporary folder and the database path inside it. RawDatabase serves as a second connection to
 * seed, change and inspect the file behind the store's back. The tests cover the schema a fresh
 * file receives, reuse of a file made elsewhere, ordering and limits, ids that are never reused,
 * exact-address bookmarks and byte-exact text. They also cover sharing the file with other
 * connections and the context carried by errors.
 */
#include "velmoran/storage/store.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "raw_database.hpp"
#include "velmoran/storage/data_folder.hpp"
#include "velmoran/test/temp_dir.hpp"

namespace velmoran::storage {
namespace {

using testing::RawDatabase;
using velmoran::test::TempDir;

class StoreTest : public ::testing::Test {
 protected:
  std::filesystem::path db_path() const { return folder_.path() / "velmoran.db"; }

  // Aborts because no test can go on without a store; ADD_FAILURE logs the reason first. The store
  // is moved out of the result.
  Store open_store() {
    auto store = Store::open(db_path());
    if (!store) {
      ADD_FAILURE() << store.error().describe();
      std::abort();
    }
    return std::move(*store);
  }

  // Keeps only the addresses, in the order recent_visits returns them.
  std::vector<std::string> visit_urls(const Store& store, std::int64_t limit = 300) {
    auto visits = store.recent_visits(limit);
    EXPECT_TRUE(visits) << visits.error().describe();
    std::vector<std::string> urls;
    for (const Visit& visit : *visits) urls.push_back(visit.url);
    return urls;
  }

  TempDir folder_;
};

TEST_F(StoreTest, FreshProfileCreatesFolderFileAndSchema) {
  // The lookup reports every variable as unset, so the base folder_/tmp is used. It does not exist
  // yet, so create_data_folder must make the whole chain.
  const std::filesystem::path data =
      locate_data_folder([](std::string_view) { return std::nullopt; }, folder_.path() / "tmp");
  EXPECT_EQ(data, folder_.path() / "tmp" / "Velmoran");
  create_data_folder(data);
  auto store = Store::open(data / "velmoran.db");
  ASSERT_TRUE(store) << store.error().describe();
  EXPECT_TRUE(std::filesystem::is_regular_file(data / "velmoran.db"));
  EXPECT_EQ(store->recent_visits(300).value(), std::vector<Visit>{});
  EXPECT_EQ(store->bookmarks().value(), std::vector<Bookmark>{});

  RawDatabase raw(data / "velmoran.db");
  // ORDER BY rowid lists schema objects in creation order. The LIKE filter drops SQLite's own
  // objects, such as the sequence table AUTOINCREMENT adds and automatic indexes for UNIQUE and
  // text primary keys.
  EXPECT_EQ(raw.column("SELECT type || ' ' || name FROM sqlite_master "
                       "WHERE name NOT LIKE 'sqlite_%' ORDER BY rowid"),
            (std::vector<std::string>{"table visits", "index ix_visits_visited_at",
                                      "table bookmarks", "table settings"}));
  // WAL mode is stored in the file, so a separate connection reports it.
  EXPECT_EQ(raw.text("PRAGMA journal_mode"), "wal");
  // sqlite_master keeps the CREATE text as written, so the indentation is part of the expectation.
  EXPECT_EQ(raw.text("SELECT sql FROM sqlite_master WHERE name = 'visits'"),
            "CREATE TABLE visits (\n"
            "                id INTEGER PRIMARY KEY AUTOINCREMENT,\n"
            "                url TEXT NOT NULL,\n"
            "                title TEXT NOT NULL DEFAULT '',\n"
            "                visited_at INTEGER NOT NULL DEFAULT (strftime('%s','now'))\n"
            "            )");
  EXPECT_EQ(raw.text("SELECT sql FROM sqlite_master WHERE name = 'ix_visits_visited_at'"),
            "CREATE INDEX ix_visits_visited_at ON visits(visited_at DESC)");
  EXPECT_EQ(raw.text("SELECT sql FROM sqlite_master WHERE name = 'bookmarks'"),
            "CREATE TABLE bookmarks (\n"
            "                id INTEGER PRIMARY KEY AUTOINCREMENT,\n"
            "                url TEXT NOT NULL UNIQUE,\n"
            "                title TEXT NOT NULL DEFAULT '',\n"
            "                created_at INTEGER NOT NULL DEFAULT (strftime('%s','now'))\n"
            "            )");
  EXPECT_EQ(raw.text("SELECT sql FROM sqlite_master WHERE name = 'settings'"),
            "CREATE TABLE settings (\n"
            "                key   TEXT PRIMARY KEY,\n"
            "                value TEXT NOT NULL\n"
            "            )");
}

// The first store is destroyed at the end of the block, so the second open reads only what reached
// the file.
TEST_F(StoreTest, ReopeningKeepsData) {
  {
    Store store = open_store();
    ASSERT_TRUE(store.record_visit("https://example.com/", "example.com"));
    ASSERT_TRUE(store.add_bookmark("vyr://acme", "acme"));
  }
  Store store = open_store();
  auto visits = store.recent_visits(300).value();
  ASSERT_EQ(visits.size(), 1u);
  EXPECT_EQ(visits[0].url, "https://example.com/");
  EXPECT_EQ(visits[0].title, "example.com");
  EXPECT_EQ(store.bookmarks().value(), (std::vector<Bookmark>{{"vyr://acme", "acme"}}));
}

// The file is made by another connection with no AUTOINCREMENT, an extra column, a NULL title and
// a bookmarks table with no id. The store reads the NULL title as "" and leaves the existing
// CREATE text unchanged.
TEST_F(StoreTest, FileFromAnotherProgramIsUsedUnchanged) {
  const std::string visits_sql =
      "CREATE TABLE visits (id INTEGER PRIMARY KEY, url TEXT, title TEXT, visited_at INTEGER, "
      "tab INTEGER)";
  {
    RawDatabase raw(db_path());
    raw.execute(visits_sql);
    raw.execute("INSERT INTO visits VALUES (7, 'https://old.example/', NULL, 100, 3)");
    raw.execute("CREATE TABLE bookmarks (url TEXT, title TEXT, created_at INTEGER)");
    raw.execute("INSERT INTO bookmarks VALUES ('https://b.example/', 'B', 5)");
  }
  Store store = open_store();
  EXPECT_EQ(store.recent_visits(300).value(),
            (std::vector<Visit>{{7, "https://old.example/", "", 100}}));
  EXPECT_EQ(store.bookmarks().value(), (std::vector<Bookmark>{{"https://b.example/", "B"}}));
  RawDatabase raw(db_path());
  EXPECT_EQ(raw.text("SELECT sql FROM sqlite_master WHERE name = 'visits'"), visits_sql);
}

// Recording the same address twice gives two rows with separate ids; nothing is merged.
TEST_F(StoreTest, EveryVisitIsAppendedNewestFirst) {
  Store store = open_store();
  ASSERT_TRUE(store.record_visit("vyr://acme", "acme"));
  ASSERT_TRUE(store.record_visit("vyr://acme", "acme"));
  auto visits = store.recent_visits(300).value();
  ASSERT_EQ(visits.size(), 2u);
  EXPECT_EQ(visits[0].url, "vyr://acme");
  EXPECT_EQ(visits[1].url, "vyr://acme");
  EXPECT_NE(visits[0].id, visits[1].id);
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  // visited_at holds Unix seconds; the 5-second tolerance allows for a slow run.
  for (const Visit& visit : visits) EXPECT_NEAR(visit.visited_at, now, 5);
}

TEST_F(StoreTest, RecentVisitsReturnsExactlyTheNewest) {
  Store store = open_store();
  {
    RawDatabase raw(db_path());
    // 7919 shares no factor with 1000, so (i * 7919) % 1000 takes each value 0..999 once. The
    // timestamps are therefore distinct and the newest 300 run from 1700000999 down to 1700000700.
    // The rows come from another connection while the store is open.
    raw.execute(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 1000) "
        "INSERT INTO visits (url, title, visited_at) "
        "SELECT 'https://site' || i || '.example/', 'site' || i, 1700000000 + ((i * 7919) % 1000) "
        "FROM n");
  }
  auto visits = store.recent_visits(300).value();
  ASSERT_EQ(visits.size(), 300u);
  for (std::size_t i = 0; i < visits.size(); ++i) {
    EXPECT_EQ(visits[i].visited_at, 1700000000 + 999 - static_cast<std::int64_t>(i));
  }
  const Visit& newest = visits.front();
  // AUTOINCREMENT on an empty table numbers rows from 1 in insertion order, so each id equals its
  // i and ties the row's address and title to its id.
  EXPECT_EQ(newest.url, "https://site" + std::to_string(newest.id) + ".example/");
  EXPECT_EQ(newest.title, "site" + std::to_string(newest.id));
}

// Ids come from AUTOINCREMENT, so after clear_history a new visit gets an id above any ever used,
// not a reused one.
TEST_F(StoreTest, IdsKeepGrowingAfterClearHistory) {
  Store store = open_store();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(store.record_visit("https://a.example/", "a.example"));
  const std::int64_t highest = store.recent_visits(1).value().at(0).id;
  ASSERT_TRUE(store.clear_history());
  EXPECT_EQ(visit_urls(store), std::vector<std::string>{});
  ASSERT_TRUE(store.record_visit("https://b.example/", "b.example"));
  auto visits = store.recent_visits(300).value();
  ASSERT_EQ(visits.size(), 1u);
  EXPECT_GT(visits[0].id, highest);
}

// created_at is set to 42 from outside so a rewrite of the row would show. The second add for the
// same address succeeds yet keeps both the first title and that time.
TEST_F(StoreTest, BookmarkKeepsFirstTitleAndCreationTime) {
  Store store = open_store();
  ASSERT_TRUE(store.add_bookmark("https://a.example/", "first"));
  RawDatabase raw(db_path());
  raw.execute("UPDATE bookmarks SET created_at = 42");
  ASSERT_TRUE(store.add_bookmark("https://a.example/", "second"));
  EXPECT_EQ(store.bookmarks().value(), (std::vector<Bookmark>{{"https://a.example/", "first"}}));
  EXPECT_EQ(raw.integer("SELECT created_at FROM bookmarks"), 42);
}

// Addresses match byte for byte: a missing trailing slash or different case is a separate
// bookmark. Removing an address that was never bookmarked still succeeds.
TEST_F(StoreTest, BookmarksAreKeyedByExactAddress) {
  Store store = open_store();
  ASSERT_TRUE(store.add_bookmark("https://a.example/", "a.example"));
  EXPECT_TRUE(store.is_bookmarked("https://a.example/").value());
  EXPECT_FALSE(store.is_bookmarked("https://a.example").value());
  EXPECT_FALSE(store.is_bookmarked("HTTPS://A.EXAMPLE/").value());

  ASSERT_TRUE(store.add_bookmark("https://a.example", "a.example"));
  EXPECT_EQ(store.bookmarks().value().size(), 2u);
  ASSERT_TRUE(store.remove_bookmark("https://a.example/"));
  EXPECT_FALSE(store.is_bookmarked("https://a.example/").value());
  EXPECT_TRUE(store.is_bookmarked("https://a.example").value());
  EXPECT_TRUE(store.remove_bookmark("https://never.example/"));
  EXPECT_EQ(store.bookmarks().value(), (std::vector<Bookmark>{{"https://a.example", "a.example"}}));
}

// Setting created_at explicitly keeps the order independent of both adds landing in the same
// second. The larger value lists first.
TEST_F(StoreTest, BookmarksAreListedNewestFirst) {
  Store store = open_store();
  ASSERT_TRUE(store.add_bookmark("https://old.example/", "old"));
  ASSERT_TRUE(store.add_bookmark("https://new.example/", "new"));
  RawDatabase raw(db_path());
  raw.execute("UPDATE bookmarks SET created_at = 1 WHERE url = 'https://old.example/'");
  raw.execute("UPDATE bookmarks SET created_at = 2 WHERE url = 'https://new.example/'");
  EXPECT_EQ(store.bookmarks().value(), (std::vector<Bookmark>{{"https://new.example/", "new"},
                                                              {"https://old.example/", "old"}}));
}

// The text mixes a single quote, an SQL comment, a double quote, two-byte UTF-8 and a four-byte
// emoji. All of it must come back unchanged, as must an empty title.
TEST_F(StoreTest, TextIsStoredByteForByte) {
  Store store = open_store();
  const std::string odd = "https://x.example/?q=' OR 1=1; --\"é\xF0\x9F\x98\x80";
  ASSERT_TRUE(store.record_visit(odd, ""));
  ASSERT_TRUE(store.add_bookmark(odd, ""));
  EXPECT_EQ(store.recent_visits(1).value().at(0).url, odd);
  EXPECT_EQ(store.recent_visits(1).value().at(0).title, "");
  EXPECT_TRUE(store.is_bookmarked(odd).value());
  EXPECT_EQ(store.bookmarks().value(), (std::vector<Bookmark>{{odd, ""}}));
}

// BEGIN is deferred, so the reader's first SELECT opens its snapshot. The store can still commit
// two writes in WAL mode, while the reader sees one row until it commits.
TEST_F(StoreTest, OtherConnectionReadsWhileThisOneWrites) {
  Store store = open_store();
  ASSERT_TRUE(store.record_visit("https://a.example/", "a.example"));
  RawDatabase reader(db_path());
  reader.execute("BEGIN");
  EXPECT_EQ(reader.integer("SELECT count(*) FROM visits"), 1);
  // The reader's snapshot stays open while the store writes.
  ASSERT_TRUE(store.record_visit("https://b.example/", "b.example"));
  ASSERT_TRUE(store.add_bookmark("https://b.example/", "b.example"));
  EXPECT_EQ(reader.integer("SELECT count(*) FROM visits"), 1);
  reader.execute("COMMIT");
  EXPECT_EQ(reader.integer("SELECT count(*) FROM visits"), 2);

  // BEGIN IMMEDIATE takes the write lock. The store's reads proceed without waiting and see only
  // committed rows (2), not the pending insert.
  RawDatabase writer(db_path());
  writer.execute("BEGIN IMMEDIATE");
  writer.execute("INSERT INTO visits (url) VALUES ('https://c.example/')");
  EXPECT_EQ(visit_urls(store).size(), 2u);
  EXPECT_TRUE(store.is_bookmarked("https://b.example/").value());
  writer.execute("COMMIT");
  EXPECT_EQ(visit_urls(store).size(), 3u);
}

// Another connection holds the write lock for about 300 ms. record_visit succeeding shows the
// store waits out a lock of that length instead of failing at once.
TEST_F(StoreTest, WriterWaitsForAnotherWritersLock) {
  Store store = open_store();
  RawDatabase writer(db_path());
  writer.execute("BEGIN IMMEDIATE");
  std::thread release([&writer] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    writer.execute("COMMIT");
  });
  auto recorded = store.record_visit("https://a.example/", "a.example");
  release.join();
  EXPECT_TRUE(recorded) << recorded.error().describe();
  EXPECT_EQ(visit_urls(store), std::vector<std::string>{"https://a.example/"});
}

TEST_F(StoreTest, FailedVisitCarriesItsContext) {
  Store store = open_store();
  RawDatabase raw(db_path());
  // The trigger aborts every insert into visits, forcing record_visit to fail with a SQLite error.
  raw.execute(
      "CREATE TRIGGER no_visits BEFORE INSERT ON visits BEGIN "
      "SELECT RAISE(ABORT, 'visits are frozen'); END");
  auto recorded = store.record_visit("https://a.example/", "a.example");
  ASSERT_FALSE(recorded);
  // The outer message names the operation. The cause holds SQLite's own message with its code in
  // parentheses.
  EXPECT_EQ(recorded.error().message(), "recording visit");
  ASSERT_NE(recorded.error().cause(), nullptr);
  EXPECT_EQ(recorded.error().cause()->message(), "visits are frozen (code 1811)");
}

// One way Store::open can fail, with the outer message it must report.
struct OpenFailure {
  const char* name;
  std::string path_suffix;  // appended to the temp folder path
  std::string prepare;      // SQL run on the file first, if any
  std::string outer;        // expected outer message; "PATH" = the context naming the path
};

void PrintTo(const OpenFailure& c, std::ostream* out) { *out << c.name; }

class StoreOpenFailureTest : public StoreTest, public ::testing::WithParamInterface<OpenFailure> {};

TEST_P(StoreOpenFailureTest, ReportsContext) {
  const OpenFailure& c = GetParam();
  // The suffix starts with "/", so plain string concatenation forms the path.
  const std::filesystem::path path = folder_.path().string() + c.path_suffix;
  // The temporary RawDatabase creates the file, runs the SQL and closes again before Store opens
  // it.
  if (!c.prepare.empty()) RawDatabase(path).execute(c.prepare);
  auto store = Store::open(path);
  ASSERT_FALSE(store);
  // "PATH" expands to the context message naming the full database path.
  const std::string outer =
      c.outer == "PATH" ? "opening sqlite database at " + folder_.path().string() + c.path_suffix
                        : c.outer;
  EXPECT_EQ(store.error().message(), outer) << store.error().describe();
  EXPECT_NE(store.error().cause(), nullptr);
}

// MissingFolder fails because SQLite cannot create a file in a folder that does not exist.
// SchemaClash starts from a visits table with only id and url, and the failure is reported as
// schema set-up rather than opening.
INSTANTIATE_TEST_SUITE_P(Cases, StoreOpenFailureTest,
                         ::testing::Values(OpenFailure{"MissingFolder", "/missing/velmoran.db", "",
                                                       "PATH"},
                                           OpenFailure{"SchemaClash", "/velmoran.db",
                                                       "CREATE TABLE visits (id INTEGER, url TEXT)",
                                                       "initializing schema"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StoreTest, PathsThatAreNotTextCannotBeOpened) {
  // The first name is invalid UTF-8. The second holds an embedded NUL, so its length is given
  // explicitly; the literal alone would stop at the NUL.
  for (const std::string& name : {std::string("bad\xFF.db"), std::string("nul\0.db", 7)}) {
    const std::filesystem::path path = folder_.path().string() + "/" + name;
    auto store = Store::open(path);
    ASSERT_FALSE(store) << name;
    EXPECT_TRUE(store.error().message().starts_with("opening sqlite database at " +
                                                    folder_.path().string() + "/"));
    EXPECT_NE(store.error().cause(), nullptr);
  }
  // Both rejected paths leave nothing behind in the folder.
  EXPECT_TRUE(std::filesystem::is_empty(folder_.path()));
}

// The text is long enough to fill a database header. Unlike the failures above, this error carries
// no outer context, only SQLite's message and code.
TEST_F(StoreTest, NotADatabaseFailsWithoutContext) {
  {
    std::FILE* file = std::fopen(db_path().c_str(), "w");
    std::fputs("this is not a database, just some text long enough to fill a header......", file);
    std::fclose(file);
  }
  auto store = Store::open(db_path());
  ASSERT_FALSE(store);
  EXPECT_EQ(store.error().message(), "file is not a database (code 26)");
  EXPECT_EQ(store.error().cause(), nullptr);
}

}  // namespace
}  // namespace velmoran::storage
