/*
 * Checks how work posted from another thread reaches the window, and how the relock timer clears
 * shown credentials. Posted closures wait in the UI thread's event queue until a test calls
 * drain(), so a test can look at the window before and after they run. The timer tests move a
 * manual clock instead of sleeping.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <thread>

#include "fakes.h"
#include "main/controller/ui_posting.h"

using namespace pelvo;
using namespace std::chrono_literals;

namespace {

void drain() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

}  // namespace

TEST(UiPosting, WorkerProgressArrivesOnTheUiThreadInOrder)
{
    auto w = new_app_window();
    const WeakWindow weak = downgrade_app_window(*w);
    std::thread worker([weak] {
        post_check_progress(weak, "Checking 192.0.2.1:22", 4, 1);
        post_check_progress(weak, "Checking 192.0.2.1:443", 4, 3);
        post_discovery_progress(weak, "Reading DNS records", 40);
    });
    // Joining first means the three posts are already queued, so the check before drain() proves
    // they are waiting and not just late.
    worker.join();
    // Nothing touched the window from the worker.
    EXPECT_EQ(w->portCheck()->portCheckProgress(), 0.0);
    drain();
    EXPECT_EQ(w->portCheck()->portCheckMessage(), "Checking 192.0.2.1:443");
    // The later post wins: 3 of 4 checks done gives 0.75, where the first alone would give 0.25.
    EXPECT_FLOAT_EQ(w->portCheck()->portCheckProgress(), 0.75F);
    EXPECT_EQ(w->discovery()->discoveryProgress(), 40);
    EXPECT_EQ(w->discovery()->discoveryStatusMessage(), "Reading DNS records");
}

TEST(UiPosting, ProgressWithoutChecksIsZero)
{
    auto w = new_app_window();
    // Starting at 0.5 shows that 0 of 0 writes a zero, and neither divides by it nor keeps the old
    // value.
    w->portCheck()->setPortCheckProgress(0.5);
    apply_check_progress(*w, "No targets", 0, 0);
    EXPECT_EQ(w->portCheck()->portCheckProgress(), 0.0);
}

TEST(UiPosting, ClosuresForAClosedWindowAreDropped)
{
    auto w = new_app_window();
    const WeakWindow weak = downgrade_app_window(*w);
    int runs = 0;
    std::thread worker([weak, &runs] {
        post_to_window(weak, [&runs](AppWindowInterface&) { ++runs; });
        post_discovery_progress(weak, "late", 100);
    });
    worker.join();
    // The order matters: the closures are queued while the window lives, and it is gone before
    // they run.
    w.reset();
    drain();
    EXPECT_EQ(runs, 0);
}

TEST(ShortTimers, RelockHidesRevealedCredentialsOnce)
{
    auto w = new_app_window();
    auto clock = std::make_shared<test::ManualClock>();
    RelockTimer relock(*w, clock, 20ms);
    auto* rec = w->records();
    rec->setAccountUsername("admin");
    rec->setAccountPassword("pw");
    rec->setShowAccountFields(true);
    rec->setRemoveSavedAccount(true);
    relock.restart();
    clock->advance(15ms);
    // This moves the end of the countdown from 20 ms to 35 ms.
    relock.restart();  // a later unlock starts the countdown again
    EXPECT_TRUE(relock.pending());
    clock->advance(10ms);
    EXPECT_EQ(rec->accountPassword(), "pw");  // 25 ms after the first, 10 after the latest
    clock->advance(10ms);
    EXPECT_TRUE(rec->accountPassword().isEmpty());
    EXPECT_TRUE(rec->accountUsername().isEmpty());
    EXPECT_FALSE(rec->showAccountFields());
    EXPECT_FALSE(rec->removeSavedAccount());
    EXPECT_FALSE(relock.pending());

    // Nothing more fires until the next unlock.
    rec->setAccountPassword("again");
    clock->advance(60ms);
    EXPECT_EQ(rec->accountPassword(), "again");
    EXPECT_EQ(clock->pending(), 0u);
}

TEST(ShortTimers, RelockTimerGoesWithItsWindow)
{
    auto w = new_app_window();
    auto clock = std::make_shared<test::ManualClock>();
    RelockTimer relock(*w, clock, 10ms);
    relock.restart();
    EXPECT_TRUE(relock.pending());
    w.reset();
    EXPECT_FALSE(relock.pending());
    clock->advance(20ms);  // the countdown of the closed window is dropped, not run
    relock.restart();      // no window: nothing is scheduled
    EXPECT_EQ(clock->pending(), 0u);
}
