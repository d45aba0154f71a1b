/*
 * Checks when WindowTimers starts, stops and acts on its timers, with a hand-moved clock in place
 * of Qt and real time. FakeWindow is the engine's host: set() and set_page() change its inputs and
 * call update(), which starts or stops the fake timers. advance_to() fires those that fall due
 * through expired(), and the engine calls back into the host, which records the time and may
 * change a flag, running update() again inside expired(). All times are milliseconds from 0.
 */
#include <gtest/gtest.h>

#include <vector>

#include "main/shell/window_timers.h"

using namespace pelvo::shell;

namespace {

// A clock in milliseconds; each fake timer fires at multiples of its interval
// counted from its last start.
class FakeClock;

class FakeTimer final : public TimerPort {
public:
    FakeTimer(FakeClock& clock, ShellTimer id) : m_clock(clock), m_id(id) {}
    bool active() const override { return m_active; }
    int interval_ms() const override { return m_interval; }
    void start(int interval_ms) override;
    void stop() override { m_active = false; }

    ShellTimer id() const { return m_id; }
    long long due() const { return m_due; }
    // Counts on from the last due time and not from the present one, so a 30000 timer started at 0
    // fires at 60000 next, without drift.
    void rearm() { m_due += m_interval; }
    // Tells a timer that kept running from one that was started again, which active() can't show.
    int starts = 0;

private:
    FakeClock& m_clock;
    ShellTimer m_id;
    bool m_active = false;
    int m_interval = 0;
    long long m_due = 0;
};

class FakeClock {
public:
    long long now = 0;
    // Not owned: the engine holds the timers through its ports, and this list is for finding the
    // next one due.
    std::vector<FakeTimer*> timers;
};

// Defined down here because it reads the clock, whose type is incomplete where FakeTimer is
// declared.
void FakeTimer::start(int interval_ms)
{
    m_active = true;
    m_interval = interval_ms;
    // A start at 1000 with 500 is due at 1500. Starting a running timer overwrites this, so the
    // old countdown is lost.
    m_due = m_clock.now + interval_ms;
    ++starts;
}

// Window state as the shell keeps it: every flag change re-runs the engine,
// like the property watchers do.
class FakeWindow final : public TimerHost {
public:
    FakeWindow()
    {
        WindowTimers::Ports ports;
        for (ShellTimer t : kShellTimers) {
            auto timer = std::make_unique<FakeTimer>(clock, t);
            // The plain pointer is noted first, since the move on the next line leaves `timer`
            // empty. Ports are placed by enum value, which port() is later asked for.
            clock.timers.push_back(timer.get());
            ports[static_cast<std::size_t>(t)] = std::move(timer);
        }
        engine = std::make_unique<WindowTimers>(*this, std::move(ports));
        // Brings the timers in line with the starting inputs at time 0, before any flag has
        // changed.
        engine->update();
    }

    TimerInputs timer_inputs() const override { return in; }
    // The engine calls this from expired(). Going through set() runs update() again, and with the
    // flag down the timer is stopped.
    void clear_directory_layout_dirty() override { set(&TimerInputs::directory_layout_dirty, false); }
    void clear_directory_refresh_pending() override
    {
        set(&TimerInputs::directory_refresh_pending, false);
    }
    void hide_account_fields() override { set(&TimerInputs::show_account_fields, false); }
    void save_directory_layout() override { saves.push_back(clock.now); }
    void refresh_asset_directory() override { refreshes.push_back(clock.now); }
    void poll_data_changes() override { ++polls; }

    void set(bool TimerInputs::*flag, bool value)
    {
        // An equal value never reaches the engine, as an unchanged property sends no signal;
        // repeated requests therefore can't restart a countdown.
        if (in.*flag == value)
            return;
        // Written before update(), which reads the inputs back through timer_inputs().
        in.*flag = value;
        engine->update();
        if (!value && flag == &TimerInputs::show_account_fields)
            hidden_at.push_back(clock.now);
    }
    void set_page(int page)
    {
        if (in.current_page == page)
            return;
        in.current_page = page;
        engine->update();
    }

    // Advances the clock, firing due timers in time order.
    void advance_to(long long t)
    {
        for (;;) {
            FakeTimer* next = nullptr;
            // Searched anew for each firing, because the last one may have started or stopped
            // timers. Of two due at the same time, the one earlier in the list goes first.
            for (FakeTimer* timer : clock.timers)
                if (timer->active() && timer->due() <= t && (!next || timer->due() < next->due()))
                    next = timer;
            if (!next)
                break;
            clock.now = next->due();
            // Must come before expired(): the engine may start the timer again in there, and
            // moving the due time afterwards would push a new countdown one interval too far.
            next->rearm();
            engine->expired(next->id());
        }
        // Also moves the clock when nothing was due. `t` must not lie before the present time, or
        // the clock would run backwards.
        clock.now = t;
    }

    const FakeTimer& timer(ShellTimer t) const
    {
        return static_cast<const FakeTimer&>(engine->port(t));
    }

    // Declared before the engine and so destroyed after it, as the timers the engine owns refer to
    // this clock.
    FakeClock clock;
    TimerInputs in;
    std::unique_ptr<WindowTimers> engine;
    std::vector<long long> saves;
    std::vector<long long> refreshes;
    std::vector<long long> hidden_at;
    int polls = 0;
};

}  // namespace

TEST(WindowTimers, StartingStateRunsOnlyThePollsAndThePeriodicRefresh)
{
    FakeWindow w;
    struct Case {
        const char* name;
        ShellTimer timer;
        bool running;
        int interval;
    };
    const Case cases[] = {
        {"layout save", ShellTimer::LayoutSave, false, 500},
        {"directory refresh", ShellTimer::DirectoryRefresh, false, 150},
        {"change poll", ShellTimer::ChangePoll, true, 1000},
        {"periodic refresh on the overview", ShellTimer::PeriodicRefresh, true, 30000},
        {"account fields", ShellTimer::AccountFieldsHide, false, 30000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(w.timer(c.timer).active(), c.running);
        // Asks the function and not the fake, whose own interval is still 0 if it was never
        // started.
        EXPECT_EQ(timer_interval_ms(c.timer), c.interval);
    }
    w.advance_to(3000);
    EXPECT_EQ(w.polls, 3);  // one poll per second
}

TEST(WindowTimers, BurstOfLayoutChangesSavesOnce500msAfterTheFirst)
{
    FakeWindow w;
    w.advance_to(1000);
    for (int i = 0; i < 10; ++i) {
        w.advance_to(1000 + i * 10);
        w.set(&TimerInputs::directory_layout_dirty, true);
    }
    // Ten changes between 1000 and 1090, but the first alone starts the timer, so the save comes
    // at 1500 and not at 1590.
    EXPECT_EQ(w.timer(ShellTimer::LayoutSave).starts, 1);
    w.advance_to(5000);
    EXPECT_EQ(w.saves, (std::vector<long long>{1500}));
    EXPECT_FALSE(w.in.directory_layout_dirty);
    EXPECT_FALSE(w.timer(ShellTimer::LayoutSave).active());

    // A change after the save starts a new interval.
    w.set(&TimerInputs::directory_layout_dirty, true);
    w.advance_to(6000);
    EXPECT_EQ(w.saves, (std::vector<long long>{1500, 5500}));
}

TEST(WindowTimers, RefreshRequestsGatherFor150ms)
{
    FakeWindow w;
    w.set_page(2);  // no periodic refresh in the way
    w.advance_to(100);
    w.set(&TimerInputs::directory_refresh_pending, true);
    w.advance_to(200);
    w.set(&TimerInputs::directory_refresh_pending, true);  // already pending: no restart
    w.advance_to(1000);
    // 100 + 150: the request at 200 joins the first one instead of moving the refresh to 350.
    EXPECT_EQ(w.refreshes, (std::vector<long long>{250}));
    EXPECT_FALSE(w.in.directory_refresh_pending);
}

TEST(WindowTimers, PeriodicRefreshOnlyOnDirectoryViewsAndWhenNothingIsOpen)
{
    FakeWindow w;
    w.advance_to(30000);
    EXPECT_EQ(w.refreshes, (std::vector<long long>{30000}));

    // Search open: the tick passes without a refresh; the next one refreshes.
    w.set(&TimerInputs::search_open, true);
    // The timer keeps running while something is open and just its ticks at 60000 and 90000 are
    // skipped, so the next refresh falls on 120000 and not 30 s after closing.
    w.advance_to(60000);
    EXPECT_EQ(w.refreshes.size(), 1u);
    w.set(&TimerInputs::search_open, false);
    w.set(&TimerInputs::asset_details_open, true);
    w.advance_to(90000);
    EXPECT_EQ(w.refreshes.size(), 1u);
    w.set(&TimerInputs::asset_details_open, false);
    w.advance_to(120000);
    EXPECT_EQ(w.refreshes.back(), 120000);

    // Settings stops it; returning to the reminders view starts a fresh interval.
    w.set_page(2);
    EXPECT_FALSE(w.timer(ShellTimer::PeriodicRefresh).active());
    w.advance_to(170000);
    EXPECT_EQ(w.refreshes.back(), 120000);
    // Started anew at 170000, so due at 200000. Had the old count gone on, a tick at 180000 would
    // show in the check at 199999.
    w.set_page(13);
    w.advance_to(199999);
    EXPECT_EQ(w.refreshes.back(), 120000);
    w.advance_to(200000);
    EXPECT_EQ(w.refreshes.back(), 200000);

    // Switching between two directory views keeps the countdown.
    w.advance_to(210000);
    w.set_page(9);
    w.set_page(8);
    // Counted from the tick at 200000; a restart by the page changes at 210000 would have put it
    // at 240000.
    w.advance_to(230000);
    EXPECT_EQ(w.refreshes.back(), 230000);
}

TEST(WindowTimers, PeriodicRefreshSkipsWhileARebuildIsPending)
{
    FakeWindow w;
    // Pending set just before the tick: the tick skips, the 150 ms rebuild runs.
    w.advance_to(29900);
    w.set(&TimerInputs::directory_refresh_pending, true);
    w.advance_to(30000);
    EXPECT_TRUE(w.refreshes.empty());
    w.advance_to(30100);
    // Pending since 29900, so the rebuild runs at 30050. A second entry at 30000 would mean the
    // directory was read twice within 50 ms.
    EXPECT_EQ(w.refreshes, (std::vector<long long>{30050}));
}

TEST(WindowTimers, AccountFieldsHide30sAfterShowingWithoutExtension)
{
    FakeWindow w;
    w.advance_to(1000);
    w.set(&TimerInputs::show_account_fields, true);
    w.advance_to(20000);
    w.set(&TimerInputs::show_account_fields, true);  // shown again: not extended
    w.advance_to(40000);
    // 1000 + 30000. An extension by the second request at 20000 would have kept the fields shown
    // until 50000.
    EXPECT_EQ(w.hidden_at, (std::vector<long long>{31000}));
    EXPECT_FALSE(w.timer(ShellTimer::AccountFieldsHide).active());

    // Hidden early by the controller, shown again: a fresh 30 s.
    w.set(&TimerInputs::show_account_fields, true);
    w.advance_to(45000);
    w.set(&TimerInputs::show_account_fields, false);
    w.set(&TimerInputs::show_account_fields, true);
    // Shown at 40000, they would have hidden at 70000; hiding and showing at 45000 moves that to
    // 75000, so they must still be there 1 ms before.
    w.advance_to(74999);
    EXPECT_TRUE(w.in.show_account_fields);
    w.advance_to(75000);
    EXPECT_FALSE(w.in.show_account_fields);
}
