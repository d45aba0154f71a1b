#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTest>

#include <thread>

#include "main/window/ui_posting.h"

using namespace pelvo;
using namespace std::chrono_literals;

namespace {

void drain() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

}  // namespace

TEST(UiPosting, WorkerProgressArrivesOnTheUiThreadInOrder)
{
    // The port check posts through its own listener
    // (tests/port_checks/port_check_controller_test.cpp).
    auto w = new_app_window();
    const WeakWindow weak = downgrade_app_window(*w);
    std::thread worker([weak] {
        post_discovery_progress(weak, "Reading DNS records", 40);
        post_discovery_progress(weak, "Reading TLS certificates", 70);
    });
    worker.join();
    // Nothing touched the window from the worker.
    EXPECT_EQ(w->discovery()->discoveryProgress(), 0);
    drain();
    EXPECT_EQ(w->discovery()->discoveryProgress(), 70);
    EXPECT_EQ(w->discovery()->discoveryStatusMessage(), "Reading TLS certificates");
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
    w.reset();
    drain();
    EXPECT_EQ(runs, 0);
}
