/*
 * Checks how `for_each_row` and `collect` walk a prepared statement: the order of rows, early
 * stops, empty results, and errors from SQLite or from the visitor. The statements come from one
 * generated query that yields 1 to 5 and can be made to fail at a chosen row, so no tables are
 * needed. Visitors record what they see, and the recorded list shows exactly where a walk ended.
 * The same rules are checked for several visitor return types, since a visitor may return nothing,
 * a `Walk`, a `Status` or a `Result<Walk>`.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "storage/row_reader.h"
#include "storage/sqlite.h"
#include "storage/workspace.h"

using namespace pelvo;

namespace {

// Five rows 1..5; reading row `bad` fails inside sqlite3_step (malformed
// JSON), as a corrupt value or a failing function would. 0: no bad row.
std::string numbers_sql(int bad)
{
    // SQLite computes these rows as they are stepped, so the ones before the bad row are delivered
    // first. With `bad` = 3 the walk yields 1 and 2, and the third step fails on json('{').
    // Counting starts at 1, so 0 matches no row.
    return "WITH RECURSIVE n(x) AS (VALUES(1) UNION ALL SELECT x+1 FROM n WHERE x<5) "
           "SELECT CASE WHEN x=" +
           std::to_string(bad) + " THEN json('{') ELSE x END FROM n";
}

// Owns an in-memory database for the length of one test. Statements prepared on it are locals of
// the test body and so are destroyed before the connection.
class RowWalk : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests may use
        // `conn` without checking it.
        auto c = open_memory_database();
        ASSERT_TRUE(c.has_value());
        conn.emplace(std::move(*c));
    }
    db::Statement prepare(const std::string& sql)
    {
        auto st = db::Statement::prepare(conn->get(), sql);
        EXPECT_TRUE(st.has_value());
        return std::move(*st);
    }
    // Optional because the connection can be opened only in SetUp, after the fixture has been
    // constructed.
    std::optional<db::Connection> conn;
};

}  // namespace

TEST_F(RowWalk, VisitsRowsInOrderAndStopsWhereTheVisitorSays)
{
    // `stop_after` is the number of rows seen when the visitor asks to stop. The row it stops on
    // counts as seen, so 3 gives {1, 2, 3}.
    struct Case {
        const char* name;
        int stop_after;  // 0: never stops
        std::vector<std::int64_t> seen;
    };
    const Case cases[] = {
        {"all rows", 0, {1, 2, 3, 4, 5}},
        {"stop on the first row", 1, {1}},
        {"stop mid-way", 3, {1, 2, 3}},
        {"stop on the last row", 5, {1, 2, 3, 4, 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same walk through each visitor form that can stop.
        std::vector<std::int64_t> seen;
        auto st = prepare(numbers_sql(0));
        auto r = db::for_each_row(st, [&](db::Statement& row) {
            seen.push_back(row.int64(0));
            // The row is recorded before the comparison, so the size is at least 1 and a
            // `stop_after` of 0 never matches. `std::ssize` is signed, like the int it is compared
            // with.
            return std::ssize(seen) == c.stop_after ? db::Walk::stop : db::Walk::next;
        });
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(seen, c.seen);

        std::vector<std::int64_t> seen_result;
        // The first walk has moved its statement on, so the second form gets a fresh one and
        // starts at row 1 again.
        auto st2 = prepare(numbers_sql(0));
        auto r2 = db::for_each_row(st2, [&](db::Statement& row) -> Result<db::Walk> {
            seen_result.push_back(row.int64(0));
            return std::ssize(seen_result) == c.stop_after ? db::Walk::stop : db::Walk::next;
        });
        // Stopping early is a normal end: the walk returns success, not an error.
        ASSERT_TRUE(r2.has_value());
        EXPECT_EQ(seen_result, c.seen);
    }
}

// An empty result counts as success. The visitor returns nothing here, the form that cannot stop a
// walk.
TEST_F(RowWalk, NoRowsNeverCallsTheVisitor)
{
    auto st = prepare("SELECT 1 WHERE 0");
    int calls = 0;
    ASSERT_TRUE(db::for_each_row(st, [&](db::Statement&) { ++calls; }).has_value());
    EXPECT_EQ(calls, 0);
}

// Steps one statement by hand to learn the real error, then expects the walk to report the same
// one. Comparing the two avoids writing SQLite's own error text into the test.
TEST_F(RowWalk, StepErrorMidWaySurfacesAsTheStepReportsIt)
{
    // The error a hand-written step loop sees on the same statement.
    auto manual = prepare(numbers_sql(3));
    AppError expected;
    for (;;) {
        auto row = manual.step();
        // Each step must deliver a row or fail. Reaching the end without an error would mean the
        // bad row did not fail, and the assertion then leaves the test, so the loop cannot run on.
        ASSERT_TRUE(!row || *row) << "the bad row must fail";
        if (!row) {
            expected = row.error();
            break;
        }
    }
    ASSERT_EQ(expected.kind, ErrorKind::Database);

    auto st = prepare(numbers_sql(3));
    std::vector<std::int64_t> seen;
    auto r = db::for_each_row(st, [&](db::Statement& row) { seen.push_back(row.int64(0)); });
    ASSERT_FALSE(r.has_value());
    // Rows before the failure are visited; the failing one never reaches the visitor.
    EXPECT_EQ(seen, (std::vector<std::int64_t>{1, 2}));
    EXPECT_EQ(r.error().kind, expected.kind);
    EXPECT_EQ(r.error().sqlite_code, expected.sqlite_code);
    EXPECT_EQ(r.error().sqlite_message, expected.sqlite_message);
    EXPECT_EQ(r.error().message(), expected.message());
}

// Both visitor forms that can carry an error refuse at row 3, and the walk must hand back that
// error unchanged and visit no further rows.
TEST_F(RowWalk, VisitorErrorEndsTheWalkAndIsReturned)
{
    struct Case {
        const char* name;
        bool result_walk;  // Result<Walk> visitor instead of Status
    };
    for (const auto& c : {Case{"status", false}, Case{"result of walk", true}}) {
        SCOPED_TRACE(c.name);
        auto st = prepare(numbers_sql(0));
        std::vector<std::int64_t> seen;
        // Records the row before refusing it, so the list ends with 3; a 4 in it would mean the
        // walk had gone on after the error.
        auto refuse_third = [&](db::Statement& row) -> Status {
            seen.push_back(row.int64(0));
            if (row.int64(0) == 3)
                return fail(AppError::refused("third row"));
            return {};
        };
        // Both branches give a `Status`. The second form wraps the same refusal and only adapts
        // its return type, so the two runs differ in nothing else.
        Status r = c.result_walk ? db::for_each_row(st,
                                                    [&](db::Statement& row) -> Result<db::Walk> {
                                                        if (auto s = refuse_third(row); !s)
                                                            return fail(s.error());
                                                        return db::Walk::next;
                                                    })
                                 : db::for_each_row(st, refuse_third);
        ASSERT_FALSE(r.has_value());
        EXPECT_EQ(r.error().message(), "third row");
        EXPECT_EQ(seen, (std::vector<std::int64_t>{1, 2, 3}));
    }
}

// Rows 1 to 3 convert without trouble before row 4 fails. The result must be the error, not the
// partial list of three values.
TEST_F(RowWalk, CollectKeepsTheFirstError)
{
    auto st = prepare(numbers_sql(4));
    auto rows = db::collect<std::int64_t>(st, [](const db::Statement& row) -> Result<std::int64_t> {
        return db::get_int64(row, 0);
    });
    ASSERT_FALSE(rows.has_value());
    EXPECT_EQ(rows.error().kind, ErrorKind::Database);
}
