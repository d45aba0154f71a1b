/*
 * Reads and saves business rows in SQLite. A save checks the trimmed texts first, then opens a
 * transaction in which it writes the row, copies the name into the inventory rows that carry it
 * and stores the context. A failing step returns at once, so the commit is reached only when the
 * steps before it worked.
 */
#include "topology/topology_store.h"

#include "storage/asset_context.h"
#include "storage/row_reader.h"
#include "storage/sqlite.h"
#include "storage/text.h"

namespace pelvo {

Result<std::vector<BusinessRecord>> list_business_rows(sqlite3* db, bool hidden)
{
    // A business counts as hidden when archived_at is set; the comparison yields 0 or 1 and is
    // matched against the bound flag. The limit is written out here apart from kMaxBusinessRows,
    // so the two have to change together.
    auto st = db::Statement::prepare(db, "SELECT id,name,tags,notes FROM businesses WHERE (archived_at IS NOT NULL)=?1 "
                                         "ORDER BY lower(name),id LIMIT 1000");
    if (!st)
        return fail(st.error());
    st->bind_all(hidden);
    return db::collect<BusinessRecord>(*st, map_business_record);
}

Result<BusinessRecord> load_business_fields(sqlite3* db, std::int64_t id)
{
    auto st = db::query_row(db, "SELECT name,tags,notes FROM businesses WHERE id=?1", db::no_row(), id);
    if (!st)
        return fail(st.error());
    BusinessRecord b;
    b.id = id;
    if (auto s = db::read_row(*st, b.name, b.tags, b.notes); !s)
        return fail(s.error());
    return b;
}

Result<std::int64_t> save_business(sqlite3* db, std::int64_t id, std::string_view name, std::string_view tags,
                                   std::string_view notes, const std::optional<ResponsibilityInfo>& context)
{
    const std::string n = text::trim(name);
    const std::string t = text::trim(tags);
    const std::string o = text::trim(notes);
    // Counted after trimming, so a name made of blanks has 0 characters and is refused.
    const std::size_t name_chars = text::char_count(n);
    if (name_chars < 1 || name_chars > kMaxBusinessNameChars)
        return fail(AppError::refused(kBusinessNameText));
    if (text::char_count(t) > kMaxBusinessTextChars || text::char_count(o) > kMaxBusinessTextChars)
        return fail(AppError::refused(kBusinessTextLimitText));

    auto tx = db::Transaction::begin(db);
    if (!tx)
        return fail(tx.error());
    if (id == 0) {
        if (auto r = db::execute(db, "INSERT INTO businesses(name,tags,notes) VALUES(?1,?2,?3)", n, t, o); !r)
            return fail(db::conflict_if_unique(r.error()));
        // Read before another insert on this connection can replace it; the steps below need the
        // new id.
        id = sqlite3_last_insert_rowid(db);
    } else {
        if (auto r = db::execute(db,
                                 "UPDATE businesses SET name=?1,tags=?2,notes=?3,updated_at=CURRENT_TIMESTAMP "
                                 "WHERE id=?4 AND archived_at IS NULL",
                                 n, t, o, id);
            !r)
            return fail(db::conflict_if_unique(r.error()));
        // An UPDATE that matches no row is no SQL error, so a missing or hidden id shows only in
        // this count.
        if (sqlite3_changes(db) != 1)
            return fail(AppError::refused(kBusinessGoneText));
    }
    // The inventory keeps a copy of the name in its JSON; without this step a rename would leave
    // the old one there. Matching no row is fine.
    if (auto r = db::execute(db, "UPDATE operational_inventory SET data=json_set(data,'$.business',?1) WHERE business_id=?2",
                             n, id);
        !r)
        return fail(r.error());
    if (auto r = save_asset_context(db, "business", id, context); !r)
        return fail(r.error());
    if (auto r = tx->commit(); !r)
        return fail(r.error());
    return id;
}

}  // namespace pelvo
