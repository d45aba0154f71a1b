/*
 * Checks the steps of a work item against a database: adding, listing, moving, ticking and
 * deleting. Tests place rows directly with step(), which allows gaps and shared positions, then
 * call the function under test and compare order(), which shows list order and stored positions in
 * one string. The later tests cover what must stay unchanged when a call fails, names the wrong
 * work item or meets an archived one.
 */
#include <gtest/gtest.h>

#include <map>

#include "storage/work_checklist.h"
#include "work_fixture.h"

using namespace pelvo;

namespace {

class Checklist : public test::WorkDb {
protected:
    // Inserts without going through add_checklist_item, so the title and position are taken as
    // given. The row id belongs to the latest insert on this connection and must be read before
    // another one.
    std::int64_t step(std::int64_t work_id, std::string_view title, std::int64_t position)
    {
        execute("INSERT INTO checklist_items(work_item_id,title,position) VALUES(?1,?2,?3)", work_id, title, position);
        return sqlite3_last_insert_rowid(db());
    }
    // "title@position" in list order.
    std::string order(std::int64_t work_id)
    {
        // The inner query sorts first, and group_concat then joins the rows in that order, for
        // example "A@0 B@1".
        return text_of("SELECT group_concat(title||'@'||position, ' ') FROM (SELECT title,position FROM checklist_items "
                       "WHERE work_item_id=?1 ORDER BY position,id)",
                       work_id);
    }
};

}  // namespace

TEST_F(Checklist, AddAppendsAfterTheLargestPositionOfItsWorkItem)
{
    auto w = work("w");
    auto other = work("other");
    // Position 40 belongs to another work item. The first step of "w" still gets 0, so the largest
    // position is looked up per work item.
    step(other, "elsewhere", 40);

    auto first = add_checklist_item(db(), w, "  first\u00A0");
    ASSERT_TRUE(first) << first.error().debug();
    EXPECT_EQ(order(w), "first@0");

    // Leaves a gap: the positions become 0, 1 and 5. The next step gets 6, one past the largest;
    // counting the steps would give 3 and put it before "first".
    execute("UPDATE checklist_items SET position=5 WHERE id=?1", *first);
    step(w, "a", 0);
    step(w, "b", 1);
    ASSERT_TRUE(add_checklist_item(db(), w, "next"));
    EXPECT_EQ(order(w), "a@0 b@1 first@5 next@6");

    auto items = list_checklist_items(db(), w);
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 4u);
    EXPECT_EQ((*items)[2].id, *first);
    EXPECT_FALSE((*items)[2].completed);
    // An unknown work item gives an empty list, not an error.
    EXPECT_TRUE(list_checklist_items(db(), 999).value().empty());
}

TEST_F(Checklist, AddRefusesBadTitlesAndUnknownWorkItems)
{
    auto w = work("w");
    std::string long_title(240, 'x');
    // 242 characters go in, but the limit of 240 applies after trimming, so the title fits.
    auto ok = add_checklist_item(db(), w, " " + long_title + " ");
    ASSERT_TRUE(ok);
    EXPECT_EQ(text_of("SELECT title FROM checklist_items WHERE id=?1", *ok), long_title);

    struct Case {
        const char* name;
        std::int64_t work_id;
        std::string title;
        ErrorKind kind;
        std::string message;
    };
    // An unknown work item is reported as a Conflict with the general message about names, so
    // callers cannot tell it from a duplicate by the text.
    const Case cases[] = {
        {"241 characters", w, std::string(241, 'x'), ErrorKind::Validation, "Name must be 240 characters or fewer"},
        {"blanks only", w, " \t ", ErrorKind::Validation, "Name is required"},
        {"no such work item", 999, "step", ErrorKind::Conflict, "A project or resource with this name already exists"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = add_checklist_item(db(), c.work_id, c.title);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().kind, c.kind);
        EXPECT_EQ(r.error().message(), c.message);
    }
    // Just the accepted step is there; the refused calls left no row.
    EXPECT_EQ(int_of("SELECT COUNT(*) FROM checklist_items"), 1);
}

TEST_F(Checklist, MoveSwapsWithTheNeighbourInListOrder)
{
    struct Case {
        const char* name;
        const char* moved;
        std::int64_t direction;
        const char* expected;
    };
    // Only the sign of the direction counts: -5 and 3 still mean one place, and 0 moves towards
    // the end. A step already at the edge stays put, and the call succeeds.
    const Case cases[] = {
        {"last towards the start", "C", -1, "A@0 C@1 B@2"},
        {"first towards the start", "A", -5, "A@0 B@1 C@2"},
        {"last towards the end", "C", 1, "A@0 B@1 C@2"},
        {"zero moves towards the end", "A", 0, "B@0 A@1 C@2"},
        {"middle towards the end", "B", 3, "A@0 C@1 B@2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A work item of its own per case, so earlier moves do not matter.
        auto w = work(c.name);
        std::map<std::string, std::int64_t> ids{{"A", step(w, "A", 0)}, {"B", step(w, "B", 1)}, {"C", step(w, "C", 2)}};
        auto r = move_checklist_item(db(), w, ids.at(c.moved), c.direction);
        ASSERT_TRUE(r) << r.error().debug();
        EXPECT_EQ(order(w), c.expected);
    }
}

// Swapping two equal positions would change nothing. The move goes by list order and leaves the
// steps numbered from 0: A@3 B@3 C@9 becomes B@0 A@1 C@2.
TEST_F(Checklist, MoveWithSharedPositionsStillMoves)
{
    auto w = work("w");
    auto a = step(w, "A", 3);
    auto b = step(w, "B", 3);
    step(w, "C", 9);
    ASSERT_TRUE(move_checklist_item(db(), w, b, -1));
    EXPECT_EQ(order(w), "B@0 A@1 C@2");
    ASSERT_TRUE(move_checklist_item(db(), w, a, -1));
    EXPECT_EQ(order(w), "A@0 B@1 C@2");
}

TEST_F(Checklist, MoveChangesBothPositionsOrNeither)
{
    auto w = work("w");
    step(w, "A", 0);
    auto b = step(w, "B", 1);
    // Moving B up must also change A, which the trigger refuses. ABORT undoes just the failing
    // statement, so a change to B made by an earlier one has to be rolled back by the move itself.
    run("CREATE TEMP TRIGGER refuse_second BEFORE UPDATE OF position ON checklist_items WHEN OLD.title='A' "
        "BEGIN SELECT RAISE(ABORT,'refused'); END;");
    auto r = move_checklist_item(db(), w, b, -1);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind, ErrorKind::Database);
    EXPECT_EQ(order(w), "A@0 B@1");
}

TEST_F(Checklist, StepsOfAnotherWorkItemAreNotChanged)
{
    auto mine = work("mine");
    auto theirs = work("theirs");
    step(theirs, "T0", 0);
    auto t1 = step(theirs, "T1", 1);

    // The step exists, but under another work item. A move reports this as a Database error, like
    // an unknown id, while ticking and deleting report a Conflict.
    auto moved = move_checklist_item(db(), mine, t1, -1);
    ASSERT_FALSE(moved);
    EXPECT_EQ(moved.error().kind, ErrorKind::Database);
    auto missing = move_checklist_item(db(), theirs, 999, -1);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().kind, ErrorKind::Database);

    auto ticked = set_checklist_item_done(db(), mine, t1, true);
    ASSERT_FALSE(ticked);
    EXPECT_EQ(ticked.error().kind, ErrorKind::Conflict);
    auto deleted = delete_checklist_item(db(), mine, t1);
    ASSERT_FALSE(deleted);
    EXPECT_EQ(deleted.error().kind, ErrorKind::Conflict);
    EXPECT_EQ(order(theirs), "T0@0 T1@1");
    EXPECT_EQ(int_of("SELECT completed FROM checklist_items WHERE id=?1", t1), 0);

    // The same calls work with the right work item, so the refusals above came from the mismatch.
    ASSERT_TRUE(set_checklist_item_done(db(), theirs, t1, true));
    EXPECT_EQ(int_of("SELECT completed FROM checklist_items WHERE id=?1", t1), 1);
    ASSERT_TRUE(set_checklist_item_done(db(), theirs, t1, false));
    EXPECT_EQ(int_of("SELECT completed FROM checklist_items WHERE id=?1", t1), 0);
    ASSERT_TRUE(delete_checklist_item(db(), theirs, t1));
    EXPECT_EQ(order(theirs), "T0@0");
}

TEST_F(Checklist, TheStepsOfAnArchivedItemStayAsArchived)
{
    auto w = work("w");
    auto a = step(w, "A", 0);
    auto b = step(w, "B", 1);
    // Archived after its steps are in place, since adding is refused from then on. Ticking and
    // deleting are refused as well, and a move fails with its own error kind.
    execute("UPDATE work_items SET archived_at=CURRENT_TIMESTAMP WHERE id=?1", w);

    EXPECT_EQ(add_checklist_item(db(), w, "late").error().kind, ErrorKind::Conflict);
    EXPECT_EQ(set_checklist_item_done(db(), w, a, true).error().kind, ErrorKind::Conflict);
    EXPECT_EQ(delete_checklist_item(db(), w, a).error().kind, ErrorKind::Conflict);
    EXPECT_EQ(move_checklist_item(db(), w, b, -1).error().kind, ErrorKind::Database);
    EXPECT_EQ(order(w), "A@0 B@1");
    EXPECT_EQ(int_of("SELECT SUM(completed) FROM checklist_items"), 0);
}
