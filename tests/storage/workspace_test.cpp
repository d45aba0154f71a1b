/*
 * Checks where the workspace is placed, how its database is opened and how transactions end. The
 * directory comes from an injected variable lookup, so the tests don't depend on the real
 * environment. Opening then creates missing folders, refuses a schema that is too new and applies
 * the connection settings. The long-write test and the transaction test rely on scope: a
 * transaction that ends without a commit is rolled back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <sys/stat.h>

#include "storage/workspace.h"
#include "support/temp_dir.h"
#include "support/file_mode.h"

namespace fs = std::filesystem;
using namespace pelvo;
using namespace pelvo::test;

namespace {

EnvLookup env_of(std::map<std::string, std::string> vars)
{
    // The map is captured by copy because the parameter is gone once this function returns. A
    // variable set to an empty string is still found, which keeps it distinct from one that is not
    // set.
    return [vars](const char* name) -> std::optional<std::string> {
        auto it = vars.find(name);
        if (it == vars.end())
            return std::nullopt;
        return it->second;
    };
}

}  // namespace

TEST(DataDirectory, ChoiceFollowsVariablesInOrder)
{
    struct Case {
        const char* name;
        std::map<std::string, std::string> vars;
        // No value means that the choice has to fail.
        std::optional<std::string> expected;
    };
    // PELVO_DATA_DIR is used unchanged, XDG_DATA_HOME gets "/pelvo" appended, and HOME gets
    // "/.local/share/pelvo". An empty variable counts as unset, so the next one is tried.
    const Case cases[] = {
        {"pelvo dir used as is", {{"PELVO_DATA_DIR", "/tmp/x"}, {"HOME", "/home/u"}}, "/tmp/x"},
        {"empty pelvo dir falls through", {{"PELVO_DATA_DIR", ""}, {"XDG_DATA_HOME", "/xdg"}}, "/xdg/pelvo"},
        {"empty xdg falls to home", {{"XDG_DATA_HOME", ""}, {"HOME", "/home/u"}}, "/home/u/.local/share/pelvo"},
        {"relative kept relative", {{"PELVO_DATA_DIR", "rel/dir"}}, "rel/dir"},
        {"nothing set", {}, std::nullopt},
        {"all empty", {{"PELVO_DATA_DIR", ""}, {"XDG_DATA_HOME", ""}, {"HOME", ""}}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto dir = choose_data_directory(env_of(c.vars));
        if (c.expected) {
            ASSERT_TRUE(dir.has_value());
            EXPECT_EQ(dir->string(), *c.expected);
        } else {
            ASSERT_FALSE(dir.has_value());
            EXPECT_EQ(dir.error().kind, ErrorKind::DataDirectoryUnavailable);
        }
    }
}

TEST(DataDirectory, CreatesMissingParentsPrivately)
{
    test::TempDir tmp;
    // None of the three levels exists, and the checks cover the topmost as well as the last: a
    // parent created with default rights would let others look inside.
    fs::path dir = tmp.path() / "a" / "b" / "c";
    auto ws = open_workspace(env_of({{"PELVO_DATA_DIR", dir.string()}}));
    ASSERT_TRUE(ws.has_value()) << ws.error().debug();
    EXPECT_EQ(ws->path, dir / "pelvo.db");
    EXPECT_EQ(mode_of(tmp.path() / "a"), 0700u);
    EXPECT_EQ(mode_of(dir), 0700u);
    EXPECT_EQ(mode_of(dir / "pelvo.db"), 0600u);
}

TEST(DataDirectory, RegularFileIsRefused)
{
    test::TempDir tmp;
    fs::path file = tmp.path() / "file";
    { std::FILE* f = std::fopen(file.c_str(), "w"); std::fclose(f); }
    // The path exists but is not a folder, so this fails before any database is involved.
    auto ws = open_workspace(env_of({{"PELVO_DATA_DIR", file.string()}}));
    ASSERT_FALSE(ws.has_value());
    EXPECT_EQ(ws.error().kind, ErrorKind::CreateDataDirectory);
    EXPECT_EQ(ws.error().message(), "cannot create data directory " + file.string());
    EXPECT_TRUE(ws.error().debug().starts_with("CreateDataDirectory { path: "));
}

TEST(DataDirectory, NothingSetCreatesNothing)
{
    auto ws = open_workspace(env_of({}));
    ASSERT_FALSE(ws.has_value());
    EXPECT_EQ(ws.error().debug(), "DataDirectoryUnavailable");
}

TEST(Connection, FileNamesAreNeverUris)
{
    test::TempDir tmp;
    // The working directory belongs to the whole process. It is changed because a name can only
    // start with "file:" if it is relative, and it is restored before the first ASSERT, which
    // could leave the test early.
    fs::path cwd = fs::current_path();
    fs::current_path(tmp.path());
    // "file:" followed by a query would switch SQLite to read-only if read as a URI.
    auto conn = open_database_file("file:x.db?mode=ro");
    fs::current_path(cwd);
    ASSERT_TRUE(conn.has_value());
    // Creating a table proves that the connection is writable; the next check finds the query part
    // as literal text in the file name.
    EXPECT_TRUE(db::exec(conn->get(), "CREATE TABLE t(a)").has_value());
    EXPECT_TRUE(fs::exists(tmp.path() / "file:x.db?mode=ro"));
}

TEST(Connection, SettingsAndUserVersion)
{
    auto ws = open_demo_database();
    ASSERT_TRUE(ws.has_value());
    EXPECT_FALSE(ws->path.has_value());
    // SQLite sets this per connection and normally leaves it off, so it has to be enabled on each
    // open.
    EXPECT_EQ(db::query_int64(ws->db(), "PRAGMA foreign_keys")->value_or(-1), 1);
    // The window's connection: it never waits for a lock.
    EXPECT_EQ(db::query_int64(ws->db(), "PRAGMA busy_timeout")->value_or(-1), 0);

    auto fresh = open_memory_database();
    ASSERT_TRUE(fresh.has_value());
    // SQLite starts a new database at version 0, so 0 means that no version has been written.
    EXPECT_EQ(read_user_version(fresh->get()).value(), 0);
    ASSERT_TRUE(write_user_version(fresh->get(), 7).has_value());
    EXPECT_EQ(read_user_version(fresh->get()).value(), 7);
}

// A long write beside the window: with the plain settings its pages
// outgrow the cache, spill to the file and shut other connections' reads
// out until the end; with the long-write settings they stay in its memory,
// so a reader that never waits reads the file as it was, and the rollback
// leaves it whole.
TEST(Connection, ALongWriteKeepsOtherConnectionsReading)
{
    test::TempDir tmp;
    const fs::path file = tmp.path() / "pelvo.db";
    {
        auto conn = open_database_file(file);
        ASSERT_TRUE(conn.has_value());
        ASSERT_TRUE(db::exec(conn->get(), "CREATE TABLE t(a TEXT)").has_value());
    }
    // This one connection reads in both rounds, so the rounds differ only in the writer's
    // settings.
    auto reader = open_database_file(file);
    ASSERT_TRUE(reader.has_value());
    // As the window reads: a lock fails the read at once.
    ASSERT_TRUE(apply_connection_settings(reader->get()).has_value());
    // The plain round comes first and is rolled back, so the second round starts from the same
    // empty table.
    for (const bool long_write : {false, true}) {
        SCOPED_TRACE(long_write ? "long-write settings" : "plain settings");
        auto writer = open_database_file(file);
        ASSERT_TRUE(writer.has_value());
        ASSERT_TRUE((long_write ? apply_long_write_settings(writer->get()) : apply_connection_settings(writer->get()))
                        .has_value());
        {
            // An immediate transaction reserves the write at once but still admits readers. A
            // refused read below is therefore due to the spilled pages, not to the transaction
            // having begun.
            auto tx = db::Transaction::begin_immediate(writer->get());
            ASSERT_TRUE(tx.has_value());
            // 4 MiB: sixteen times the connection's page cache.
            for (int i = 0; i < 1024; ++i)
                ASSERT_TRUE(db::execute(writer->get(), "INSERT INTO t(a) VALUES (?1)", std::string(4096, 'x')).has_value());
            // Read while the transaction is still open: the long-write round has to see 0 rows,
            // not the 1024 pending ones.
            auto count = db::query_int64(reader->get(), "SELECT count(*) FROM t");
            if (long_write) {
                ASSERT_TRUE(count.has_value()) << count.error().debug();
                EXPECT_EQ(count->value_or(-1), 0);
            } else {
                ASSERT_FALSE(count.has_value());
                EXPECT_TRUE(db::is_busy(count.error()));
            }
        }
        // Leaving the block has rolled the writer back, so the same reader gets through in both
        // rounds and finds none of the rows.
        EXPECT_EQ(db::query_int64(reader->get(), "SELECT count(*) FROM t")->value_or(-1), 0);
        EXPECT_EQ(db::query_text(reader->get(), "PRAGMA integrity_check")->value_or(""), "ok");
    }
}

TEST(Connection, NewerSchemaIsRefusedUntouched)
{
    test::TempDir tmp;
    {
        auto conn = open_database_file(tmp.path() / "pelvo.db");
        ASSERT_TRUE(conn.has_value());
        // One above the supported version, the smallest step that must be refused. The block
        // closes the connection before the workspace is opened.
        ASSERT_TRUE(write_user_version(conn->get(), 26).has_value());
    }
    auto ws = open_workspace_in(tmp.path());
    ASSERT_FALSE(ws.has_value());
    EXPECT_EQ(ws.error().kind, ErrorKind::UnsupportedSchema);
    EXPECT_EQ(ws.error().message(), "database schema 26 is newer than supported version 25");
}

TEST(Transaction, RollsBackUnlessCommitted)
{
    auto conn = open_memory_database();
    ASSERT_TRUE(conn.has_value());
    sqlite3* db = conn->get();
    // The UNIQUE column provides the constraint failure needed in the second half.
    ASSERT_TRUE(db::exec(db, "CREATE TABLE t(a INTEGER UNIQUE)").has_value());
    {
        auto tx = db::Transaction::begin(db);
        ASSERT_TRUE(tx.has_value());
        ASSERT_TRUE(db::execute(db, "INSERT INTO t(a) VALUES (?1)", 1).has_value());
    }
    // The transaction left its scope without a commit, so its row is gone and 1 can be inserted
    // again below.
    EXPECT_EQ(db::query_int64(db, "SELECT count(*) FROM t")->value(), 0);
    {
        auto tx = db::Transaction::begin(db);
        ASSERT_TRUE(db::execute(db, "INSERT INTO t(a) VALUES (?1)", 1).has_value());
        // SQLite undoes only the failing statement here and keeps the transaction open, so the
        // commit still stores the first row and the final count is 1.
        auto dup = db::execute(db, "INSERT INTO t(a) VALUES (?1)", 1);
        ASSERT_FALSE(dup.has_value());
        EXPECT_TRUE(db::is_unique_violation(dup.error()));
        // Turns the raw constraint error into a Conflict, which callers can recognise by its kind.
        EXPECT_EQ(db::conflict_if_unique(dup.error()).kind, ErrorKind::Conflict);
        ASSERT_TRUE(tx->commit().has_value());
    }
    EXPECT_EQ(db::query_int64(db, "SELECT count(*) FROM t")->value(), 1);
}
