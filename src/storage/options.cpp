/*
 * Reads, extends and shortens two ordered lists of labels, priority_options and media_options, on
 * the caller's connection. Adding passes the label through checked_name first, then a shared
 * helper binds and runs the INSERT; removal goes through a second helper that reports the row
 * count. The position column carries the order: an add takes the next number and the listings sort
 * by it, with id breaking ties. No function here begins a transaction, so calls that must succeed
 * together need one around them.
 */
#include "storage/options.h"

#include <sqlite3.h>

#include "storage/row_reader.h"
#include "storage/sqlite.h"
#include "storage/text.h"
#include "storage/validation.h"

namespace pelvo {

namespace {

// Constraint failures are in practice the label existing in another case.
Status insert_option(sqlite3* db, std::string_view sql, std::string_view label, std::string_view color, bool with_color)
{
    auto st = db::Statement::prepare(db, sql);
    if (!st)
        return fail(st.error());
    st->bind(1, label);
    // The media INSERT has no ?2, so a color is bound only for priorities.
    if (with_color)
        st->bind(2, color);
    if (auto r = st->run(); !r) {
        // The low byte of an extended SQLite code is its primary code: SQLITE_CONSTRAINT_UNIQUE is
        // 2067, and 2067 & 0xff gives 19, SQLITE_CONSTRAINT. Other errors pass through unchanged.
        if ((r.error().sqlite_code & 0xff) == SQLITE_CONSTRAINT)
            return fail(AppError::conflict());
        return r;
    }
    return {};
}

Result<std::int64_t> remove_option(sqlite3* db, std::string_view sql, std::string_view label)
{
    if (auto r = db::execute(db, sql, label); !r)
        return fail(r.error());
    // The count belongs to the connection's latest completed write, so it is read before another
    // statement can run.
    return static_cast<std::int64_t>(sqlite3_changes64(db));
}

}  // namespace

Result<std::vector<PriorityOption>> list_priority_options(sqlite3* db)
{
    auto st = db::Statement::prepare(db, "SELECT label, color FROM priority_options ORDER BY position, id");
    if (!st)
        return fail(st.error());
    return db::collect<PriorityOption>(*st, [](const db::Statement& row) -> Result<PriorityOption> {
        PriorityOption p;
        if (auto r = db::read_row(row, p.label, p.color); !r)
            return fail(r.error());
        return p;
    });
}

Result<std::vector<std::string>> list_media_options(sqlite3* db)
{
    auto st = db::Statement::prepare(db, "SELECT label FROM media_options ORDER BY position, id");
    if (!st)
        return fail(st.error());
    return db::collect<std::string>(*st, [](const db::Statement& row) { return db::get_text(row, 0); });
}

Status add_priority_option(sqlite3* db, std::string_view label, std::string_view color)
{
    auto name = checked_name(label, kMaxOptionLabelChars);
    if (!name)
        return fail(AppError::invalid(name.error()));
    // MAX over an empty table is NULL, which COALESCE turns into -1, so the first row gets
    // position 0; after positions 0 and 4 the next is 5.
    return insert_option(db,
                         "INSERT INTO priority_options (label, color, position)\n"
                         "                 VALUES (?1, ?2, (SELECT COALESCE(MAX(position), -1) + 1 FROM priority_options))",
                         *name, text::trim(color), true);
}

Status add_media_option(sqlite3* db, std::string_view label)
{
    auto name = checked_name(label, kMaxOptionLabelChars);
    if (!name)
        return fail(AppError::invalid(name.error()));
    return insert_option(db,
                         "INSERT INTO media_options (label, position)\n"
                         "                 VALUES (?1, (SELECT COALESCE(MAX(position), -1) + 1 FROM media_options))",
                         *name, {}, false);
}

Result<std::int64_t> remove_priority_option(sqlite3* db, std::string_view label)
{
    // Counting inside the DELETE keeps check and removal in one statement. A result of 0 means
    // either an unknown label or the last remaining row.
    return remove_option(db,
                       "DELETE FROM priority_options WHERE label = ?1\n"
                       "                 AND (SELECT COUNT(*) FROM priority_options) > 1",
                       label);
}

Result<std::int64_t> remove_media_option(sqlite3* db, std::string_view label)
{
    return remove_option(db,
                       "DELETE FROM media_options WHERE label = ?1\n"
                       "                 AND (SELECT COUNT(*) FROM media_options) > 1",
                       label);
}

}  // namespace pelvo
