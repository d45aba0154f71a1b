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

TEST(WindowCalls, CallsOfFeaturesNotBuiltSaySoOnTheStatusLine)
{
    struct Case {
        const char* call;
        std::function<void(AppWindowInterface&)> make;
        const char* message;
    };
    const Case cases[] = {
        {"importHostCollection", [](AppWindowInterface& w) { w.collection()->importHostCollection(); },
         "Importing a host collection is not available in this version"},
        {"showCollectionItem", [](AppWindowInterface& w) { w.collection()->showCollectionItem(); },
         "Importing a host collection is not available in this version"},
        {"storeCollectionChoices", [](AppWindowInterface& w) { w.collection()->storeCollectionChoices(); },
         "Importing a host collection is not available in this version"},
        {"applyCollectionImport", [](AppWindowInterface& w) { w.collection()->applyCollectionImport(); },
         "Importing a host collection is not available in this version"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        auto window = new_app_window();
        c.make(*window);
        EXPECT_EQ(window->status()->statusMessage(), c.message);
        EXPECT_TRUE(window->status()->statusIsError());
    }
}
