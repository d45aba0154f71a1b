// The window's close while a backup the user asked for is written: the
// window stays and says why, then closes by itself once the backup is done.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTest>
#include <QWindow>

#include <filesystem>

#include "main/shell/window_shell.h"
#include "main/window/app_window.h"
#include "storage/sqlite.h"
#include "storage/workspace.h"
#include "support/temp_dir.h"

using namespace pelvo;

namespace {

// A closed last window would quit the test's application for good.
class NoQuitOnLastClose {
public:
    NoQuitOnLastClose() { QGuiApplication::setQuitOnLastWindowClosed(false); }
    ~NoQuitOnLastClose() { QGuiApplication::setQuitOnLastWindowClosed(m_was); }

private:
    bool m_was = QGuiApplication::quitOnLastWindowClosed();
};

}  // namespace

TEST(WindowShellClose, AWindowClosedWhileABackupIsWrittenClosesOnceItIsDone)
{
    const NoQuitOnLastClose no_quit;
    test::TempDir tmp;
    auto ws = open_workspace_in(tmp.path());
    ASSERT_TRUE(ws.has_value()) << ws.error().debug();
    auto workspace = std::make_shared<Workspace>(std::move(*ws));
    auto app = new_app_window();
    app->preferences()->attach(workspace);
    QWindow view;
    WindowShell shell;
    shell.setApp(app.get());
    shell.setKeyWindow(&view);
    view.show();

    app->preferences()->createBackupNow();
    // Refused until the backup's result has reached the window, however far
    // its worker has come: no event has run since it started.
    EXPECT_FALSE(view.close());
    EXPECT_TRUE(view.isVisible());
    EXPECT_EQ(app->status()->statusMessage().toStdString(), kCloseWaitsForBackupText);
    EXPECT_TRUE(app->status()->statusIsNotice());

    ASSERT_TRUE(QTest::qWaitFor([&] { return !view.isVisible(); }, 60000));
    const std::string said = app->status()->statusMessage().toStdString();
    ASSERT_TRUE(said.starts_with("Backup created: ")) << said;
    EXPECT_TRUE(std::filesystem::exists(said.substr(16)));

    // With nothing to finish a close goes through at once.
    view.show();
    EXPECT_TRUE(view.close());
}
