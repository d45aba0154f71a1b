/*
 * Checks that post_to_window carries work from a worker thread to the window's own thread, and
 * drops it once the window is gone. The worker is joined before the queue is drained, so each test
 * decides when the posted closures may run.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include <thread>

#include "main/window/ui_posting.h"

using namespace pelvo;
using namespace std::chrono_literals;

namespace {

// No event loop runs in these tests, so posted closures wait for this call.
void drain() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

}  // namespace

TEST(UiPosting, WorkerProgressArrivesOnTheUiThreadInOrder)
{
    // The port check posts through its own listener
    // (tests/port_checks/port_check_controller_test.cpp).
    auto w = new_app_window();
    const WeakWindow weak = downgrade_app_window(*w);
    std::thread worker([weak] {
        for (const int percent : {40, 70})
            post_to_window(weak, [percent](AppWindowInterface& w) { w.discovery()->setDiscoveryProgress(percent); });
    });
    worker.join();
    // Nothing touched the window from the worker.
    EXPECT_EQ(w->discovery()->discoveryProgress(), 0);
    drain();
    // Ending at 70 shows that 40 ran first.
    EXPECT_EQ(w->discovery()->discoveryProgress(), 70);
}

TEST(UiPosting, ClosuresForAClosedWindowAreDropped)
{
    auto w = new_app_window();
    const WeakWindow weak = downgrade_app_window(*w);
    int runs = 0;
    std::thread worker([weak, &runs] {
        post_to_window(weak, [&runs](AppWindowInterface&) { ++runs; });
    });
    worker.join();
    w.reset();
    drain();
    EXPECT_EQ(runs, 0);
}
