/*
 * Reads and writes the sites table through prepared statements. A row is active while archived_at
 * is NULL and hidden once it holds a time; nothing here deletes one. Update, hide and restore name
 * the state they expect in the WHERE clause and then look at sqlite3_changes, so check and change
 * happen in one statement. Where zero changed rows can still be a success, a second query tells
 * that case from a missing site. A cell edit reads the whole row, replaces one value and passes
 * through the same save as any other update.
 */
#include "storage/sites.h"

#include "storage/row_reader.h"
#include "storage/sqlite.h"
#include "storage/tags.h"

namespace pelvo {

Result<std::vector<SiteRecord>> list_sites(sqlite3* db, bool hidden)
{
    // The id breaks ties between equal positions, so repeated reads give the same order.
    auto st = db::Statement::prepare(db, hidden ? "SELECT id,name,url,environment,status,purpose,tags FROM sites\n"
                                                  "             WHERE archived_at IS NOT NULL ORDER BY position,id"
                                                : "SELECT id,name,url,environment,status,purpose,tags FROM sites\n"
                                                  "             WHERE archived_at IS NULL ORDER BY position,id");
    if (!st)
        return fail(st.error());
    return db::collect<SiteRecord>(*st, [](const db::Statement& row) -> Result<SiteRecord> {
        SiteRecord s;
        std::string tags;
        // Values are filled in the order of the SELECT list; a column added or moved there has to
        // move here as well.
        if (auto r = db::read_row(row, s.id, s.name, s.url, s.environment, s.status, s.purpose, tags); !r)
            return fail(r.error());
        s.tags = split_stored_tags(tags);
        return s;
    });
}

Result<bool> any_active_site(sqlite3* db)
{
    // EXISTS gives one row holding 0 or 1 even for an empty table, and can stop at the first
    // match.
    auto found = db::query_int64(db, "SELECT EXISTS(SELECT 1 FROM sites WHERE archived_at IS NULL)");
    if (!found)
        return fail(found.error());
    return found->value_or(0) != 0;
}

Result<std::int64_t> save_site(sqlite3* db, bool update, std::int64_t id, const SiteInput& input)
{
    auto valid = validate_site_input(input);
    if (!valid)
        return fail(validation_failure(valid.error()));
    // From here on the validator's result is written, not the caller's argument.
    const SiteInput& s = *valid;
    std::string tags = join_tags(s.tags);
    if (update) {
        // IS NOT compares the six values as a row and treats two NULLs as equal, where <> would
        // yield NULL and skip the row. A save with identical values therefore matches nothing and
        // leaves updated_at alone.
        auto r = db::execute(db,
                             "UPDATE sites SET name=?1,url=?2,environment=?3,status=?4,purpose=?5,tags=?6,"
                             "updated_at=CURRENT_TIMESTAMP\n"
                             "                 WHERE id=?7 AND archived_at IS NULL AND (name,url,environment,status,"
                             "purpose,tags) IS NOT (?1,?2,?3,?4,?5,?6)",
                             s.name, s.url, s.environment, s.status, s.purpose, tags, id);
        if (!r)
            return fail(r.error());
        // The count belongs to the latest write on this connection, so it must be read before
        // another one runs.
        if (sqlite3_changes(db) == 1)
            return id;
        // Saved as it was, the row and its time stay; a hidden or vanished
        // site changed nothing, and saying "saved" would be wrong.
        auto active = db::query_int64(db, "SELECT EXISTS(SELECT 1 FROM sites WHERE id=?1 AND archived_at IS NULL)", id);
        if (!active)
            return fail(active.error());
        if (active->value_or(0) == 0)
            return fail(AppError::refused(kSiteGoneText));
        return id;
    }
    // A new site goes to the end. The maximum covers hidden sites too: with positions 0 to 4 it
    // gets 5, and in an empty table -1 + 1 gives 0.
    auto r = db::execute(db,
                         "INSERT INTO sites(name,url,environment,status,purpose,tags,position)\n"
                         "                 VALUES(?1,?2,?3,?4,?5,?6,(SELECT COALESCE(MAX(position),-1)+1 FROM sites))",
                         s.name, s.url, s.environment, s.status, s.purpose, tags);
    if (!r)
        return fail(r.error());
    return sqlite3_last_insert_rowid(db);
}

Status hide_site(sqlite3* db, std::int64_t id)
{
    // The position is left untouched, so a restored site returns to its old place in the order.
    auto r = db::execute(db,
                         "UPDATE sites SET archived_at=CURRENT_TIMESTAMP,updated_at=CURRENT_TIMESTAMP\n"
                         "             WHERE id=?1 AND archived_at IS NULL",
                         id);
    if (!r)
        return fail(r.error());
    if (sqlite3_changes(db) != 1)
        return fail(AppError::refused(kSiteGoneText));
    return {};
}

Status restore_site(sqlite3* db, std::int64_t id)
{
    // The archived_at condition keeps the updated_at of an already active site from moving.
    auto r = db::execute(db,
                         "UPDATE sites SET archived_at=NULL,updated_at=CURRENT_TIMESTAMP\n"
                         "             WHERE id=?1 AND archived_at IS NOT NULL",
                         id);
    if (!r)
        return fail(r.error());
    if (sqlite3_changes(db) == 1)
        return {};
    // Active already counts as done; a site that is gone must not.
    auto found = db::query_int64(db, "SELECT COUNT(*) FROM sites WHERE id=?1", id);
    if (!found)
        return fail(found.error());
    if (found->value_or(0) == 0)
        return fail(AppError::refused("Site no longer exists"));
    return {};
}

Status update_site_cell(sqlite3* db, std::int64_t site_id, unsigned column, std::string_view value)
{
    // Hidden rows are read as well; save_site then refuses them. An id without a row already ends
    // here with the no_row error.
    auto st = db::query_row(db, "SELECT name,url,environment,status,purpose,tags FROM sites WHERE id=?1", db::no_row(),
                            site_id);
    if (!st)
        return fail(st.error());
    std::string fields[6];
    if (auto r = db::read_row(*st, fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]); !r)
        return fail(r.error());
    SiteInput input{.name = fields[0],
                    .url = fields[1],
                    .environment = fields[2],
                    .status = fields[3],
                    .purpose = fields[4],
                    .tags = split_at_ascii_commas(fields[5])};
    switch (column) {
    case 0: input.name = value; break;
    case 1: input.url = value; break;
    case 2: input.environment = value; break;
    case 3: input.status = value; break;
    case 4: input.purpose = value; break;
    case 5: input.tags = split_at_ascii_commas(value); break;
    default: return fail(AppError::refused("Unknown site column"));
    }
    // All six values are validated and written, not just the edited one.
    auto saved = save_site(db, true, site_id, input);
    if (!saved)
        return fail(saved.error());
    return {};
}

}  // namespace pelvo
