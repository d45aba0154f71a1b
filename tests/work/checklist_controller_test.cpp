/*
 * Drives the checklist controller on the fixture's database and checks the status text, the steps
 * shown and, in places, the rows stored. Steps belong to the item chosen by selectWork, so a test
 * selects an item first and then adds, ticks, moves or deletes steps. Raw SQL plays changes made
 * elsewhere, or makes a read fail: a temp table with a real table's name hides it, because SQLite
 * looks up a name without a schema in temp first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "work/work_fixture.h"

using namespace pelvo;
using test::status_text;
using test::WorkHandlers;

namespace {

// As the dialog does: the step typed, then Add.
void add_item(ChecklistController& checklist, qint64 workId, const QString& title)
{
    // addChecklistItem takes only the item's id, so the title has to be in newChecklistItem before
    // the call. A stored step empties that property; a refused one leaves it as typed.
    checklist.setProperty("newChecklistItem", title);
    checklist.addChecklistItem(workId);
}

// "title" or "title✓" of each step in list order, joined by spaces.
std::string steps_of(const RowListModel<ChecklistRow>& model)
{
    // One string checks order and ticks together: with only the second step done, the result is
    // "Back up Switch+ Verify".
    std::string out;
    for (const ChecklistRow& r : model.rows())
        out += (out.empty() ? "" : " ") + r.title.toStdString() + (r.done ? "+" : "");
    return out;
}

}  // namespace

TEST_F(WorkHandlers, ChecklistStepsAreAddedTickedMovedAndDeletedInTheSelectedItem)
{
    // Too large for 32 bits: an id cut down on its way from the list to the checklist would become
    // 705032704 and match no item.
    const std::int64_t big = 5'000'000'000LL;
    insert("INSERT INTO work_items(id,title,kind,status,position) VALUES(?1,'Big','task','in_progress',0)", big);
    ASSERT_TRUE(work().refreshList());

    // Nothing selected: "Add" with id 0 does nothing and says nothing.
    w().status()->setStatusMessage("before");
    add_item(checklist(), 0, "step");
    EXPECT_EQ(status_text(w()), "before");
    checklist().openChecklist();
    EXPECT_FALSE(checklist().checklistDialogOpen());

    work().selectWork(big);
    checklist().openChecklist();
    EXPECT_TRUE(checklist().checklistDialogOpen());
    checklist().setProperty("newChecklistItem", QStringLiteral("  Back up  "));
    add_item(checklist(), big, QStringLiteral("  Back up  "));
    EXPECT_EQ(status_text(w()), "Checklist item added");
    EXPECT_EQ(checklist().property("newChecklistItem").toString(), "");
    for (const char* t : {"Switch", "Verify"})
        add_item(checklist(), big, QString::fromUtf8(t));
    EXPECT_EQ(steps_of(checklist().checklistRows()), "Back up Switch Verify");
    // The item's row in the work list counts the same steps and follows each change without a
    // refresh by the test.
    EXPECT_EQ(work().workRows().at(0).checklist, "0/3 checked");

    // Refusals keep the typed text; 240 characters are fine, 241 are not.
    struct Refused {
        const char* name;
        QString title;
        const char* message;
    };
    // The character 0xe9 takes two bytes in UTF-8, so 240 of them are 480 bytes. The limit has to
    // count characters, or the title of 240 that is added after this loop would be refused too.
    const Refused refused[] = {
        {"blank", QStringLiteral(" \t "), "Name is required"},
        {"241 characters", QString(241, QChar(0xe9)), "Name must be 240 characters or fewer"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.name);
        checklist().setProperty("newChecklistItem", c.title);
        add_item(checklist(), big, c.title);
        EXPECT_EQ(status_text(w()), c.message);
        EXPECT_TRUE(w().status()->statusIsError());
        EXPECT_EQ(checklist().property("newChecklistItem").toString(), c.title);
    }
    add_item(checklist(), big, QString(240, QChar(0xe9)));
    EXPECT_EQ(status_text(w()), "Checklist item added");
    // The long step stands at index 3, behind the first three. It goes again so that the orders
    // checked below hold three short titles.
    checklist().deleteChecklistItem(checklist().checklistRows().at(3).id);
    EXPECT_EQ(status_text(w()), "Checklist item deleted");

    // Looks the id up at each call, because a move changes which step stands at an index: id_of(2)
    // is Verify before the first move and Switch after it.
    const auto id_of = [&](int i) { return checklist().checklistRows().at(i).id; };
    // Ticks and moves that succeed say nothing, so this text must still stand after all of them.
    w().status()->setStatusMessage("quiet");
    checklist().setChecklistItemDone(id_of(1), true);
    EXPECT_EQ(steps_of(checklist().checklistRows()), "Back up Switch+ Verify");
    EXPECT_EQ(work().workRows().at(0).checklist, "1/3 checked");
    checklist().moveChecklistItem(id_of(2), -1);
    EXPECT_EQ(steps_of(checklist().checklistRows()), "Back up Verify Switch+");
    // Both moves lead past an end, the first step up and the last one down. They leave the order
    // alone and are not errors.
    checklist().moveChecklistItem(id_of(0), -1);
    checklist().moveChecklistItem(id_of(2), 1);
    EXPECT_EQ(steps_of(checklist().checklistRows()), "Back up Verify Switch+");
    EXPECT_EQ(status_text(w()), "quiet");

    // Done waits for every step.
    work().setWorkStatus(big, "done");
    // One of three steps is ticked, so the change is refused and the item keeps its status.
    EXPECT_EQ(status_text(w()), "Complete every checklist item before marking Work Done");
    EXPECT_EQ(work().workRows().at(0).status, "In progress");

    // Two steps sharing a position still move.
    run("UPDATE checklist_items SET position=7");
    // Selecting the item reads the steps again after the raw update. With equal positions they
    // come back in the order they were added, so the earlier move of Verify is gone.
    work().selectWork(big);
    ASSERT_EQ(steps_of(checklist().checklistRows()), "Back up Switch+ Verify");
    // Swapping the two positions would put 7 in place of 7 and change nothing, so a move has to
    // settle the order in another way when they are equal.
    checklist().moveChecklistItem(id_of(1), -1);
    EXPECT_EQ(steps_of(checklist().checklistRows()), "Switch+ Back up Verify");

    checklist().deleteChecklistItem(id_of(0));
    EXPECT_EQ(status_text(w()), "Checklist item deleted");
    EXPECT_EQ(checklist().checklistRows().size(), 2);
}

TEST_F(WorkHandlers, AStaleOrForeignChecklistStepChangesNothingAndSaysSo)
{
    const auto mine = item("Mine");
    const auto theirs = item("Theirs");
    const auto their_step = insert("INSERT INTO checklist_items(work_item_id,title,position) VALUES(?1,'T',0)", theirs);
    const auto my_step = insert("INSERT INTO checklist_items(work_item_id,title,position) VALUES(?1,'M',0)", mine);
    ASSERT_TRUE(work().refreshList());
    // One text covers both a step that belongs to another item and an id that no step has.
    const std::string stale = "This checklist step is no longer part of the selected work; nothing was changed";

    struct Case {
        const char* name;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"tick a step of another item", [&] { checklist().setChecklistItemDone(their_step, true); }},
        {"move a step of another item", [&] { checklist().moveChecklistItem(their_step, -1); }},
        {"delete a step of another item", [&] { checklist().deleteChecklistItem(their_step); }},
        {"tick a step gone", [&] { checklist().setChecklistItemDone(999999, true); }},
        {"delete a step gone", [&] { checklist().deleteChecklistItem(999999); }},
    };
    // Their step does exist in the database, so only the comparison with the selected item can
    // tell that it is out of place.
    work().selectWork(mine);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        w().status()->setStatusMessage("");
        c.act();
        EXPECT_EQ(status_text(w()), stale);
        EXPECT_TRUE(w().status()->statusIsError());
        EXPECT_EQ(steps_of(checklist().checklistRows()), "M");
    }
    // Both M and T are still there and unticked.
    EXPECT_EQ(int_of("SELECT COUNT(*) FROM checklist_items WHERE completed=0"), 2);

    // An item archived elsewhere while shown: its steps stay as archived.
    run("UPDATE work_items SET archived_at=CURRENT_TIMESTAMP WHERE title='Mine'");
    // The item is still selected and its step still shown, so the refusal has to come from the
    // stored row at the time of the write, not from what is on screen.
    checklist().setChecklistItemDone(my_step, true);
    EXPECT_EQ(status_text(w()), stale);
    checklist().deleteChecklistItem(my_step);
    EXPECT_EQ(status_text(w()), stale);
    add_item(checklist(), mine, "late");
    EXPECT_EQ(status_text(w()), "This work is no longer the selected, active work; nothing was added");
    // And "Add" for an item other than the one shown adds nothing.
    add_item(checklist(), theirs, "elsewhere");
    // Still just M and T: neither "late" nor "elsewhere" was stored.
    EXPECT_EQ(int_of("SELECT COUNT(*) FROM checklist_items"), 2);
    EXPECT_EQ(int_of("SELECT completed FROM checklist_items WHERE id=?1", my_step), 0);
}

// A step change that is stored but cannot be read back says it was stored;
// a checklist that cannot be read opens with no steps of before.
TEST_F(WorkHandlers, AStepChangeThatCannotBeReadAgainSaysItWasStored)
{
    const auto id = item("Patch");
    work().selectWork(id);
    for (const char* t : {"Back up", "Switch", "Verify"})
        add_item(checklist(), id, QString::fromUtf8(t));
    ASSERT_EQ(steps_of(checklist().checklistRows()), "Back up Switch Verify");

    // The work list's read of the project links fails; the steps' writes
    // and read never touch them.
    run("CREATE TEMP TABLE work_item_projects(x)");
    // Looked up per call: the second case ticks Back up, and the third then deletes that same
    // step.
    const auto first = [&] { return checklist().checklistRows().at(0).id; };
    struct Case {
        const char* done;
        std::function<void()> act;
    };
    const Case cases[] = {
        {"Checklist item added", [&] { add_item(checklist(), id, "Report"); }},
        {"Checklist step saved", [&] { checklist().setChecklistItemDone(first(), true); }},
        {"Checklist item deleted", [&] { checklist().deleteChecklistItem(first()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.done);
        w().status()->setStatusMessage("");
        c.act();
        const std::string said = status_text(w());
        // Only the start is compared, since the database's own error text follows the colon.
        EXPECT_TRUE(said.starts_with(std::string(c.done) + ", but it could not be read again: ")) << said;
        EXPECT_TRUE(w().status()->statusIsError());
    }
    // Report is at the end and Back up is gone, so the steps shown follow the writes even though
    // the work list's read failed.
    EXPECT_EQ(steps_of(checklist().checklistRows()), "Switch Verify Report");
    // The temp prefix makes sure that the hiding table is dropped and not the real one, which is
    // then found again by its plain name.
    run("DROP TABLE temp.work_item_projects");

    checklist().setChecklistDialogOpen(false);
    // Now the steps' own table is hidden, so opening has nothing to show. The dialog stays closed
    // and the three rows from before must go.
    run("CREATE TEMP TABLE checklist_items(x)");
    checklist().openChecklist();
    const std::string said = status_text(w());
    EXPECT_TRUE(said.starts_with("Checklist could not be read: ")) << said;
    EXPECT_FALSE(checklist().checklistDialogOpen());
    EXPECT_EQ(checklist().checklistRows().size(), 0);
}
