/*
 * Makes a disk backup through the preferences controller and waits for its worker by running the
 * Qt event loop until the busy flag drops. The same controller is then given a demo workspace,
 * where the request must be refused with a status message.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>

#include <chrono>
#include <filesystem>
#include <thread>

#include "main/window/app_window.h"
#include "storage/workspace.h"
#include "support/fakes.h"
#include "support/temp_dir.h"

using namespace pelvo;
using test::status_text;

TEST(CreateBackupNow, WritesABackupOrShowsTheRefusal)
{
    test::TempDir dir;
    auto ws = open_workspace_in(dir.path());
    ASSERT_TRUE(ws);
    auto window = new_app_window();
    auto db = std::make_shared<Workspace>(std::move(*ws));
    window->preferences()->attach(db);
    window->preferences()->setBackupRetention(0);
    window->preferences()->createBackupNow();
    // Copied and checked on a worker; the button waits meanwhile.
    EXPECT_TRUE(window->preferences()->backupBusy());
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Events are processed in the loop so the worker's end can reach the controller; the deadline
    // keeps a stuck backup from hanging the test.
    while (window->preferences()->backupBusy() && std::chrono::steady_clock::now() < until) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_FALSE(window->status()->statusIsError()) << status_text(*window);
    const std::string message = status_text(*window);
    ASSERT_EQ(message.rfind("Backup created: ", 0), 0u) << message;
    // "Backup created: " is 16 characters long; the path follows it.
    EXPECT_TRUE(std::filesystem::exists(message.substr(16)));

    auto demo = open_demo_database();
    ASSERT_TRUE(demo);
    *db = std::move(*demo);
    // The workspace was replaced inside the shared object, so no second attach is needed.
    window->preferences()->createBackupNow();
    EXPECT_TRUE(window->status()->statusIsError());
    EXPECT_EQ(status_text(*window), "Demo workspaces do not create disk backups");
}
