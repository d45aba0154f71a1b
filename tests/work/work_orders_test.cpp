/*
 * Checks the two pure steps between stored work records and what the list shows: the row order for
 * a mode, and the texts of a row. Records are built in memory, and the orders are compared as
 * lists of ids, so a failure shows directly which rows changed places. No database or window is
 * needed here.
 */
#include <gtest/gtest.h>

#include "main/work/work_orders.h"
#include "main/work/work_rows.h"
#include "work/work_fixture.h"

using namespace pelvo;

namespace {

// The defaults leave priority and due date blank, so a case names only what its order depends on.
WorkItemRecord item(std::int64_t id, std::string title, std::string priority = "", std::string due = "",
                    WorkStatus status = WorkStatus::Inbox)
{
    WorkItemRecord r;
    r.id = id;
    r.title = std::move(title);
    r.priority = std::move(priority);
    r.due_at = std::move(due);
    r.status = status;
    return r;
}

std::vector<std::int64_t> ids(const std::vector<WorkItemRecord>& rows)
{
    std::vector<std::int64_t> out;
    for (const auto& r : rows)
        out.push_back(r.id);
    return out;
}

}  // namespace

TEST(WorkOrders, FourOrdersAndNone)
{
    struct Case {
        const char* name;
        std::vector<WorkItemRecord> rows;
        std::int32_t mode;
        std::vector<std::int64_t> expected;
    };
    // Expected ids follow from text comparison in lower case. For priority, "" < "critical" < "p1"
    // < "p10" < "p2" gives 5, 3, 2, 4, 1, so P10 comes before P2. Ties fall to the title and then
    // the id. In the due case real dates come first, 2024-12-31 before 2025-01-05, then free text,
    // then blanks, where "  " counts as blank like "". Modes outside 1 to 4 leave the rows alone.
    const Case cases[] = {
        {"title ignoring case, then id", {item(3, "beta"), item(7, "Alpha"), item(2, "alpha")}, 4, {2, 7, 3}},
        {"title unicode lower case", {item(1, "Ärger"), item(2, "zebra"), item(3, "apple"), item(4, "Banana")}, 4,
         {3, 4, 2, 1}},
        {"priority textual",
         {item(1, "t", "P2"), item(2, "t", "p1"), item(3, "t", "Critical"), item(4, "t", "P10"), item(5, "t", "")}, 1,
         {5, 3, 2, 4, 1}},
        {"priority then title", {item(1, "b", "P1"), item(2, "a", "p1")}, 1, {2, 1}},
        {"due dates, texts, then blanks",
         {item(1, "t", "", "2025-01-05"), item(2, "t", "", ""), item(3, "t", "", "  "), item(4, "t", "", "Q3 window"),
          item(5, "t", "", "2024-12-31")},
         2, {5, 1, 4, 2, 3}},
        {"status order then title",
         {item(1, "z", "", "", WorkStatus::Done), item(2, "a", "", "", WorkStatus::Blocked),
          item(3, "b", "", "", WorkStatus::Ready), item(4, "A", "", "", WorkStatus::Ready)},
         3, {4, 3, 2, 1}},
        {"mode 0 keeps storage order", {item(3, "c"), item(1, "a")}, 0, {3, 1}},
        {"mode 5 keeps storage order", {item(3, "c"), item(1, "a")}, 5, {3, 1}},
        {"mode -1 keeps storage order", {item(3, "c"), item(1, "a")}, -1, {3, 1}},
        {"one row", {item(3, "c")}, 4, {3}},
        {"no rows", {}, 1, {}},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ids(test::in_work_order(c.rows, c.mode)), c.expected);
    }
}

TEST(WorkRow, LabelsAndComposedTexts)
{
    // An id above the 32-bit range, so a row that narrowed it would no longer compare equal.
    WorkItemRecord r = item(5'000'000'000LL, "Renew cert", "P1", "2025-03-01", WorkStatus::InProgress);
    r.kind = WorkKind::Renewal;
    r.owner = "Ana";
    r.checklist_total = 5;
    r.checklist_done = 2;
    r.project_count = 1;
    r.asset_count = 3;
    // Set by hand: the label "Due soon" follows this state and is not worked out from the date,
    // which keeps the test independent of today.
    r.due_state = DueState::Soon;
    WorkRowData row = work_row_data_from_record(r);
    EXPECT_EQ(row, (WorkRowData{5'000'000'000LL, "Renew cert", "Renewal", "In progress", "P1", "Ana", "2025-03-01",
                                "Due soon", "2/5 checked", "1P | 0S | 3A"}));

    // With no counts set the texts still appear in full, as zeros, and a missing date gets a label
    // while due_at itself stays empty.
    WorkItemRecord empty = item(1, "x");
    WorkRowData e = work_row_data_from_record(empty);
    EXPECT_EQ(e.checklist, "0/0 checked");
    EXPECT_EQ(e.scope, "0P | 0S | 0A");
    EXPECT_EQ(e.due_state, "No due date");
    EXPECT_EQ(e.due_at, "");
}

TEST(WorkRow, WindowRowCarriesTheLabels)
{
    // The window's row is a separate type from the one above, so its labels are checked again
    // here.
    WorkItemRecord r = item(4, "Move DNS", "P0", "", WorkStatus::Blocked);
    r.kind = WorkKind::Migration;
    WorkRow row = work_row_from_record(r);
    EXPECT_EQ(row.id, 4);
    EXPECT_EQ(row.kind, "Migration");
    EXPECT_EQ(row.status, "Blocked");
    EXPECT_EQ(row.dueState, "No due date");
    EXPECT_EQ(row.scope, "0P | 0S | 0A");
}
