#include "storage/stored_values.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include "storage/asset_context.h"
#include "storage/inventory_details.h"
#include "storage/row_reader.h"
#include "storage/schema_reference.h"
#include "storage/sqlite.h"

namespace pelvo {

namespace {

// The storage types a strict reader refuses in a column of that declared
// type. TEXT affinity turns numbers into text, so only a BLOB is left.
enum class Declared { Text, Integer, Other };

Declared declared_of(const std::string& declared)
{
    if (declared == "TEXT")
        return Declared::Text;
    if (declared == "INTEGER")
        return Declared::Integer;
    return Declared::Other;
}

bool refused(Declared declared, int type)
{
    if (declared == Declared::Text)
        return type == SQLITE_BLOB;
    return type == SQLITE_TEXT || type == SQLITE_BLOB || type == SQLITE_FLOAT;
}

const char* expected_of(Declared declared) { return declared == Declared::Text ? "text" : "an integer"; }

// One walk per table: the row id and the first refused column of each row
// holding one, the storage types read as the rows are stepped (cheaper than
// testing them in SQL). Identifiers come from this build's schema, never
// from the file.
Status scan_table(sqlite3* db, const ReferenceTable& table, std::size_t limit, std::vector<UnreadableValue>& out)
{
    std::string columns;
    std::vector<std::pair<const ReferenceColumn*, Declared>> checked;
    for (const auto& c : table.columns) {
        const Declared declared = declared_of(c.declared_type);
        if (declared == Declared::Other)
            continue;
        checked.emplace_back(&c, declared);
        columns += ", " + quoted_identifier(c.name);
    }
    if (checked.empty())
        return {};
    auto st = db::Statement::prepare(
        db, fmt::format("SELECT rowid{} FROM {} ORDER BY rowid", columns, quoted_identifier(table.name)));
    if (!st)
        return fail(st.error());
    auto walked = db::for_each_row(*st, [&](const db::Statement& row) {
        for (std::size_t i = 0; i < checked.size(); ++i) {
            const auto& [column, declared] = checked[i];
            if (refused(declared, row.column_type(static_cast<int>(i) + 1))) {
                out.push_back({table.name, column->name, row.int64(0), expected_of(declared)});
                break;
            }
        }
        return out.size() < limit ? db::Walk::next : db::Walk::stop;
    });
    if (!walked)
        return fail(walked.error());
    return {};
}

Status scan_contexts(sqlite3* db, std::size_t limit, std::vector<UnreadableValue>& out)
{
    auto st = db::Statement::prepare(db, "SELECT rowid, data FROM asset_context WHERE typeof(data) = 'text' ORDER BY rowid");
    if (!st)
        return fail(st.error());
    if (out.size() >= limit)
        return {};
    auto walked = db::for_each_row(*st, [&](const db::Statement& row) {
        if (!parse_asset_context(row.text(1)))
            out.push_back({"asset_context", "data", row.int64(0), "a context record"});
        return out.size() < limit ? db::Walk::next : db::Walk::stop;
    });
    if (!walked)
        return fail(walked.error());
    return {};
}

// Service and domain documents, through the reader the lists use.
Status scan_records(sqlite3* db, std::size_t limit, std::vector<UnreadableValue>& out)
{
    if (out.size() >= limit)
        return {};
    auto st = db::Statement::prepare(db, "SELECT rowid, kind, data FROM operational_inventory "
                                         "WHERE typeof(data) = 'text' ORDER BY rowid");
    if (!st)
        return fail(st.error());
    auto walked = db::for_each_row(*st, [&](const db::Statement& row) {
        if (!parse_details(row.text(2))) {
            const std::string what = row.int64(1) == kServiceKind ? "a service record" : "a domain record";
            out.push_back({"operational_inventory", "data", row.int64(0), what});
        }
        return out.size() < limit ? db::Walk::next : db::Walk::stop;
    });
    if (!walked)
        return fail(walked.error());
    return {};
}

}  // namespace

std::string describe(const UnreadableValue& v)
{
    return fmt::format("{}.{} of row {} cannot be read as {}", v.table, v.column, v.row_id, v.expected);
}

Result<std::vector<UnreadableValue>> find_unreadable_values(sqlite3* db, std::size_t limit)
{
    std::vector<UnreadableValue> out;
    if (limit == 0)
        return out;
    auto reference = reference_schema();
    if (!reference)
        return fail(reference.error());
    for (const auto& table : (*reference)->tables) {
        if (out.size() >= limit)
            return out;
        if (auto r = scan_table(db, table, limit, out); !r)
            return fail(r.error());
    }
    if (out.size() < limit) {
        if (auto r = scan_contexts(db, limit, out); !r)
            return fail(r.error());
    }
    if (auto r = scan_records(db, limit, out); !r)
        return fail(r.error());
    return out;
}

}  // namespace pelvo
