/*
 * Checks that a handler wrapped by guarded() runs only on the window's thread and while the window
 * exists: the worker's call and the call after reset() leave runs unchanged.
 */
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "main/window/app_window.h"

using namespace pelvo;

TEST(WindowCalls, GuardedHandlersNeedTheirThreadAndTheWindow)
{
    auto window = new_app_window();
    int runs = 0;
    auto handler = guarded(downgrade_app_window(*window), [&](AppWindowInterface& w, int page) {
        ++runs;
        w.navigation()->setCurrentPage(page);
    });

    std::thread worker([&] { handler(5); });
    worker.join();
    EXPECT_EQ(runs, 0);

    handler(5);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(window->navigation()->currentPage(), 5);

    window.reset();
    handler(6);
    EXPECT_EQ(runs, 1);
}
