/*
 * Checks the queue of update events kept as JSON in the settings table: its text form, when events
 * are queued, how the queue is capped and repaired, and how the outcome of an exchange or a
 * version change is stored. The fixture gives each test its own in-memory database. Several tests
 * use triggers that refuse a write, to show that related settings change together or not at all.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include <sqlite3.h>

#include "storage/app_settings.h"
#include "storage/sqlite.h"
#include "support/settings_db.h"
#include "updates/build_settings.h"
#include "updates/update_events.h"

using namespace pelvo;

namespace {

class UpdateEvents : public ::testing::Test {
protected:
    sqlite3* db() { return ws.db(); }
    std::optional<std::string> stored(const char* key) { return read_setting(db(), key); }
    std::vector<UpdateEvent> queue() { return read_queued_events(db()); }
    // Events are queued just when this setting is exactly "1", so tests that expect events call
    // this first.
    void reports_on() { test::put_setting(db(), "update_reports", "1"); }

    Workspace ws = test::memory_workspace();
};

// Makes the settings upsert of one key fail, as a full disk or a locked file would.
void break_writes_of(sqlite3* db, const char* key)
{
    // The trigger runs before the insert, so it also stops an upsert that would have ended as an
    // update. ABORT undoes one statement and leaves an open transaction open, so rolling back the
    // rest is up to the code under test. The key is pasted into the SQL and must not contain a
    // quote.
    ASSERT_TRUE(db::exec(db, std::string("CREATE TRIGGER refuse BEFORE INSERT ON app_settings WHEN NEW.key='") + key +
                                 "' BEGIN SELECT RAISE(ABORT,'refused'); END"));
}

}  // namespace

TEST(UpdateEventJson, CompactObjectWithEightKeysInOrder)
{
    // Versions that are not set are written as null, although the reader also accepts them left
    // out. Platform and arch are not given here; the writer adds them.
    UpdateEvent e{"e1", "i1", "check", "0.6.6", std::nullopt, std::nullopt};
    EXPECT_EQ(write_update_event(e),
              R"({"event_id":"e1","installation_id":"i1","event":"check","version":"0.6.6","from_version":null,"target_version":null,"platform":"linux","arch":"x86_64"})");
    UpdateEvent u{"e2", "i1", "upgraded", "0.6.6", "0.6.5", "0.6.6"};
    const auto text = serialize_update_events(std::vector{e, u});
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(read_update_events(*text), (std::vector{e, u}));
    EXPECT_EQ(serialize_update_events({}), "[]");
}

TEST(UpdateEventJson, UnreadableQueuesReadAsEmpty)
{
    // In order: not JSON, an object instead of a list, an unknown key, a missing arch, a repeated
    // key and an identifier of the wrong type.
    const char* unreadable[] = {
        "not json",
        R"({"event_id":"e"})",
        R"([{"event_id":"e","installation_id":"i","event":"check","version":"0.6.6","platform":"linux","arch":"x86_64","extra":1}])",
        R"([{"event_id":"e","installation_id":"i","event":"check","version":"0.6.6","platform":"linux"}])",
        R"([{"event_id":"e","event_id":"f","installation_id":"i","event":"check","version":"0.6.6","platform":"linux","arch":"x86_64"}])",
        R"([{"event_id":1,"installation_id":"i","event":"check","version":"0.6.6","platform":"linux","arch":"x86_64"}])",
    };
    for (const char* text : unreadable) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(read_update_events(text).empty());
    }
    // Optional versions may be missing altogether.
    EXPECT_EQ(read_update_events(R"([{"event_id":"e","installation_id":"i","event":"check","version":"0.6.6","platform":"linux","arch":"x86_64"}])").size(), 1u);
}

TEST_F(UpdateEvents, NothingIsQueuedUnlessReportsAreExactlyOn)
{
    // The case without a setting must come first, because later rounds leave their value in the
    // database. The cast gives the list one common element type.
    for (const char* value : {(const char*)nullptr, "0", "true", "1 "}) {
        SCOPED_TRACE(value ? value : "<none>");
        if (value)
            test::put_setting(db(), "update_reports", value);
        // Returns true although nothing is queued: switched-off reports are not a failure.
        ASSERT_TRUE(queue_update_event(db(), "check", std::nullopt, std::nullopt));
        EXPECT_FALSE(stored("update_installation_id").has_value());
        EXPECT_FALSE(stored("update_pending_events").has_value());
    }
}

TEST_F(UpdateEvents, FirstEventMakesTheInstallationIdentifierLaterOnesReuseIt)
{
    reports_on();
    ASSERT_TRUE(queue_update_event(db(), "check", std::nullopt, std::nullopt));
    ASSERT_TRUE(queue_update_event(db(), "offered", std::nullopt, "0.7.0"));
    const auto id = stored("update_installation_id");
    ASSERT_TRUE(id.has_value());
    // 32 hex digits, which is 16 bytes.
    EXPECT_EQ(id->size(), 32u);
    EXPECT_EQ(id->find_first_not_of("0123456789abcdef"), std::string::npos);
    const auto events = queue();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].installation_id, *id);
    EXPECT_EQ(events[1].installation_id, *id);
    EXPECT_NE(events[0].event_id, events[1].event_id);
    EXPECT_EQ(events[1].event, "offered");
    // The caller passes just the event name, the version it came from and the target. The running
    // version is filled in by the queueing code.
    EXPECT_EQ(events[1].version, kRunningVersion);
    EXPECT_EQ(events[1].target_version, "0.7.0");
    EXPECT_FALSE(events[1].from_version.has_value());
}

TEST_F(UpdateEvents, TheQueueKeepsTheNewest32)
{
    reports_on();
    // Adds one event more than the queue holds. Of the 33 the oldest, "first", is dropped, which
    // leaves 31 times "check" and then "last".
    for (int i = 0; i < 33; ++i)
        ASSERT_TRUE(queue_update_event(db(), i == 0 ? "first" : i == 32 ? "last" : "check", std::nullopt, std::nullopt));
    const auto events = queue();
    ASSERT_EQ(events.size(), kMaxQueuedEvents);
    EXPECT_EQ(events.front().event, "check");
    EXPECT_EQ(events.back().event, "last");
}

TEST_F(UpdateEvents, AnUnreadableQueueIsReplaced)
{
    reports_on();
    // The first text is broken JSON, the second is valid JSON with an unknown key. Each overwrites
    // the queue left by the round before, so one event is expected both times.
    for (const char* broken : {"[{", R"([{"event_id":"x","extra":true}])"}) {
        test::put_setting(db(), "update_pending_events", broken);
        ASSERT_TRUE(queue_update_event(db(), "check", std::nullopt, std::nullopt));
        EXPECT_EQ(queue().size(), 1u);
    }
}

TEST_F(UpdateEvents, AnExchangesOutcomeTakesTheSentEventsAndStoresItsSettingsTogether)
{
    reports_on();
    ASSERT_TRUE(queue_update_event(db(), "check", std::nullopt, std::nullopt));
    ASSERT_TRUE(queue_update_event(db(), "offered", std::nullopt, "0.7.0"));
    // Taken before the third event is queued, so that event is not among those reported as sent.
    const std::vector<std::string> sent{queue()[0].event_id, queue()[1].event_id};
    // Queued while the exchange ran.
    ASSERT_TRUE(queue_update_event(db(), "download_started", std::nullopt, "0.7.0"));
    const std::pair<std::string_view, std::string> checked[] = {{"update_last_check", "1800000000"}};
    // Removes events by identifier instead of clearing the queue, or the one queued during the
    // exchange would be lost.
    ASSERT_TRUE(store_exchange_outcome(db(), sent, checked));
    const auto events = queue();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].event, "download_started");
    EXPECT_EQ(read_setting(db(), "update_last_check"), "1800000000");

    // A setting that cannot be stored keeps the queue as it was.
    ASSERT_TRUE(db::exec(db(), "CREATE TRIGGER no_checks BEFORE INSERT ON app_settings "
                               "WHEN NEW.key = 'update_last_check' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // With the row gone, storing the setting has to insert it, which the trigger refuses.
    ASSERT_TRUE(db::exec(db(), "DELETE FROM app_settings WHERE key = 'update_last_check'"));
    const std::vector<std::string> last{events[0].event_id};
    // The remaining event is named as sent, yet it must stay, because its removal is undone
    // together with the refused setting.
    EXPECT_FALSE(store_exchange_outcome(db(), last, checked));
    EXPECT_EQ(queue().size(), 1u);
}

TEST_F(UpdateEvents, VersionBaseline)
{
    struct Case {
        const char* stored;  // nullptr: first start
        bool upgraded;
    };
    reports_on();
    // The table fits a running version of 0.6.6 and has to change with it. An older stored version
    // counts as an upgrade. A first start, a newer version or one that does not parse queues
    // nothing, but the baseline is still set to the running version.
    for (const Case c : {Case{nullptr, false}, {"0.6.5", true}, {"0.6.6", false}, {"0.7.0", false}, {"0.6", false}}) {
        SCOPED_TRACE(c.stored ? c.stored : "<none>");
        // Empties the queue so that each case counts just its own events.
        test::put_setting(db(), "update_pending_events", "[]");
        if (c.stored)
            test::put_setting(db(), "update_last_version", c.stored);
        else
            test::drop_setting(db(), "update_last_version");
        // A baseline already in place is not written again.
        const int writes_before = sqlite3_total_changes(db());
        take_version_baseline(db());
        // The total counts rows changed since the connection was opened, so an equal number means
        // that nothing was written. The null check must come first, since the comparison with a
        // std::string needs a real text.
        EXPECT_EQ(sqlite3_total_changes(db()) != writes_before, !c.stored || c.stored != std::string(kRunningVersion));
        EXPECT_EQ(stored("update_last_version"), kRunningVersion);
        const auto events = queue();
        ASSERT_EQ(events.size(), c.upgraded ? 1u : 0u);
        if (c.upgraded) {
            EXPECT_EQ(events[0].event, "upgraded");
            EXPECT_EQ(events[0].from_version, "0.6.5");
            EXPECT_EQ(events[0].target_version, kRunningVersion);
        }
    }
}

TEST_F(UpdateEvents, AFailedBaselineChangesNothingAndSaysSoOnce)
{
    reports_on();
    test::put_setting(db(), "update_last_version", "0.6.5");
    test::drop_setting(db(), "update_pending_events");
    // Refuses the queue write, which comes after the installation identifier has been made, so
    // there is already something to roll back.
    break_writes_of(db(), "update_pending_events");
    testing::internal::CaptureStderr();
    take_version_baseline(db());
    // Comparing the whole captured text also shows that the message appears just once.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Could not save version baseline: database operation failed\n");
    EXPECT_EQ(stored("update_last_version"), "0.6.5");
    // The identifier made on the way was rolled back with the rest.
    EXPECT_FALSE(stored("update_installation_id").has_value());
}

TEST_F(UpdateEvents, StoredTimes)
{
    struct Case {
        const char* text;
        std::uint64_t seconds;
    };
    // A leading plus is accepted. Empty text, a minus, trailing letters and a leading blank all
    // read as 0.
    for (const Case c : {Case{"1700000000", 1700000000}, {"+5", 5}, {"", 0}, {"-5", 0}, {"12x", 0}, {" 1", 0}}) {
        SCOPED_TRACE(c.text);
        test::put_setting(db(), "update_last_check", c.text);
        EXPECT_EQ(read_stored_seconds(db(), "update_last_check"), c.seconds);
    }
    test::drop_setting(db(), "update_last_check");
    EXPECT_EQ(read_stored_seconds(db(), "update_last_check"), 0u);
    // A read that fails is not a time of 0.
    ASSERT_TRUE(db::exec(db(), "DROP TABLE app_settings"));
    EXPECT_FALSE(read_stored_seconds(db(), "update_last_check").has_value());
}
