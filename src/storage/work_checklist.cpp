/*
 * Keeps a work item's steps as rows ordered by position, then id, and changes them only while the
 * work item is not archived. Adding, ticking and deleting are single statements that carry the
 * archive test in their SQL, then read the connection's change count to turn zero affected rows
 * into a conflict. Moving needs several statements, so it runs in one transaction: repeated
 * positions are renumbered first, then the step and its neighbour exchange positions.
 */
#include "storage/work_checklist.h"

#include <sqlite3.h>

#include <optional>

#include "storage/row_reader.h"
#include "storage/sqlite.h"
#include "storage/work_common.h"

namespace pelvo {

namespace {


struct Step {
    std::int64_t id = 0;
    std::int64_t position = 0;
};

// An empty optional means the query found no row, which callers must tell apart from a failed
// query. The SELECT has to give id first and position second.
Result<std::optional<Step>> read_step(db::Statement& st)
{
    auto row = st.step();
    if (!row)
        return fail(row.error());
    if (!*row)
        return std::optional<Step>{};
    return std::optional<Step>{Step{st.int64(0), st.int64(1)}};
}

// Positions shared by two steps would make a swap a no-op; such files only
// come from editing elsewhere. Number the steps 0..n-1 in their list order.
Status renumber_if_positions_repeat(sqlite3* db, std::int64_t work_item_id)
{
    auto repeats = db::query_int64(db,
                                   "SELECT COUNT(*) FROM (SELECT position FROM checklist_items WHERE work_item_id=?1 "
                                   "GROUP BY position HAVING COUNT(*)>1)",
                                   work_item_id);
    if (!repeats)
        return fail(repeats.error());
    if (repeats->value_or(0) == 0)
        return {};

    // The whole list is in memory before the first update, so changing positions cannot disturb
    // the walk. Ids 4, 7 and 9 at positions 2, 2 and 5 end up at 0, 1 and 2.
    auto list = list_checklist_items(db, work_item_id);
    if (!list)
        return fail(list.error());
    auto st = db::Statement::prepare(db, "UPDATE checklist_items SET position=?1,updated_at=CURRENT_TIMESTAMP WHERE id=?2");
    if (!st)
        return fail(st.error());
    std::int64_t position = 0;
    for (const auto& item : *list) {
        // A statement that has run must be reset before SQLite accepts new bindings.
        st->reset();
        st->bind_all(position++, item.id);
        if (auto r = st->run(); !r)
            return r;
    }
    return {};
}

// Reads the count of the connection's latest INSERT, UPDATE or DELETE, so no other write may come
// between the checked statement and this call.
Status require_one_change(sqlite3* db)
{
    if (work_detail::changed_rows(db) != 1)
        return fail(AppError::conflict());
    return {};
}

}  // namespace

Result<std::vector<ChecklistItem>> list_checklist_items(sqlite3* db, std::int64_t work_item_id)
{
    auto st = db::Statement::prepare(db, "SELECT id,title,completed FROM checklist_items "
                                         "WHERE work_item_id=?1 ORDER BY position,id");
    if (!st)
        return fail(st.error());
    st->bind_all(work_item_id);
    std::vector<ChecklistItem> items;
    auto walked = db::for_each_row(*st, [&](const db::Statement& row) {
        items.push_back({row.int64(0), row.text(1), row.int64(2) != 0});
    });
    if (!walked)
        return fail(walked.error());
    return items;
}

Result<std::int64_t> add_checklist_item(sqlite3* db, std::int64_t work_item_id, std::string_view title)
{
    auto clean = work_detail::checked_name(title, kChecklistTitleLimit);
    if (!clean)
        return fail(clean.error());
    // COALESCE puts the first step at 0; with positions 0 and 4 the next is 5. For a missing or
    // archived work item the SELECT yields no row, so nothing is inserted and SQLite reports no
    // error.
    auto r = db::execute(db,
                         "INSERT INTO checklist_items(work_item_id,title,position) SELECT ?1,?2,"
                         "(SELECT COALESCE(MAX(position),-1)+1 FROM checklist_items WHERE work_item_id=?1) "
                         "WHERE EXISTS(SELECT 1 FROM work_items WHERE id=?1 AND archived_at IS NULL)",
                         work_item_id, *clean);
    if (!r)
        return fail(r.error());
    // Must come before the rowid is read: after inserting nothing, SQLite would still report the
    // id of an earlier insert.
    if (auto one = require_one_change(db); !one)
        return fail(one.error());
    return sqlite3_last_insert_rowid(db);
}

Status move_checklist_item(sqlite3* db, std::int64_t work_item_id, std::int64_t step_id, std::int64_t direction)
{
    auto tx = db::Transaction::begin(db);
    if (!tx)
        return fail(tx.error());

    // Runs before the step's position is read, because it may change that position.
    if (auto r = renumber_if_positions_repeat(db, work_item_id); !r)
        return r;

    auto self_st = db::Statement::prepare(
        db, "SELECT id,position FROM checklist_items WHERE id=?1 AND work_item_id=?2 "
            "AND EXISTS(SELECT 1 FROM work_items WHERE id=?2 AND archived_at IS NULL)");
    if (!self_st)
        return fail(self_st.error());
    self_st->bind_all(step_id, work_item_id);
    auto self = read_step(*self_st);
    if (!self)
        return fail(self.error());
    if (!*self)
        return fail(work_detail::no_row("checklist step"));

    const bool towards_start = direction < 0;
    auto next_st = db::Statement::prepare(
        db, towards_start ? "SELECT id,position FROM checklist_items "
                            "WHERE work_item_id=?1 AND (position < ?2 OR (position=?2 AND id < ?3)) "
                            "ORDER BY position DESC,id DESC LIMIT 1"
                          : "SELECT id,position FROM checklist_items "
                            "WHERE work_item_id=?1 AND (position > ?2 OR (position=?2 AND id > ?3)) "
                            "ORDER BY position,id LIMIT 1");
    if (!next_st)
        return fail(next_st.error());
    next_st->bind_all(work_item_id, (*self)->position, step_id);
    auto neighbour = read_step(*next_st);
    if (!neighbour)
        return fail(neighbour.error());

    // The swap keeps gaps: moving the step at 3 towards the start past one at 1 leaves them at 1
    // and 3. Without a neighbour the step is already at that end, and the commit still keeps any
    // renumbering.
    if (*neighbour) {
        auto up = db::Statement::prepare(db, "UPDATE checklist_items SET position=?1,updated_at=CURRENT_TIMESTAMP WHERE id=?2");
        if (!up)
            return fail(up.error());
        up->bind_all((*neighbour)->position, step_id);
        if (auto r = up->run(); !r)
            return r;
        up->reset();
        up->bind_all((*self)->position, (*neighbour)->id);
        if (auto r = up->run(); !r)
            return r;
    }
    return tx->commit();
}

Status set_checklist_item_done(sqlite3* db, std::int64_t work_item_id, std::int64_t step_id, bool done)
{
    // SQLite counts a matched row as changed even when its value stays the same, so ticking a
    // ticked step succeeds.
    auto r = db::execute(db,
                         "UPDATE checklist_items SET completed=?1,updated_at=CURRENT_TIMESTAMP "
                         "WHERE id=?2 AND work_item_id=?3 "
                         "AND EXISTS(SELECT 1 FROM work_items WHERE id=?3 AND archived_at IS NULL)",
                         done, step_id, work_item_id);
    if (!r)
        return r;
    return require_one_change(db);
}

Status delete_checklist_item(sqlite3* db, std::int64_t work_item_id, std::int64_t step_id)
{
    // Both ids must match, so a step of another work item is left alone and ends in a conflict.
    auto r = db::execute(db,
                         "DELETE FROM checklist_items WHERE id=?1 AND work_item_id=?2 "
                         "AND EXISTS(SELECT 1 FROM work_items WHERE id=?2 AND archived_at IS NULL)",
                         step_id, work_item_id);
    if (!r)
        return r;
    return require_one_change(db);
}

}  // namespace pelvo
