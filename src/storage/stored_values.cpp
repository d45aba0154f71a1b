#include "storage/stored_values.h"

#include <fmt/format.h>

#include "storage/asset_context.h"
#include "storage/inventory_details.h"
#include "storage/row_reader.h"
#include "storage/schema_reference.h"
#include "storage/sqlite.h"

namespace pelvo {

namespace {

// The storage types a strict reader refuses in a column of that declared
// type. TEXT affinity turns numbers into text, so only a BLOB is left.
const char* refused_types(const std::string& declared)
{
    if (declared == "TEXT")
        return "'blob'";
    if (declared == "INTEGER")
        return "'text','blob','real'";
    return nullptr;
}

const char* expected_of(const std::string& declared) { return declared == "TEXT" ? "text" : "an integer"; }

// One query per table: the row id and the first refused column of each row
// holding one. Identifiers come from this build's schema, never from the file.
Status scan_table(sqlite3* db, const ReferenceTable& table, std::size_t limit, std::vector<UnreadableValue>& out)
{
    std::string cases;
    std::vector<const ReferenceColumn*> checked;
    for (const auto& c : table.columns) {
        const char* refused = refused_types(c.declared_type);
        if (!refused)
            continue;
        checked.push_back(&c);
        cases += fmt::format(" WHEN typeof({}) IN ({}) THEN {}", quoted_identifier(c.name), refused, checked.size());
    }
    if (checked.empty())
        return {};
    const std::string sql = fmt::format("SELECT rowid, CASE{} END AS bad FROM {} WHERE bad IS NOT NULL ORDER BY rowid "
                                        "LIMIT ?1",
                                        cases, quoted_identifier(table.name));
    auto st = db::Statement::prepare(db, sql);
    if (!st)
        return fail(st.error());
    st->bind(1, static_cast<std::int64_t>(limit - out.size()));
    auto walked = db::for_each_row(*st, [&](const db::Statement& row) {
        const auto index = static_cast<std::size_t>(row.int64(1));
        if (index < 1 || index > checked.size())
            return;
        const ReferenceColumn& c = *checked[index - 1];
        out.push_back({table.name, c.name, row.int64(0), expected_of(c.declared_type)});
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
