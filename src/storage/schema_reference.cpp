/*
 * Works out the schema this build's own migrations produce by running them in an in-memory
 * database, and keeps the result for the life of the process. The first successful call of
 * reference_schema fills the cache and later calls return the same object. The schema is held as
 * one text for exact comparison, as columns by table, and as the SQL of triggers and views.
 * schema_rows takes any connection, so another database can be rendered in the same form.
 */
#include "storage/schema_reference.h"

#include <mutex>
#include <optional>

#include "storage/migration.h"
#include "storage/row_reader.h"
#include "storage/sqlite.h"
#include "storage/workspace.h"

namespace pelvo {

namespace {

// ANALYZE creates these; their content only steers the query planner. Any
// other row, whatever its name, is compared.
constexpr const char* kSchemaRowsSql =
    "SELECT type, name, tbl_name, coalesce(sql, '') FROM sqlite_schema "
    "WHERE NOT (type = 'table' AND ("
    "(name = 'sqlite_stat1' AND sql = 'CREATE TABLE sqlite_stat1(tbl,idx,stat)') OR "
    "(name = 'sqlite_stat4' AND sql = 'CREATE TABLE sqlite_stat4(tbl,idx,neq,nlt,ndlt,sample)'))) "
    "ORDER BY type, name, tbl_name, sql";

// Suits triggers and views, whose rows always carry SQL; the rows of automatic indexes have NULL
// there.
Result<std::vector<std::pair<std::string, std::string>>> named_sql(sqlite3* db, const char* type)
{
    auto st = db::Statement::prepare(db, "SELECT name, sql FROM sqlite_schema WHERE type = ?1 ORDER BY name");
    if (!st)
        return fail(st.error());
    st->bind(1, type);
    std::vector<std::pair<std::string, std::string>> out;
    auto walked = db::for_each_row(*st, [&](const db::Statement& row) {
        out.emplace_back(row.text(0), row.text(1));
    });
    if (!walked)
        return fail(walked.error());
    return out;
}

Result<std::vector<ReferenceTable>> tables_of(sqlite3* db)
{
    auto st = db::Statement::prepare(db, "SELECT m.name, p.name, upper(p.type) FROM sqlite_schema m, "
                                         "pragma_table_info(m.name) p WHERE m.type = 'table' "
                                         "AND m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY m.name, p.cid");
    if (!st)
        return fail(st.error());
    std::vector<ReferenceTable> out;
    auto walked = db::for_each_row(*st, [&](const db::Statement& row) {
        std::string table = row.text(0);
        // Rows arrive sorted by table, so a new name starts a new entry: (a,x), (a,y), (b,z) give
        // a with two columns and b with one.
        if (out.empty() || out.back().name != table)
            out.push_back({std::move(table), {}});
        out.back().columns.push_back({row.text(1), row.text(2)});
    });
    if (!walked)
        return fail(walked.error());
    return out;
}

Result<ReferenceSchema> build()
{
    auto conn = open_memory_database();
    if (!conn)
        return fail(conn.error());
    if (auto r = migrate_schema(conn->get(), std::nullopt); !r)
        return fail(r.error());
    ReferenceSchema s;
    auto rows = schema_rows(conn->get());
    if (!rows)
        return fail(rows.error());
    s.rows = std::move(*rows);
    auto tables = tables_of(conn->get());
    if (!tables)
        return fail(tables.error());
    s.tables = std::move(*tables);
    auto triggers = named_sql(conn->get(), "trigger");
    if (!triggers)
        return fail(triggers.error());
    s.triggers = std::move(*triggers);
    auto views = named_sql(conn->get(), "view");
    if (!views)
        return fail(views.error());
    s.views = std::move(*views);
    return s;
}

}  // namespace

Result<std::string> schema_rows(sqlite3* db)
{
    auto st = db::Statement::prepare(db, kSchemaRowsSql);
    if (!st)
        return fail(st.error());
    std::string out;
    auto walked = db::for_each_row(*st, [&](const db::Statement& row) {
        for (int c = 0; c < 4; ++c) {
            out += row.text(c);
            // The separator keeps field borders visible; without it 'ab','c' and 'a','bc' would
            // give the same text.
            out += '\x1f';
        }
        out += '\n';
    });
    if (!walked)
        return fail(walked.error());
    return out;
}

Result<const ReferenceSchema*> reference_schema()
{
    static std::mutex mutex;
    static std::optional<ReferenceSchema> cached;
    // Held during the build too, so threads that arrive together wait and share one result. A
    // failed build leaves the cache empty, and the next call tries again.
    std::lock_guard lock(mutex);
    if (!cached) {
        auto built = build();
        if (!built)
            return fail(built.error());
        cached = std::move(*built);
    }
    // The pointer stays valid after the lock is released, because a filled cache is never
    // replaced.
    return &*cached;
}

std::string quoted_identifier(const std::string& name)
{
    std::string out = "\"";
    for (char c : name) {
        // A quote inside a quoted name is written twice: a"b becomes "a""b".
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
    return out;
}

}  // namespace pelvo
