/*
 * Checks strict date parsing, reminder keys, the lists of due reminders and the recording of
 * reviews. The fixture opens a demo database and pins the clock to 2025-03-10, so day counts and
 * window edges are constants. Domain reminders come from summaries built in memory, while a review
 * is checked against the domain row in the database. A test that records a review therefore stores
 * the domain first and builds the key from its row id. Work reminders are read straight from the
 * work_items table.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "reminders/local_date.h"
#include "reminders/reminders.h"
#include "storage/sqlite.h"
#include "storage/work_items.h"
#include "storage/workspace.h"
#include "support/summary_rows.h"

namespace pelvo {
namespace {

// The form is exactly four, two and two digits with dashes, and the day must exist. 1900 fails as
// a leap year because it divides by 100 but not by 400, whereas 2000 passes. Year 0000 lies before
// the calendar, and a time after the date makes the text invalid.
TEST(LocalDate, ParsesOnlyRealDatesOfTheExactForm)
{
    struct Case {
        const char* text;
        bool ok;
    };
    const Case cases[] = {
        {"2024-02-29", true},  {"2000-02-29", true},  {"0001-01-01", true},  {"9999-12-31", true},
        {"2023-02-29", false}, {"1900-02-29", false}, {"2024-02-30", false}, {"2024-04-31", false},
        {"0000-01-01", false}, {"2024-13-01", false}, {"2024-00-10", false}, {"2024-01-00", false},
        {"2024-2-3", false},   {"2024/02/03", false}, {"2024-02-03 10:00", false}, {"", false},
        {"+024-02-03", false}, {"2024-02-0x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse_local_date(c.text).has_value(), c.ok);
    }
    // Day numbers count from 1 at 0001-01-01, so subtracting two of them gives the days between
    // the dates.
    EXPECT_EQ(parse_local_date("0001-01-01"), 1);
    // 2024 is a leap year: 28 February to 1 March crosses the 29th, giving 2, and the whole year
    // gives 366.
    EXPECT_EQ(*parse_local_date("2024-03-01") - *parse_local_date("2024-02-28"), 2);
    EXPECT_EQ(*parse_local_date("2025-01-01") - *parse_local_date("2024-01-01"), 366);
}

class Reminders : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto ws = open_demo_database();
        // A fatal failure here ends the setup and keeps the test body from running on an empty
        // workspace.
        ASSERT_TRUE(ws.has_value());
        m_ws = std::move(*ws);
    }
    sqlite3* db() const { return m_ws.db(); }

    // Builds a summary in memory and writes nothing to the database. That is enough for listing;
    // recording a review also needs a row from store_domain() with the same id and expiry.
    test::SummaryRow domain(std::int64_t id, std::string name, std::string expires, std::string owner = "Ana")
    {
        test::SummaryRow s;
        s.resource_type = "domain";
        s.resource_id = id;
        s.name = std::move(name);
        s.expires = std::move(expires);
        s.owner = std::move(owner);
        return s;
    }

    // Stores a domain as serialized details and returns its row id, which the reminder key must
    // carry.
    std::int64_t store_domain(const std::string& name, const std::string& expires)
    {
        Details d;
        d.name = name;
        d.expires = expires;
        auto r = db::execute(db(), "INSERT INTO operational_inventory(kind,data) VALUES(1,?1)",
                             serialize_details(d).value());
        EXPECT_TRUE(r.has_value());
        // SQLite reports the latest insert on this connection, so no other insert may come between
        // the one above and this call.
        return sqlite3_last_insert_rowid(db());
    }

    // Lists and filters in one step with the fixture's current clock. Filter 0 gives the open
    // reminders, 1 the reviewed and 2 the postponed ones. A failed listing is recorded as a test
    // failure and gives an empty vector, so an expectation of no rows can't hide it.
    std::vector<ReminderRow> rows(const std::vector<test::SummaryRow>& summaries, int filter, bool overview = false)
    {
        auto list = list_reminders(db(), test::summary_list(summaries), m_clock);
        EXPECT_TRUE(list.has_value()) << (list ? "" : list.error().debug());
        return list ? reminder_rows(*list, filter, overview) : std::vector<ReminderRow>{};
    }

    Workspace m_ws;
    // The first text is the local date that decides what is due, the second the timestamp written
    // with each recorded action. Both move together through set().
    FixedCalendarClock m_clock{"2025-03-10", "2025-03-10 09:00:00"};
};

TEST_F(Reminders, DayTextsAndTheThirtyDayWindow)
{
    // With today at 2025-03-10, day 30 is 2025-04-09: 21 days to the end of March and 9 in April.
    // The next day falls outside. An expiry in the past has no lower limit, while an empty or
    // malformed one gives no reminder.
    std::vector<test::SummaryRow> all{
        domain(1, "in30.example", "2025-04-09"), domain(2, "in31.example", "2025-04-10"),
        domain(3, "today.example", "2025-03-10"), domain(4, "tomorrow.example", "2025-03-11"),
        domain(5, "old.example", "2024-02-04", ""), domain(6, "bad.example", "2025-3-11"),
        domain(7, "none.example", ""),
    };
    auto list = rows(all, 0);
    std::vector<std::string> titles;
    for (const auto& r : list)
        titles.push_back(r.title);
    // The rows are ordered by date, not by input order. 2024-02-04 to 2025-02-04 is 366 days
    // because of the leap day, and 34 more reach 2025-03-10, hence 400.
    EXPECT_EQ(titles, (std::vector<std::string>{"old.example · recorded expiry 400 days ago",
                                                "today.example · expires today",
                                                "tomorrow.example · expires in 1 day",
                                                "in30.example · expires in 30 days"}));
    EXPECT_EQ(list[0].key, "domain:5:2024-02-04");
    // The summary for id 5 has an empty owner, which the text replaces with "Not recorded".
    EXPECT_EQ(list[0].detail, "Due 2024-02-04 · Contact: Not recorded · Open");
}

TEST_F(Reminders, PostponedUntilTomorrowThenOpenAgain)
{
    auto id = store_domain("shop.example", "2025-03-20");
    std::vector<test::SummaryRow> all{domain(id, "shop.example", "2025-03-20")};
    const std::string key = "domain:" + std::to_string(id) + ":2025-03-20";

    // Action 1 postpones to the next day, so the reminder leaves the open list today and shows
    // under filter 2 with tomorrow's date.
    ASSERT_TRUE(record_reminder_review(db(), key, 1, m_clock).has_value());
    EXPECT_TRUE(rows(all, 0).empty());
    auto postponed = rows(all, 2);
    ASSERT_EQ(postponed.size(), 1u);
    EXPECT_EQ(postponed[0].detail, "Due 2025-03-20 · Contact: Ana · Postponed until 2025-03-11");
    // The overview always lists the open ones, whatever the filter says.
    EXPECT_TRUE(rows(all, 2, true).empty());

    // Moving the clock is all it takes: the postponement ends on the date it names, without
    // another write.
    m_clock.set("2025-03-11", "2025-03-11 08:00:00");
    auto next_day = list_reminders(db(), test::summary_list(all), m_clock);
    ASSERT_TRUE(next_day.has_value());
    EXPECT_EQ(next_day->open_count, 1);
    EXPECT_EQ(reminder_rows(*next_day, 0, false).size(), 1u);

    // Action 0 marks the reminder reviewed and action 2 opens it again. Each replaces the state
    // the one before it left.
    ASSERT_TRUE(record_reminder_review(db(), key, 0, m_clock).has_value());
    EXPECT_EQ(rows(all, 1).size(), 1u);
    ASSERT_TRUE(record_reminder_review(db(), key, 2, m_clock).has_value());
    EXPECT_EQ(rows(all, 0).size(), 1u);

    // The activity table keeps one entry per recorded action. The postponement that ran out
    // overnight adds none, so there are three entries, each stamped with the clock's time at its
    // call.
    auto st = db::Statement::prepare(db(), "SELECT group_concat(action || '@' || occurred_at, ',') FROM "
                                           "(SELECT * FROM reminder_activity ORDER BY id)");
    ASSERT_TRUE(st.has_value());
    ASSERT_TRUE(st->step().value());
    EXPECT_EQ(st->text(0), "postponed@2025-03-10 09:00:00,reviewed@2025-03-11 08:00:00,reopened@2025-03-11 08:00:00");
}

TEST_F(Reminders, AChangedExpiryStartsOpenAndRefusesTheOldKey)
{
    auto id = store_domain("shop.example", "2025-03-20");
    const std::string old_key = "domain:" + std::to_string(id) + ":2025-03-20";
    // This review belongs to the key, and the key includes the expiry date. After the date
    // changes, the new key has no review and the reminder is open again.
    ASSERT_TRUE(record_reminder_review(db(), old_key, 0, m_clock).has_value());
    EXPECT_EQ(rows({domain(id, "shop.example", "2025-03-20")}, 1).size(), 1u);

    Details d;
    d.name = "shop.example";
    d.expires = "2025-03-25";
    // The row keeps its id and changes only its details, so the date alone sets the old key apart
    // from the new one.
    ASSERT_TRUE(db::execute(db(), "UPDATE operational_inventory SET data=?1 WHERE id=?2", serialize_details(d).value(), id)
                    .has_value());
    auto open = rows({domain(id, "shop.example", "2025-03-25")}, 0);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].key, "domain:" + std::to_string(id) + ":2025-03-25");

    // The old key still parses, but its date no longer matches the stored expiry. Accepting it
    // would record a review for a date the domain no longer has.
    auto refused = record_reminder_review(db(), old_key, 0, m_clock);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().message(), kExpiryChanged);
}

TEST_F(Reminders, RefusalsOfAReview)
{
    auto id = store_domain("shop.example", "2025-03-20");
    // Hidden while its review was open.
    auto hidden = store_domain("old-shop.example", "2025-03-20");
    ASSERT_TRUE(db::execute(db(), "UPDATE operational_inventory SET hidden=1 WHERE id=?1", hidden).has_value());
    const std::string date = ":2025-03-20";
    struct Case {
        const char* name;
        std::string key;
        int action;
        std::string message;
    };
    // A work key or an action outside 0 to 2 points to the original work item, and a key that
    // can't be read is an invalid resource. A readable key without a visible domain of that id and
    // date counts as a changed expiry. 9223372036854775808 is one more than a signed 64-bit
    // integer holds.
    const Case cases[] = {
        {"work reminder", "work:3", 0, kOpenOriginalWork},
        {"action out of range", "domain:" + std::to_string(id) + date, 3, kOpenOriginalWork},
        {"negative action", "domain:" + std::to_string(id) + date, -1, kOpenOriginalWork},
        {"id not a number", "domain:x" + date, 0, kInvalidReminderResource},
        {"unknown domain", "domain:999" + date, 0, kExpiryChanged},
        {"no date", "domain:" + std::to_string(id), 0, kInvalidReminderResource},
        {"id out of range", "domain:9223372036854775808" + date, 0, kInvalidReminderResource},
        // The date is all after the second colon, so this one names another expiry.
        {"colon in the date", "domain:" + std::to_string(id) + date + ":x", 0, kExpiryChanged},
        {"hidden domain reviewed", "domain:" + std::to_string(hidden) + date, 0, kExpiryChanged},
        {"hidden domain postponed", "domain:" + std::to_string(hidden) + date, 1, kExpiryChanged},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = record_reminder_review(db(), c.key, c.action, m_clock);
        ASSERT_FALSE(r.has_value());
        EXPECT_EQ(r.error().message(), c.message);
        // A refusal must leave both tables empty. The sum covers all cases run so far, and a
        // missing value becomes -1 so that it can't pass for 0.
        EXPECT_EQ(db::query_int64(db(), "SELECT (SELECT COUNT(*) FROM reminder_reviews)+"
                                        "(SELECT COUNT(*) FROM reminder_activity)")
                      .value()
                      .value_or(-1),
                  0);
    }
    // February 2025 has no 30th day. The clock's own date is checked too, both when recording and
    // when listing.
    FixedCalendarClock broken{"2025-02-30", "2025-02-30 00:00:00"};
    EXPECT_EQ(record_reminder_review(db(), "domain:1" + date, 0, broken).error().message(), kInvalidLocalDate);
    EXPECT_EQ(list_reminders(db(), {}, broken).error().message(), kInvalidLocalDate);
}

TEST(ReminderKeys, ParseStrictlyAndSplitADomainKeyAtItsFirstTwoColons)
{
    using K = ReminderKey::Kind;
    struct Case {
        const char* key;
        std::optional<ReminderKey> parsed;
    };
    // The id takes a leading plus but no space, trailing text or overflow. A domain key needs its
    // second colon, yet the date after it is taken as it stands, even when empty or followed by a
    // time. The kind is case-sensitive.
    const Case cases[] = {
        {"work:12", ReminderKey{K::Work, 12, ""}},
        {"work:+7", ReminderKey{K::Work, 7, ""}},
        {"work:9223372036854775807", ReminderKey{K::Work, INT64_MAX, ""}},
        {"domain:5:2025-03-20", ReminderKey{K::Domain, 5, "2025-03-20"}},
        {"domain:5:2025-06-01 12:00", ReminderKey{K::Domain, 5, "2025-06-01 12:00"}},
        {"domain:5:", ReminderKey{K::Domain, 5, ""}},
        {"work:", std::nullopt},
        {"work:12x", std::nullopt},
        {"work: 12", std::nullopt},
        {"work:9223372036854775808", std::nullopt},
        {"domain:5", std::nullopt},
        {"domain:x:2025-03-20", std::nullopt},
        {"domain::2025-03-20", std::nullopt},
        {"server:5", std::nullopt},
        {"Work:5", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(parse_reminder_key(c.key), c.parsed);
    }
}

TEST_F(Reminders, AReviewOfADateWithColonsIsStoredForThatDate)
{
    // This expiry has a time, so it isn't a valid local date and would give no reminder. A review
    // compares it as text with the stored value, which is why it can still be recorded.
    auto id = store_domain("shop.example", "2025-03-20 12:00");
    const std::string key = "domain:" + std::to_string(id) + ":2025-03-20 12:00";
    ASSERT_TRUE(record_reminder_review(db(), key, 0, m_clock).has_value());
    auto st = db::Statement::prepare(db(), "SELECT source_date,status FROM reminder_reviews WHERE resource_id=?1");
    ASSERT_TRUE(st.has_value());
    st->bind(1, id);
    ASSERT_EQ(st->step().value(), true);
    EXPECT_EQ(st->text(0), "2025-03-20 12:00");
    EXPECT_EQ(st->text(1), "reviewed");
}

TEST_F(Reminders, OpenWorkItemsDueWithinThirtyDays)
{
    // The demo items go first so that the fixed ids are free. Item 1 is due on the last day of the
    // window and item 2 one day later. Items 3, 4 and 6 are overdue, so only being done, cancelled
    // or archived can keep them out; item 5 has no readable date.
    ASSERT_TRUE(db::exec(db(), "DELETE FROM work_items;"
                               "INSERT INTO work_items(id,title,kind,status,owner,due_at) VALUES"
                               "(1,'Renew cert','renewal','planned','Ana','2025-04-09'),"
                               "(2,'Later','task','inbox','','2025-04-10'),"
                               "(3,'Finished','task','done','','2025-03-01'),"
                               "(4,'Dropped','task','cancelled','','2025-03-01'),"
                               "(5,'Undated','task','inbox','','soon');"
                               "INSERT INTO work_items(id,title,kind,status,owner,due_at,archived_at) VALUES"
                               "(6,'Archived','task','inbox','','2025-03-01','2025-03-02 10:00:00')")
                    .has_value());
    auto list = rows({domain(9, "same-day.example", "2025-04-09")}, 0);
    ASSERT_EQ(list.size(), 2u);
    // Same date: domain keys come before work keys.
    EXPECT_EQ(list[0].key, "domain:9:2025-04-09");
    EXPECT_EQ(list[1], (ReminderRow{"work:1", "Renew cert",
                                    "Work · Due 2025-04-09 · Ana · Open Work to review its checklist"}));
}

// The reminders read only the items that can be due within the window; they
// list what a reading of every item would: a date that counts, an item still
// to do, whatever the text around the window's edges and the calendar's.
TEST_F(Reminders, WorkDueWithinTheWindowIsWhatTheWholeListHolds)
{
    ASSERT_TRUE(db::exec(db(), "DELETE FROM work_items;").has_value());
    const char* const statuses[] = {"inbox", "planned", "ready", "in_progress", "blocked", "done", "cancelled"};
    const char* const dues[] = {
        "",           "soon",        "2025-03-10", "2025-04-09", "2025-04-10", "2025-01-01", "0001-01-01",
        "2025-02-30", "2025-3-11",   " 2025-03-11", "2025-03-1 ", "2025-03-11x", "1999-12-31", "9999-12-31",
        "9999-12-20", "2025/03/11",  "          ", "2025-04-09 10:00", "20250311",   "2025-03-ab", "ab25-03-11",
    };
    // Crosses 21 due texts with 7 statuses, making 147 items. Each due text has one archived item
    // among its five unfinished statuses, because (d + s) % 5 is 0 for exactly one s from 0 to 4.
    for (std::size_t d = 0; d < std::size(dues); ++d)
        for (std::size_t s = 0; s < std::size(statuses); ++s) {
            ASSERT_TRUE(db::execute(db(), "INSERT INTO work_items(title,kind,status,owner,due_at,archived_at) "
                                          "VALUES(?1,'task',?2,?3,?4,CASE WHEN ?5 THEN '2025-03-01 10:00:00' END)",
                                    "item " + std::to_string(d) + "/" + std::to_string(s), statuses[s],
                                    s % 2 ? "Ana" : "", dues[d], static_cast<int>((d + s) % 5 == 0))
                            .has_value());
        }
    struct Case {
        const char* today;
        std::size_t at_least;
    };
    // On 2025-03-10 five of the due texts are real dates up to 2025-04-09. Each has four
    // unfinished items that aren't archived, which gives 20. On 0001-01-01 one date counts, which
    // gives 4. With 9999-12-20 the window runs past the last date of the calendar.
    const Case cases[] = {{"2025-03-10", 20}, {"2025-04-10", 20}, {"9999-12-20", 20}, {"0001-01-01", 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.today);
        m_clock.set(c.today, std::string(c.today) + " 09:00:00");
        // This is a day number, not a date text, so it may lie beyond 9999-12-31 and still compare
        // correctly.
        const std::int64_t last = *parse_local_date(c.today) + kReminderWindowDays;
        auto all = list_work_items(db());
        ASSERT_TRUE(all.has_value());
        std::vector<ReminderRow> expected;
        // Works out the expected rows from every item list_work_items() returns. Archiving isn't
        // tested here, so the comparison holds only if that list and the reminders treat archived
        // items alike. An empty owner leaves its place in the text empty.
        for (const auto& w : *all) {
            const auto due = parse_local_date(w.due_at);
            if (w.status != WorkStatus::Done && w.status != WorkStatus::Cancelled && due && *due <= last)
                expected.push_back({"work:" + std::to_string(w.id), w.title,
                                    "Work · Due " + w.due_at + " · " + w.owner + " · Open Work to review its checklist"});
        }
        std::vector<ReminderRow> listed = rows({}, 0);
        // Sorts both lists by key as text, which puts "work:10" before "work:9". That is enough to
        // compare their contents; the order of the reminders themselves isn't checked here.
        const auto order = [](const ReminderRow& a, const ReminderRow& b) { return a.key < b.key; };
        std::sort(expected.begin(), expected.end(), order);
        std::sort(listed.begin(), listed.end(), order);
        // Without a lower bound, two empty lists would count as equal and the comparison would
        // prove nothing.
        EXPECT_GE(expected.size(), c.at_least);
        EXPECT_EQ(listed, expected);
    }
}

TEST(LocalDate, FormatsADayNumberBackWithinTheCalendar)
{
    for (const char* text : {"0001-01-01", "2024-02-29", "2025-12-31", "9999-12-31"})
        EXPECT_EQ(format_local_date(*parse_local_date(text)), text);
    // Numbers outside the calendar are brought back to its nearest end: 30 days after 9999-12-20
    // gives the last date, and 0, one before the first day, gives 0001-01-01.
    EXPECT_EQ(format_local_date(*parse_local_date("9999-12-20") + 30), "9999-12-31");
    EXPECT_EQ(format_local_date(0), "0001-01-01");
}

}  // namespace
}  // namespace pelvo
