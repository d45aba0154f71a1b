/*
 * Reads and writes work items in SQLite. The list and the single lookup share one column list, so
 * read_work_item decodes both by position, while the reminder query reads its own short row.
 * store_work_item validates, applies the Done rule and then updates or inserts; it opens no
 * transaction, so its caller must supply one to keep an item and its checklist together.
 * set_work_status opens its own, because its check and its update belong together. Updates touch
 * only rows that are not archived, and the changed-row count tells whether one was hit.
 */
#include "storage/work_items.h"

#include <sqlite3.h>

#include "storage/row_reader.h"
#include "storage/sqlite.h"
#include "storage/text.h"
#include "storage/work_common.h"

namespace pelvo {

namespace {

// The due date counts as a date only in canonical YYYY-MM-DD form. The
// '+0 days' modifier makes SQLite normalise the date, so an impossible day
// such as 2025-02-30 no longer equals itself (plain date() passes it through).
constexpr std::string_view kColumnsSql =
    "SELECT w.id,w.title,w.kind,w.status,w.priority,w.owner,w.start_at,w.due_at,w.notes,"
    "(SELECT COUNT(*) FROM checklist_items c WHERE c.work_item_id=w.id),"
    "(SELECT COUNT(*) FROM checklist_items c WHERE c.work_item_id=w.id AND c.completed=1),"
    "(SELECT COUNT(*) FROM work_item_projects wp WHERE wp.work_item_id=w.id),"
    "(SELECT COUNT(*) FROM work_item_servers ws WHERE ws.work_item_id=w.id),"
    "(SELECT COUNT(*) FROM work_item_assets wa WHERE wa.work_item_id=w.id),"
    "CASE WHEN trim(w.due_at)='' THEN 'none' "
    "WHEN length(w.due_at)=10 AND date(w.due_at,'+0 days')=w.due_at THEN "
    "CASE WHEN w.due_at<date('now','localtime') THEN 'overdue' "
    "WHEN w.due_at=date('now','localtime') THEN 'today' "
    "WHEN w.due_at<=date('now','localtime','+7 days') THEN 'soon' "
    "ELSE 'scheduled' END "
    "ELSE 'flexible' END ";

// The CASE ranks open items 0, done 1 and cancelled 2 ahead of position, so a done item at
// position 0 still sorts after an open one at position 9. The id settles equal positions and keeps
// the order stable between calls.
constexpr std::string_view kListFromSql =
    "FROM work_items w WHERE w.archived_at IS NULL "
    "ORDER BY CASE w.status WHEN 'done' THEN 1 WHEN 'cancelled' THEN 2 ELSE 0 END,w.position,w.id";

// One item: the editor needs it, not the whole list's counts.
constexpr std::string_view kFindFromSql = "FROM work_items w WHERE w.archived_at IS NULL AND w.id=?1";

// The indexes are column positions in kColumnsSql. A column inserted there anywhere but at the end
// shifts every later index here.
WorkItemRecord read_work_item(const db::Statement& row)
{
    WorkItemRecord r;
    r.id = row.int64(0);
    r.title = row.text(1);
    // A stored kind or status that does not parse reads as Task or Inbox, so one odd row does not
    // make the whole list fail.
    r.kind = parse_work_kind(row.text(2)).value_or(WorkKind::Task);
    r.status = parse_work_status(row.text(3)).value_or(WorkStatus::Inbox);
    r.priority = row.text(4);
    r.owner = row.text(5);
    r.start_at = row.text(6);
    r.due_at = row.text(7);
    r.notes = row.text(8);
    r.checklist_total = row.int64(9);
    r.checklist_done = row.int64(10);
    r.project_count = row.int64(11);
    r.server_count = row.int64(12);
    r.asset_count = row.int64(13);
    // If today is 2025-03-10, a due date of 2025-03-17 arrives as "soon" because the seven-day
    // bound is inclusive, 2025-03-18 as "scheduled", and free text such as "mid March" as
    // "flexible".
    r.due_state = parse_due_state(row.text(14));
    return r;
}

constexpr std::string_view kCountOpenSql =
    "SELECT COUNT(*) FROM checklist_items WHERE work_item_id=?1 AND completed=0";

// Everything the save checks, in its order, except the Done rule.
struct CleanInput {
    std::string title;
    std::string priority;
    std::string owner;
    std::string start_at;
    std::string due_at;
    std::string notes;
};

// Only title and priority can be refused here. The other texts are just trimmed; their lengths
// wait for details_fit because the Done rule is checked in between.
Result<CleanInput> clean_names(const WorkItemInput& input)
{
    auto title = work_detail::checked_name(input.title, kWorkTitleLimit);
    if (!title)
        return fail(title.error());
    auto priority = work_detail::checked_name(input.priority, kWorkPriorityLimit);
    if (!priority)
        return fail(priority.error());
    return CleanInput{std::move(*title),           std::move(*priority),        text::trim(input.owner),
                      text::trim(input.start_at), text::trim(input.due_at), text::trim(input.notes)};
}

// Measures the trimmed texts, so blanks around a value do not count. The limits are inclusive:
// notes of exactly 4000 characters fit.
bool details_fit(const CleanInput& c)
{
    return text::char_count(c.owner) <= kWorkOwnerLimit && text::char_count(c.start_at) <= kWorkDateLimit &&
           text::char_count(c.due_at) <= kWorkDateLimit && text::char_count(c.notes) <= kWorkNotesLimit;
}

// Only open steps block Done, so an item whose checklist is empty passes.
Status refuse_done_with_open_steps(sqlite3* db, std::int64_t id)
{
    auto open = count_open_checklist_items(db, id);
    if (!open)
        return fail(open.error());
    if (*open > 0)
        return fail(AppError::refused(kDoneNeedsChecklist));
    return {};
}

Status update_item(sqlite3* db, std::int64_t id, const CleanInput& c, const WorkItemInput& input)
{
    // The last condition compares old and new values as one row, so saving identical fields
    // matches nothing and updated_at stays. IS NOT also handles a stored NULL, where <> would give
    // NULL and leave the row out of the update.
    auto r = db::execute(db,
                         "UPDATE work_items SET title=?1,kind=?2,status=?3,priority=?4,owner=?5,start_at=?6,"
                         "due_at=?7,notes=?8,updated_at=CURRENT_TIMESTAMP WHERE id=?9 AND archived_at IS NULL "
                         "AND (title,kind,status,priority,owner,start_at,due_at,notes) IS NOT (?1,?2,?3,?4,?5,?6,?7,?8)",
                         c.title, work_kind_text(input.kind), work_status_text(input.status), c.priority, c.owner,
                         c.start_at, c.due_at, c.notes, id);
    if (!r)
        return r;
    if (work_detail::changed_rows(db) == 1)
        return {};
    // Saved as it was, the row and its time stay. An archived or missing
    // item is not saved; saying so keeps the caller from going on to
    // rewrite its scope.
    auto active = db::query_int64(db, "SELECT EXISTS(SELECT 1 FROM work_items WHERE id=?1 AND archived_at IS NULL)", id);
    if (!active)
        return fail(active.error());
    if (active->value_or(0) == 0)
        return fail(AppError::conflict());
    return {};
}

// The new item goes to the end: with a highest position of 7 it gets 8, and in an empty table
// COALESCE turns the missing maximum into -1, which gives 0. Archived items count towards the
// maximum too.
Result<std::int64_t> insert_item(sqlite3* db, const CleanInput& c, const WorkItemInput& input)
{
    auto r = db::execute(db,
                         "INSERT INTO work_items (title,kind,status,priority,owner,start_at,due_at,notes,position) "
                         "VALUES (?1,?2,?3,?4,?5,?6,?7,?8,(SELECT COALESCE(MAX(position),-1)+1 FROM work_items))",
                         c.title, work_kind_text(input.kind), work_status_text(input.status), c.priority, c.owner,
                         c.start_at, c.due_at, c.notes);
    if (!r)
        return fail(r.error());
    // Must be read before the checklist inserts, since each of those replaces the connection's
    // last row id with its own.
    std::int64_t id = sqlite3_last_insert_rowid(db);

    auto st = db::Statement::prepare(db, "INSERT INTO checklist_items (work_item_id,title,position) VALUES (?1,?2,?3)");
    if (!st)
        return fail(st.error());
    std::int64_t position = 0;
    for (std::string_view title : default_checklist(input.kind)) {
        // SQLite rejects new bindings on a statement that has run and not been reset, so the reset
        // comes before bind_all on each pass.
        st->reset();
        st->bind_all(id, title, position++);
        if (auto run = st->run(); !run)
            return fail(run.error());
    }
    return id;
}

}  // namespace

DueState parse_due_state(std::string_view text)
{
    if (text == "overdue")
        return DueState::Overdue;
    if (text == "today")
        return DueState::Today;
    if (text == "soon")
        return DueState::Soon;
    if (text == "scheduled")
        return DueState::Scheduled;
    if (text == "flexible")
        return DueState::Flexible;
    return DueState::None;
}

std::array<std::string_view, 3> default_checklist(WorkKind kind)
{
    switch (kind) {
    case WorkKind::Change:
        return {"Confirm the work scope", "Apply the change", "Verify the result"};
    case WorkKind::Renewal:
        return {"Confirm domains and servers", "Deploy the renewed certificate", "Verify every affected domain"};
    // Every kind other than Change and Renewal gets these general steps.
    default:
        return {"Define the done state", "Complete the work", "Record the result"};
    }
}

Result<std::vector<WorkItemRecord>> list_work_items(sqlite3* db)
{
    auto st = db::Statement::prepare(db, std::string(kColumnsSql).append(kListFromSql));
    if (!st)
        return fail(st.error());
    std::vector<WorkItemRecord> rows;
    auto walked = db::for_each_row(*st, [&](const db::Statement& row) { rows.push_back(read_work_item(row)); });
    if (!walked)
        return fail(walked.error());
    return rows;
}

// The rows are candidates, not confirmed due dates. The query tests length and text order only, so
// with a last_day of 2025-03-05 an impossible 2025-02-30 is returned as well. There is no ORDER
// BY, so callers cannot count on an order.
Result<std::vector<DueWorkItem>> list_due_work_items(sqlite3* db, std::string_view last_day)
{
    // A YYYY-MM-DD date orders as its text, so the bound leaves out only
    // what cannot be due by then.
    auto st = db::Statement::prepare(db,
                                     "SELECT id,title,owner,due_at FROM work_items WHERE archived_at IS NULL AND "
                                     "status NOT IN ('done','cancelled') AND length(due_at)=10 AND due_at<=?1");
    if (!st)
        return fail(st.error());
    st->bind_all(last_day);
    std::vector<DueWorkItem> rows;
    auto walked = db::for_each_row(*st, [&](const db::Statement& row) -> Status {
        DueWorkItem item;
        if (auto s = db::read_row(row, item.id, item.title, item.owner, item.due_at); !s)
            return fail(s.error());
        rows.push_back(std::move(item));
        return {};
    });
    if (!walked)
        return fail(walked.error());
    return rows;
}

Result<std::optional<WorkItemRecord>> find_active_work_item(sqlite3* db, std::int64_t id)
{
    auto st = db::Statement::prepare(db, std::string(kColumnsSql).append(kFindFromSql));
    if (!st)
        return fail(st.error());
    st->bind_all(id);
    std::optional<WorkItemRecord> found;
    // For an archived or unknown id this callback never runs, and the empty optional is returned
    // as a success, not an error.
    auto walked = db::for_each_row(*st, [&](const db::Statement& row) { found = read_work_item(row); });
    if (!walked)
        return fail(walked.error());
    return found;
}

// When several things are wrong, the order of the checks decides which message the user gets:
// title, priority, the Done rule, then the remaining lengths. Nothing is written until all of them
// pass.
Result<std::int64_t> work_detail::store_work_item(sqlite3* db, bool existing, std::int64_t id, const WorkItemInput& input)
{
    auto clean = clean_names(input);
    if (!clean)
        return fail(clean.error());

    if (input.status == WorkStatus::Done) {
        // A new item always starts with three uncompleted steps, so it could never satisfy the
        // Done rule.
        if (!existing)
            return fail(AppError::refused(kDoneNeedsStoredItem));
        if (auto r = refuse_done_with_open_steps(db, id); !r)
            return fail(r.error());
    }
    if (!details_fit(*clean))
        return fail(AppError::refused(kWorkDetailsTooLong));

    if (existing) {
        if (auto r = update_item(db, id, *clean, input); !r)
            return fail(r.error());
        return id;
    }
    return insert_item(db, *clean, input);
}

Status set_work_status(sqlite3* db, std::int64_t id, WorkStatus status)
{
    auto tx = db::Transaction::begin(db);
    if (!tx)
        return fail(tx.error());
    // An unknown id has no open steps and gets past this check; the changed-row test below then
    // reports the conflict.
    if (status == WorkStatus::Done)
        if (auto r = refuse_done_with_open_steps(db, id); !r)
            return r;
    auto r = db::execute(db, "UPDATE work_items SET status=?1,updated_at=CURRENT_TIMESTAMP WHERE id=?2 AND archived_at IS NULL",
                         work_status_text(status), id);
    if (!r)
        return r;
    // The update has no "values differ" condition, so setting the status an item already has still
    // counts as one changed row, succeeds and renews updated_at. Zero rows therefore means
    // archived or missing.
    if (work_detail::changed_rows(db) != 1)
        return fail(AppError::conflict());
    return tx->commit();
}

Result<std::int64_t> count_open_checklist_items(sqlite3* db, std::int64_t work_item_id)
{
    auto n = db::query_int64(db, kCountOpenSql, work_item_id);
    if (!n)
        return fail(n.error());
    return n->value_or(0);
}

// The row, its checklist and its links stay in place. A second call matches nothing, returns false
// and keeps the first archive time.
Result<bool> archive_work_item(sqlite3* db, std::int64_t id)
{
    auto r = db::execute(db,
                         "UPDATE work_items SET archived_at=CURRENT_TIMESTAMP,updated_at=CURRENT_TIMESTAMP "
                         "WHERE id=?1 AND archived_at IS NULL",
                         id);
    if (!r)
        return fail(r.error());
    return work_detail::changed_rows(db) == 1;
}

}  // namespace pelvo
