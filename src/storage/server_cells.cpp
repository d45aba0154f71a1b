/*
 * Writes one edited table cell back to the database. The value is checked for length and trimmed,
 * then takes one of two paths: columns from 7 up are upserted as a single custom value, while
 * lower ones are merged into the stored server, which is saved whole.
 */
#include "storage/server_cells.h"

#include "storage/custom_columns.h"
#include "storage/row_reader.h"
#include "storage/servers.h"
#include "storage/sqlite.h"
#include "storage/tags.h"
#include "storage/text.h"

namespace pelvo {

namespace {

Status update_custom_cell(sqlite3* db, std::int64_t server_id, unsigned column, const std::string& value)
{
    // Column 9 gives offset 2, the third visible column by position, then id. Hiding or reordering
    // columns shifts this mapping, so the caller must number them the same way. The caller passes
    // only 7 or more, so the offset is never negative.
    auto st = db::query_row(db,
                            "SELECT id,value_type FROM server_custom_columns WHERE hidden_at IS NULL\n"
                            "                     ORDER BY position,id LIMIT 1 OFFSET ?1",
                            db::no_row(), static_cast<std::int64_t>(column) - 7);
    if (!st)
        return fail(st.error());
    std::int64_t column_id = 0;
    std::string value_type;
    if (auto r = db::read_row(*st, column_id, value_type); !r)
        return r;
    // Checked before the insert, so a value that does not fit the column's type leaves the stored
    // one untouched.
    if (auto r = validate_custom_value(value_type, value); !r)
        return r;
    return db::execute(db,
                       "INSERT INTO server_custom_values(server_id,column_id,value) VALUES(?1,?2,?3)\n"
                       "                     ON CONFLICT(server_id,column_id) DO UPDATE SET value=excluded.value",
                       server_id, column_id, value);
}

}  // namespace

Status update_server_cell(sqlite3* db, std::int64_t server_id, unsigned column, std::string_view raw)
{
    // Counted before trimming, so surrounding spaces count towards the limit, for standard cells
    // too.
    if (text::char_count(raw) > kMaxCustomValueChars)
        return fail(AppError::refused("Cell values must be 2,048 characters or fewer"));
    std::string value = text::trim(raw);
    if (column >= 7)
        return update_custom_cell(db, server_id, column, value);

    // save_server takes a complete server, so the fields not being edited must be loaded first or
    // they would be saved blank.
    ServerInput input;
    std::string tags;
    {
        auto st = db::query_row(
            db, "SELECT name,ip_address,ports,environment,status,purpose,tags FROM server_records WHERE id=?1",
            db::no_row(), server_id);
        if (!st)
            return fail(st.error());
        if (auto r = db::read_row(*st, input.name, input.ip_address, input.ports, input.environment, input.status,
                                  input.purpose, tags);
            !r)
            return r;
    }

    // Columns from 7 up have already returned, so these cases cover every value that gets here.
    switch (column) {
    case 0: input.name = value; break;
    case 1: input.ip_address = value; break;
    case 2: input.ports = value; break;
    case 3: input.environment = value; break;
    case 4: input.status = value; break;
    case 5: input.purpose = value; break;
    case 6: tags = value; break;
    }
    // Runs for every standard column, because stored tags are also one comma-separated text.
    // Editing column 6 replaces the whole set.
    input.tags = split_at_ascii_commas(tags);
    auto saved = save_server(db, true, server_id, input, std::nullopt);
    if (!saved)
        return fail(saved.error());
    return {};
}

}  // namespace pelvo
