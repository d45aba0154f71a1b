/*
 * Checks the window's callback slots: how a handler is installed, called, replaced and looked up
 * by name. Calling a slot runs its handler at once on the same thread; calls without a handler,
 * from within the same handler or from another thread are dropped. The registry exposes each slot
 * under one name, with the side that installs its handler.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <set>
#include <string>
#include <thread>

#include "main/window/app_window.h"

using namespace pelvo;

TEST(Callback, HandlerRunsSynchronouslyWithItsArguments)
{
    auto window = new_app_window();
    std::vector<std::string> seen;
    window->onCopyTableCells([&](int table, int row, int column) {
        seen.push_back(std::to_string(table) + "|" + std::to_string(row) + "|" + std::to_string(column));
    });
    window->copyTableCells(5, -1, 3);
    // Stops here if the handler did not run, since the next line reads the first element.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], "5|-1|3");
}

TEST(Callback, WithoutAHandlerNothingHappens)
{
    auto window = new_app_window();
    const int page = window->navigation()->currentPage();
    window->navigation()->openPage(2);
    // Opening a page only asks the handler; the call does not change the current page by itself.
    EXPECT_EQ(window->navigation()->currentPage(), page);
    EXPECT_FALSE(find_callback(*window, "open-page")->installed());
}

TEST(Callback, InstallingReplacesTheHandler)
{
    auto window = new_app_window();
    int first = 0;
    int second = 0;
    window->navigation()->onOpenPage([&](int) { ++first; });
    window->navigation()->onOpenPage([&](int) { ++second; });
    window->navigation()->openPage(1);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // The count covers both installations although only the last handler is kept.
    EXPECT_EQ(find_callback(*window, "open-page")->installCount(), 2);
}

TEST(Callback, ANestedCallOfTheSameCallbackIsIgnored)
{
    auto window = new_app_window();
    int runs = 0;
    window->navigation()->onOpenPage([&](int page) {
        ++runs;
        // If this inner call got through, it would call itself without end.
        window->navigation()->openPage(page + 1);
    });
    window->navigation()->openPage(0);
    EXPECT_EQ(runs, 1);
    // The handler is back in its slot afterwards.
    window->navigation()->openPage(0);
    EXPECT_EQ(runs, 2);
}

TEST(Callback, CallsFromAnotherThreadDoNothing)
{
    auto window = new_app_window();
    int runs = 0;
    window->navigation()->onOpenPage([&](int) { ++runs; });
    std::thread worker([&] { window->navigation()->openPage(4); });
    // The join comes before the reads, as runs is a plain int without synchronisation.
    worker.join();
    EXPECT_EQ(runs, 0);
    // A call dropped for its thread is not counted as an invocation either.
    EXPECT_EQ(find_callback(*window, "open-page")->invocations(), 0);
}

TEST(Callback, GuardedHandlersNeedTheirThreadAndTheWindow)
{
    auto window = new_app_window();
    int runs = 0;
    // The guard is called directly here, without a slot, so the thread and lifetime checks are
    // seen to be its own. It must not keep the window alive, or the reset below would not end it.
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

    // After the reset the handler must return before it touches the window reference.
    window.reset();
    handler(6);
    EXPECT_EQ(runs, 1);
}

TEST(Callback, RegistryListsEveryCallbackOnce)
{
    auto window = new_app_window();
    const auto entries = window_callbacks(*window);
    // The servers, sites, ports, port check, records, directory, handover and restore areas have methods, not slots.
    EXPECT_EQ(entries.size(), 78u);
    std::set<std::string> names;
    std::set<CallbackBase*> seen_slots;
    int by_window = 0;
    for (const auto& e : entries) {
        SCOPED_TRACE(e.name);
        // insert reports false for a value already present, so a repeated name or a slot listed
        // twice fails at its own entry.
        EXPECT_TRUE(names.insert(e.name).second);
        EXPECT_TRUE(seen_slots.insert(e.slot).second);
        if (std::string(e.installer) == "window")
            ++by_window;
    }
    EXPECT_EQ(by_window, 5);
}

TEST(Callback, TheWindowHandlesItsOwnPublicCallbacksFromTheStart)
{
    auto window = new_app_window();
    for (const char* name : {"open-server-import", "open-site-import"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(find_callback(*window, name)->installed());
    }
    // Entries with any other installer must start empty, since their handlers come from outside
    // the window.
    for (const auto& e : window_callbacks(*window)) {
        if (std::string(e.installer) != "window")
            EXPECT_FALSE(e.slot->installed()) << e.name;
    }
}
