/*
 * Checks how the last open page is kept in the app_settings table under the key workspace_page.
 * Reading always yields a page, with 8 as the fallback, while saving reports database errors.
 * Saving compares first: an unchanged page causes no write, and a page that could not be restored
 * is ignored without an error. The lock test needs two connections to one file; the others use a
 * database in memory.
 */
#include <gtest/gtest.h>

#include "storage/sqlite.h"
#include "storage/workspace.h"
#include "storage/workspace_page.h"
#include "support/temp_dir.h"

#include <sqlite3.h>

using namespace pelvo;

namespace {

// The settings table as the schema defines it (kept when the schema has it).
db::Connection settings_db()
{
    auto conn = open_memory_database();
    EXPECT_TRUE(conn.has_value());
    EXPECT_TRUE(db::exec(conn->get(),
                         "CREATE TABLE IF NOT EXISTS app_settings(key TEXT PRIMARY KEY, value TEXT NOT NULL, "
                         "updated_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP)")
                    .has_value());
    // The caller takes over the connection and must keep it alive for as long as it uses the
    // pointer from get().
    return std::move(*conn);
}

void store(sqlite3* db, const char* value)
{
    // Writes around save_workspace_page, so that values it would never store can be tested. A
    // failed ASSERT here leaves only this helper, not the calling test.
    ASSERT_TRUE(db::execute(db, "INSERT OR REPLACE INTO app_settings(key,value) VALUES('workspace_page',?1)", value)
                    .has_value());
}

}  // namespace

TEST(WorkspacePage, StoredValueIsRestoredOnlyWhenUsable)
{
    struct Case {
        const char* stored;
        int page;
    };
    // Usable values are plain ASCII decimals from 0 to 13 except 3, with an optional plus sign:
    // "+5" gives 5 but "+-1" gives 8. Spaces, trailing characters and a number too large for an
    // int also give 8.
    const Case cases[] = {
        {"12", 12}, {"0", 0},   {"2", 2},     {"4", 4},  {"13", 13}, {"+5", 5}, {"3", 8},           {"14", 8},
        {"-2", 8},  {" 4", 8},  {"4 ", 8},    {"", 8},   {"abc", 8}, {"4x", 8}, {"99999999999", 8}, {"+-1", 8},
        {"-", 8},   {"1.0", 8}, {"\xd9\xa4", 8},  // ARABIC-INDIC DIGIT FOUR is not an ASCII digit
    };
    auto conn = settings_db();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        store(conn.get(), c.stored);
        EXPECT_EQ(read_workspace_page(conn.get()), c.page);
    }
}

TEST(WorkspacePage, MissingRowOrTableFallsBackToOverview)
{
    auto conn = settings_db();
    // The table exists here but has no row. The bare database below has no table at all, and
    // reading hides that error behind the same 8.
    EXPECT_EQ(read_workspace_page(conn.get()), 8);
    auto bare = open_memory_database();
    ASSERT_TRUE(bare.has_value());
    EXPECT_EQ(read_workspace_page(bare->get()), 8);
}

TEST(WorkspacePage, SavingRewritesTheRowOnlyWhenThePageChanges)
{
    auto conn = settings_db();
    sqlite3* db = conn.get();
    ASSERT_TRUE(save_workspace_page(db, 5).has_value());
    // With the time set back, an unwanted rewrite of the same page would show at once.
    ASSERT_TRUE(db::execute(db, "UPDATE app_settings SET updated_at='2000-01-01 00:00:00' WHERE key='workspace_page'")
                    .has_value());

    ASSERT_TRUE(save_workspace_page(db, 5).has_value());
    EXPECT_EQ(db::query_text(db, "SELECT updated_at FROM app_settings WHERE key='workspace_page'").value(),
              "2000-01-01 00:00:00");

    ASSERT_TRUE(save_workspace_page(db, 12).has_value());
    EXPECT_EQ(db::query_text(db, "SELECT value FROM app_settings WHERE key='workspace_page'").value(), "12");
    EXPECT_NE(db::query_text(db, "SELECT updated_at FROM app_settings WHERE key='workspace_page'").value(),
              "2000-01-01 00:00:00");
}

// Restoring the stored page at start-up writes nothing: a reader on another
// connection (the start-up's own checks) never holds it up.
TEST(WorkspacePage, SavingTheStoredPageTakesNoWriteLock)
{
    test::TempDir dir;
    // Connections to a file compete for its locks, which separate in-memory databases would not.
    auto writer = open_database_file(dir.path() / "w.db");
    ASSERT_TRUE(writer.has_value());
    sqlite3* db = writer->get();
    ASSERT_TRUE(db::exec(db, "CREATE TABLE app_settings(key TEXT PRIMARY KEY, value TEXT NOT NULL, "
                             "updated_at TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP)")
                    .has_value());
    ASSERT_TRUE(save_workspace_page(db, 5).has_value());

    auto reader = open_read_only_database(dir.path() / "w.db");
    ASSERT_TRUE(reader.has_value());
    // BEGIN alone takes no lock in SQLite. The SELECT takes the shared lock, and the open
    // transaction holds it until COMMIT.
    ASSERT_TRUE(db::exec(reader->get(), "BEGIN; SELECT count(*) FROM app_settings;").has_value());
    // The reader lives in this same thread, so waiting for it could never help; with 0 a blocked
    // write fails at once.
    ASSERT_EQ(sqlite3_busy_timeout(db, 0), SQLITE_OK);

    EXPECT_TRUE(save_workspace_page(db, 5).has_value());
    // A changed page does need the lock: the reader's open read refuses it.
    EXPECT_FALSE(save_workspace_page(db, 12).has_value());
    ASSERT_TRUE(db::exec(reader->get(), "COMMIT;").has_value());
    EXPECT_TRUE(save_workspace_page(db, 12).has_value());
    EXPECT_EQ(read_workspace_page(db), 12);
}

TEST(WorkspacePage, PagesThatAreNeverRestoredAreNotStored)
{
    auto conn = settings_db();
    // Saving these pages reports success, so a caller need not filter them out; only the row count
    // shows that nothing was stored.
    for (int page : {3, -1, 14, 1000}) {
        SCOPED_TRACE(page);
        EXPECT_TRUE(save_workspace_page(conn.get(), page).has_value());
    }
    EXPECT_EQ(db::query_int64(conn.get(), "SELECT count(*) FROM app_settings").value(), 0);
}

TEST(WorkspacePage, SaveFailureIsADatabaseError)
{
    auto bare = open_memory_database();
    ASSERT_TRUE(bare.has_value());
    // Page 4 is storable, so the call really reaches the missing table. Unlike reading, saving
    // passes the failure on, with a general message that leaves out the SQL details.
    auto saved = save_workspace_page(bare->get(), 4);
    ASSERT_FALSE(saved.has_value());
    EXPECT_EQ(saved.error().kind, ErrorKind::Database);
    EXPECT_EQ(saved.error().message(), "database operation failed");
}
