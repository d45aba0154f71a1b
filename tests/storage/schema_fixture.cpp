/*
 * Builds databases at a chosen schema version and turns their schema, rows and files into plain
 * values that tests can compare. File databases are made from memory ones, and the readers all
 * work on a raw SQLite handle, so they serve live, restored and recovered databases alike.
 * `schema_shape` gives a compact summary and `schema_dump` the full stored SQL; a difference in a
 * trigger body shows only in the latter. Failures are reported as gtest failures in here, so
 * callers need not check each step.
 */
#include "schema_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "storage/backup.h"
#include "storage/migration.h"

namespace pelvo::test {

db::Connection memory_database_at(std::int64_t version)
{
    auto conn = open_memory_database();
    EXPECT_TRUE(conn.has_value());
    auto r = migrate_schema_until(conn->get(), std::nullopt, version);
    EXPECT_TRUE(r.has_value()) << r.error().debug();
    return std::move(*conn);
}

db::Connection file_database_at(const std::filesystem::path& dir, std::int64_t version)
{
    // Built in memory and written once: without pre-schema copies, and
    // without a file sync per step.
    auto built = memory_database_at(version);
    // The file name is fixed, so a caller that wants several databases in one directory has to
    // move each away before building the next.
    auto conn = open_database_file(dir / "pelvo.db");
    EXPECT_TRUE(conn.has_value());
    EXPECT_TRUE(online_copy(built.get(), conn->get(), BusyPolicy::FailAtOnce).has_value());
    // Settings of a connection do not travel with the copied content, so the file connection needs
    // its own, applied once the copy is complete.
    EXPECT_TRUE(apply_connection_settings(conn->get()).has_value());
    return std::move(*conn);
}

// Returns the first row. The marker text keeps a query with no rows apart from one whose row holds
// empty text.
std::string read_text(sqlite3* db, const std::string& sql)
{
    auto rows = read_texts(db, sql);
    return rows.empty() ? std::string("<no row>") : rows.front();
}

std::int64_t count_rows(sqlite3* db, const std::string& sql)
{
    auto v = db::query_int64(db, sql);
    EXPECT_TRUE(v.has_value()) << sql;
    // The outer test is for an error, the inner one for a missing value. Both give -1, which no
    // count can equal, but only an error also fails the test.
    return v && *v ? **v : -1;
}

// The assertion leaves this helper alone: after a failed batch the calling test is marked as
// failed but carries on with its next statement.
void run_sql(sqlite3* db, const std::string& sql)
{
    auto r = db::exec(db, sql);
    ASSERT_TRUE(r.has_value()) << sql << ": " << r.error().debug();
}

std::string schema_shape(sqlite3* db)
{
    std::ostringstream out;
    // Names beginning with `sqlite_` are SQLite's own tables, such as its autoincrement counters,
    // and are left out.
    for (const auto& table :
         read_texts(db, "SELECT name FROM sqlite_schema WHERE type='table' AND name NOT LIKE 'sqlite_%' ORDER BY name")) {
        out << table << "(";
        // The columns of a row appear joined by `|`. A nullable TEXT primary key named `key` with
        // no default becomes `key|TEXT|0||1`. Ordering by `cid` keeps the table's column order, so
        // a moved column counts as a change.
        auto cols = read_texts(db, "SELECT name, type, \"notnull\", coalesce(dflt_value,''), pk FROM pragma_table_info('" +
                                       table + "') ORDER BY cid");
        for (std::size_t i = 0; i < cols.size(); ++i)
            out << (i ? ", " : "") << cols[i];
        out << ")\n";
    }
    // Indexes that SQLite makes by itself for PRIMARY KEY and UNIQUE constraints have no SQL text
    // and are skipped here.
    for (const auto& index : read_texts(db, "SELECT name FROM sqlite_schema WHERE type='index' AND sql IS NOT NULL "
                                            "ORDER BY name")) {
        // `key = 1` drops the extra columns SQLite stores in an index to find the row. An indexed
        // expression has no column name and is written as `<expr>`, so a unique index on one
        // expression ends as `(<expr>) unique`.
        out << "index " << read_text(db, "SELECT tbl_name FROM sqlite_schema WHERE name='" + index + "'") << "."
            << index << "("
            << read_text(db, "SELECT group_concat(coalesce(name, '<expr>') || CASE desc WHEN 1 THEN ' DESC' ELSE '' "
                             "END, ', ') FROM pragma_index_xinfo('" + index + "') WHERE key = 1")
            << ")"
            << read_text(db, "SELECT CASE WHEN sql LIKE 'CREATE UNIQUE%' THEN ' unique' ELSE '' END || CASE WHEN "
                             "sql LIKE '% WHERE %' THEN ' partial' ELSE '' END FROM sqlite_schema WHERE name='" +
                                 index + "'")
            << "\n";
    }
    // A trigger is listed by name and table; its body is not part of the shape.
    for (const auto& trigger :
         read_texts(db, "SELECT name, tbl_name FROM sqlite_schema WHERE type='trigger' ORDER BY name"))
        out << "trigger " << trigger << "\n";
    return out.str();
}

// Holds the SQL exactly as stored, so even a change of spacing shows. Automatic indexes have NULL
// there and appear with empty text. Sorting makes the result independent of the order in which
// objects were created.
std::string schema_dump(sqlite3* db)
{
    std::string out;
    for (const auto& row :
         read_texts(db, "SELECT type, name, tbl_name, coalesce(sql,'') FROM sqlite_schema ORDER BY type, name"))
        out += row + "\n";
    return out;
}

// Binary mode keeps line-ending translation out of the comparison. A file that cannot be opened
// gives an empty string, so two missing files compare as equal.
std::string file_bytes(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

}  // namespace pelvo::test
