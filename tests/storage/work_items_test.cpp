/*
 * Checks the life of a work item: saving it, its checklist, status changes, archiving and listing.
 * Many items go in through save_work_with_scope with an empty scope, which creates the item and
 * three default checklist steps in one go; those steps then decide whether the item may become
 * Done. Where a test needs exact positions, raw due dates or an item without a checklist, it
 * writes the row with SQL and then calls the storage functions on it.
 */
#include <gtest/gtest.h>

#include "storage/work_checklist.h"
#include "storage/work_items.h"
#include "storage/work_save.h"
#include "work_fixture.h"
#include "support/test_texts.h"

using namespace pelvo;
using namespace pelvo::test;

namespace {

// Valid as returned, so a test changes only what it checks. The priority is set because a blank
// one is refused.
WorkItemInput input(std::string title, WorkKind kind = WorkKind::Task, WorkStatus status = WorkStatus::Inbox)
{
    WorkItemInput in;
    in.title = std::move(title);
    in.priority = "P2";
    in.kind = kind;
    in.status = status;
    return in;
}

// Adds a shortcut for saving a new item without links and a count of rows, archived ones included.
class WorkItems : public test::WorkDb {
protected:
    std::int64_t save_new(const WorkItemInput& in)
    {
        auto id = save_work_with_scope(db(), false, 0, in, {});
        EXPECT_TRUE(id) << id.error().debug();
        return id.value_or(0);
    }
    std::int64_t count_items() { return int_of("SELECT COUNT(*) FROM work_items"); }
};

}  // namespace

TEST_F(WorkItems, SaveChecksFieldsInOrderAndWritesNothingOnRefusal)
{
    struct Case {
        const char* name;
        WorkItemInput in;
        std::optional<ErrorKind> kind;  // nullopt: saved
        std::string message;
    };
    // Applies one change to a fresh valid input, so each refusal has a single cause unless the
    // case sets two on purpose to show which check runs first.
    auto with = [](auto change) {
        WorkItemInput in = input("Title");
        change(in);
        return in;
    };
    // Length is measured after trimming, so a title of 203 characters with 3 outer blanks passes,
    // and in characters, not bytes: 4000 é take 8000 bytes in UTF-8. Title and priority share the
    // same messages, so a bad priority is also reported as "Name". The title is checked before the
    // priority, and the Done rule before the lengths of the details.
    const Case cases[] = {
        {"title of 200 after trim", with([](auto& i) { i.title = "  " + repeat("t", 200) + "\u00A0"; }), {}, ""},
        {"title of 201", with([](auto& i) { i.title = repeat("t", 201); }), ErrorKind::Validation,
         "Name must be 200 characters or fewer"},
        {"title of spaces", with([](auto& i) { i.title = " \u3000 "; }), ErrorKind::Validation, "Name is required"},
        {"priority of 48", with([](auto& i) { i.priority = repeat("p", 48); }), {}, ""},
        {"priority of 49", with([](auto& i) { i.priority = repeat("p", 49); }), ErrorKind::Validation,
         "Name must be 48 characters or fewer"},
        {"empty priority", with([](auto& i) { i.priority = ""; }), ErrorKind::Validation, "Name is required"},
        {"title checked before priority", with([](auto& i) { i.title = ""; i.priority = ""; }), ErrorKind::Validation,
         "Name is required"},
        {"notes of 4000 multibyte", with([](auto& i) { i.notes = repeat("é", 4000); }), {}, ""},
        {"notes of 4001", with([](auto& i) { i.notes = repeat("n", 4001); }), ErrorKind::Refused,
         "Work details exceed the supported length"},
        {"owner of 161", with([](auto& i) { i.owner = repeat("o", 161); }), ErrorKind::Refused,
         "Work details exceed the supported length"},
        {"due of 81", with([](auto& i) { i.due_at = repeat("d", 81); }), ErrorKind::Refused,
         "Work details exceed the supported length"},
        {"start of 80", with([](auto& i) { i.start_at = repeat("s", 80); }), {}, ""},
        {"new item marked done", with([](auto& i) { i.status = WorkStatus::Done; }), ErrorKind::Refused,
         "Create the Work and complete its checklist before marking Done"},
        {"done rule before lengths", with([](auto& i) { i.status = WorkStatus::Done; i.notes = repeat("n", 4001); }),
         ErrorKind::Refused,
         "Create the Work and complete its checklist before marking Done"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Accepted cases leave their rows behind, so each case compares with a fresh count instead
        // of zero.
        auto before = count_items();
        auto r = save_work_with_scope(db(), false, 0, c.in, {});
        if (!c.kind) {
            ASSERT_TRUE(r) << r.error().debug();
            EXPECT_EQ(count_items(), before + 1);
        } else {
            ASSERT_FALSE(r);
            EXPECT_EQ(r.error().kind, *c.kind);
            EXPECT_EQ(r.error().message(), c.message);
            EXPECT_EQ(count_items(), before);
        }
    }
}

TEST_F(WorkItems, NewItemStoresTrimmedTextsWithDefaultChecklistAndNextPosition)
{
    WorkItemInput in = input("  Renew certs \t", WorkKind::Renewal);
    in.owner = " ann ";
    in.notes = "\u2003note";
    auto first = save_new(in);
    EXPECT_EQ(text_of("SELECT title||'|'||kind||'|'||status||'|'||owner||'|'||notes FROM work_items WHERE id=?1", first),
              "Renew certs|renewal|inbox|ann|note");
    EXPECT_EQ(int_of("SELECT position FROM work_items WHERE id=?1", first), 0);

    // The steps depend on the kind: the renewal here and the incident below get different titles.
    auto steps = list_checklist_items(db(), first);
    ASSERT_TRUE(steps);
    ASSERT_EQ(steps->size(), 3u);
    EXPECT_EQ((*steps)[0].title, "Confirm domains and servers");
    EXPECT_EQ((*steps)[2].title, "Verify every affected domain");
    // The inner query fixes the row order, because group_concat by itself promises none.
    EXPECT_EQ(text_of("SELECT group_concat(position) FROM (SELECT position FROM checklist_items "
                      "WHERE work_item_id=?1 ORDER BY position)",
                      first),
              "0,1,2");

    // The largest position counts even when its item is archived.
    execute("UPDATE work_items SET position=7 WHERE id=?1", first);
    ASSERT_TRUE(archive_work_item(db(), first).value_or(false));
    auto second = save_new(input("Incident", WorkKind::Incident));
    EXPECT_EQ(int_of("SELECT position FROM work_items WHERE id=?1", second), 8);
    steps = list_checklist_items(db(), second);
    ASSERT_TRUE(steps);
    EXPECT_EQ((*steps)[0].title, "Define the done state");
    EXPECT_EQ((*steps)[1].title, "Complete the work");
    EXPECT_EQ((*steps)[2].title, "Record the result");
}

// Positions start at 0, so position 2 is the third step. Earlier rows of the same save may be in
// place when the trigger aborts, and the zero counts show that none of them stays.
TEST_F(WorkItems, NewItemAndChecklistAreOneTransaction)
{
    run("CREATE TEMP TRIGGER fail_third_step BEFORE INSERT ON checklist_items WHEN NEW.position=2 "
        "BEGIN SELECT RAISE(ABORT,'refused'); END;");
    auto r = save_work_with_scope(db(), false, 0, input("Half made"), {});
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind, ErrorKind::Database);
    EXPECT_EQ(count_items(), 0);
    EXPECT_EQ(int_of("SELECT COUNT(*) FROM checklist_items"), 0);
}

// The rule holds on both ways to reach Done, a full save and set_work_status, and both give the
// same message without changing the stored status.
TEST_F(WorkItems, DoneNeedsEveryChecklistStepCompleted)
{
    auto id = save_new(input("Change", WorkKind::Change));
    auto done = input("Change", WorkKind::Change, WorkStatus::Done);

    auto saved = save_work_with_scope(db(), true, id, done, {});
    ASSERT_FALSE(saved);
    EXPECT_EQ(saved.error().message(), "Complete every checklist item before marking Work Done");
    auto set = set_work_status(db(), id, WorkStatus::Done);
    ASSERT_FALSE(set);
    EXPECT_EQ(set.error().message(), "Complete every checklist item before marking Work Done");
    EXPECT_EQ(text_of("SELECT status FROM work_items WHERE id=?1", id), "inbox");
    EXPECT_EQ(count_open_checklist_items(db(), id).value_or(-1), 3);

    // Completes steps 0 and 1 and leaves step 2 open, which is enough to refuse.
    execute("UPDATE checklist_items SET completed=1 WHERE work_item_id=?1 AND position<2", id);
    EXPECT_FALSE(set_work_status(db(), id, WorkStatus::Done));
    execute("UPDATE checklist_items SET completed=1 WHERE work_item_id=?1", id);
    EXPECT_TRUE(set_work_status(db(), id, WorkStatus::Done));
    EXPECT_TRUE(save_work_with_scope(db(), true, id, done, {}));
    EXPECT_EQ(text_of("SELECT status FROM work_items WHERE id=?1", id), "done");

    // No checklist at all: nothing is open.
    auto bare = work("bare");
    EXPECT_TRUE(set_work_status(db(), bare, WorkStatus::Done));
}

TEST_F(WorkItems, ArchivedOrMissingItemsAreRefusedNotReportedAsSaved)
{
    auto id = save_new(input("Keep"));
    ASSERT_TRUE(archive_work_item(db(), id).value_or(false));
    // A second archive succeeds with the value false. value_or(true) turns an error into a test
    // failure, so an error cannot pass for that false.
    EXPECT_FALSE(archive_work_item(db(), id).value_or(true));

    // An archived id and one that was never created get the same Conflict.
    for (std::int64_t target : {id, id + 100}) {
        SCOPED_TRACE(target);
        auto s = set_work_status(db(), target, WorkStatus::Planned);
        ASSERT_FALSE(s);
        EXPECT_EQ(s.error().kind, ErrorKind::Conflict);
        auto r = save_work_with_scope(db(), true, target, input("Changed"), {});
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().kind, ErrorKind::Conflict);
    }
    EXPECT_EQ(text_of("SELECT title||'|'||status FROM work_items WHERE id=?1", id), "Keep|inbox");

    // An active item is updated in place: position and checklist stay.
    auto live = save_new(input("Live"));
    // The kind goes from task to change, yet the three steps from the first save are kept rather
    // than rebuilt.
    auto updated = save_work_with_scope(db(), true, live, input("Live 2", WorkKind::Change, WorkStatus::Blocked), {});
    ASSERT_TRUE(updated);
    EXPECT_EQ(*updated, live);
    EXPECT_EQ(text_of("SELECT title||'|'||kind||'|'||status FROM work_items WHERE id=?1", live), "Live 2|change|blocked");
    EXPECT_EQ(int_of("SELECT COUNT(*) FROM checklist_items WHERE work_item_id=?1", live), 3);
}

// Dates are built by SQLite relative to the local today, so the cases hold on whatever day they
// run. Soon is expected at 1 and at 7 days ahead, Scheduled from day 8. Text that is not a full
// calendar date, such as 30 February or an unpadded 2025-2-3, is Flexible, and blanks count as
// None.
TEST_F(WorkItems, DueStateFollowsTheLocalDate)
{
    auto day = [&](const char* shift) { return text_of("SELECT date('now','localtime',?1)", shift); };
    struct Case {
        std::string due;
        DueState state;
    };
    const Case cases[] = {
        {day("+0 days"), DueState::Today},     {day("-1 days"), DueState::Overdue},
        {day("+1 days"), DueState::Soon},      {day("+7 days"), DueState::Soon},
        {day("+8 days"), DueState::Scheduled}, {"2025-02-30", DueState::Flexible},
        {"2025-2-3", DueState::Flexible},      {"next week", DueState::Flexible},
        {"", DueState::None},                  {"   ", DueState::None},
    };
    std::int64_t position = 0;
    // Rising positions keep the list in case order, so rows and cases can be matched by index.
    for (const auto& c : cases)
        execute("INSERT INTO work_items(title,kind,due_at,position) VALUES('item','task',?1,?2)", c.due, position++);
    auto rows = list_work_items(db());
    ASSERT_TRUE(rows) << rows.error().debug();
    ASSERT_EQ(rows->size(), std::size(cases));
    for (std::size_t i = 0; i < rows->size(); ++i) {
        SCOPED_TRACE(cases[i].due);
        EXPECT_EQ((*rows)[i].due_at, cases[i].due);
        EXPECT_EQ((*rows)[i].due_state, cases[i].state);
    }
}

TEST_F(WorkItems, ListPutsOpenWorkFirstThenDoneThenCancelledWithCounts)
{
    // Positions are chosen against the expected order: done has 0 and cancelled 1, yet both follow
    // planned at 3 and inbox at 4. Among the open items the lower position comes first.
    auto planned = work("planned", "planned", 3);
    auto done = work("done", "done", 0);
    auto cancelled = work("cancelled", "cancelled", 1);
    auto inbox = work("inbox", "inbox", 4);
    auto archived = work("archived", "inbox", 2);
    execute("UPDATE work_items SET archived_at=CURRENT_TIMESTAMP WHERE id=?1", archived);

    // Three steps next to one link of each sort show whether the counts are independent: a plain
    // join would repeat the single project three times.
    execute("INSERT INTO checklist_items(work_item_id,title,completed) VALUES(?1,'a',1),(?1,'b',0),(?1,'c',1)", inbox);
    auto p = project("P");
    auto a = asset(p, "domain", "example.test");
    auto s = server("web", "10.0.0.1");
    execute("INSERT INTO work_item_projects(work_item_id,project_id) VALUES(?1,?2)", inbox, p);
    execute("INSERT INTO work_item_servers(work_item_id,server_id) VALUES(?1,?2)", inbox, s);
    link_asset(inbox, a);

    auto rows = list_work_items(db());
    ASSERT_TRUE(rows) << rows.error().debug();
    std::vector<std::int64_t> ids;
    for (const auto& r : *rows)
        ids.push_back(r.id);
    EXPECT_EQ(ids, (std::vector<std::int64_t>{planned, inbox, done, cancelled}));

    const auto& row = (*rows)[1];
    EXPECT_EQ(row.status, WorkStatus::Inbox);
    EXPECT_EQ(row.kind, WorkKind::Task);
    EXPECT_EQ(row.checklist_total, 3);
    EXPECT_EQ(row.checklist_done, 2);
    EXPECT_EQ(row.project_count, 1);
    EXPECT_EQ(row.server_count, 1);
    EXPECT_EQ(row.asset_count, 1);
    EXPECT_EQ((*rows)[2].status, WorkStatus::Done);
    EXPECT_EQ((*rows)[3].status, WorkStatus::Cancelled);
}
