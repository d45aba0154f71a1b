// The controller's whole road against the HTTPS stand-in: check, offer,
// download with progress, cancel, verification, backup and hand-off to stub
// installers; and the schedule with fixed clocks.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

#include <fstream>
#include <thread>

#include "main/window/app_window.h"
#include "main/window/joined_workers.h"
#include "package_files.h"
#include "release_stand_in.h"
#include "signing_key.h"
#include "storage/app_settings.h"
#include "storage/backup.h"
#include "storage/sqlite.h"
#include "storage/workspace.h"
#include "support/other_program.h"
#include "support/fakes.h"
#include "support/restore_steps.h"
#include "support/settings_db.h"
#include "support/lock_waits.h"
#include "support/temp_dir.h"
#include "support/work_in_flight.h"
#include "support/window_stalls.h"
#include "updates/build_settings.h"
#include "updates/update_events.h"

using namespace pelvo;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

// Runs the event loop (progress posts) until the condition holds; the limit
// only ends a broken test.
bool settle(const std::function<bool()>& condition)
{
    for (int i = 0; i < 3000 && !condition(); ++i) {
        QCoreApplication::processEvents();
        std::this_thread::sleep_for(10ms);
    }
    QCoreApplication::processEvents();
    return condition();
}

class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : m_name(name)
    {
        if (const char* old = std::getenv(name))
            m_old = old;
        value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { m_old ? ::setenv(m_name, m_old->c_str(), 1) : ::unsetenv(m_name); }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

class UpdatesFlow : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (auto why = server.start())
            GTEST_SKIP() << why->c_str();
        // Before the workspace's connection opens.
        ASSERT_TRUE(test::watch_lock_waits());
        auto opened = open_workspace_in(data.path());
        ASSERT_TRUE(opened.has_value());
        ws = std::make_shared<Workspace>(std::move(*opened));
        u()->attach(ws);
        u()->setUpdateSource(source());
        u()->setQuit([this] { ++quits; });
        window->attachPlatform(services.services());
        publish("0.7.0");
    }

    UpdatesController* u() { return window->updates(); }
    UpdateSource source() { return UpdateSource{server.site(), "127.0.0.1", {key.public_key()}}; }
    sqlite3* db() { return ws->db(); }
    std::string setting(const char* key) { return read_setting(db(), key).value_or("<none>"); }
    std::vector<std::string> queued()
    {
        std::vector<std::string> names;
        for (const auto& e : read_queued_events(db()))
            names.push_back(e.event);
        return names;
    }

    // A signed feed offering a deb and an AppImage of that version.
    void publish(const std::string& version, bool sign = true)
    {
        const std::string base = server.site() + "/downloads/v" + version + "/pelvo-v" + version + "-linux-x86_64.";
        auto entry = [&](const char* format, const char* suffix, const std::string& bytes) {
            return std::string(R"({"platform":"linux","arch":"x86_64","format":")") + format + R"(","url":")" + base +
                   suffix + R"(","size":)" + std::to_string(bytes.size()) + R"(,"sha256":")" + sha256_hex(bytes) + "\"}";
        };
        const std::string feed = R"({"schema":1,"version":")" + version + R"(","download_url":")" + server.site() +
                                 R"(/downloads.html","summary":"Faster start-up.","packages":[)" +
                                 entry("deb", "deb", deb) + "," + entry("appimage", "AppImage", appimage) + "]}";
        server.serve("/release.json", feed);
        server.serve("/release.json.sig", sign ? key.sign(feed) : test::SigningKey().sign(feed));
        server.serve("/downloads/v" + version + "/pelvo-v" + version + "-linux-x86_64.deb", deb);
        server.serve("/downloads/v" + version + "/pelvo-v" + version + "-linux-x86_64.AppImage", appimage);
    }

    // The poll timer's body run until the window shows the check or the job
    // has ended.
    void finish_check()
    {
        ASSERT_TRUE(settle([this] {
            u()->pollUpdateCheck();
            return !u()->updateCheckRunning();
        }));
    }
    void check()
    {
        u()->checkForUpdates();
        finish_check();
    }
    void finish_job()
    {
        ASSERT_TRUE(settle([this] {
            u()->pollUpdateInstall();
            return !u()->updateBusy();
        }));
    }
    [[nodiscard]] int automatic_backups() const
    {
        int n = 0;
        std::error_code ec;
        for (fs::directory_iterator it(data.path() / "backups", ec), end; !ec && it != end; it.increment(ec))
            n += it->path().filename().string().starts_with("pelvo-backup-");
        return n;
    }
    [[nodiscard]] bool downloads_requested() const
    {
        for (const auto& r : server.requests())
            if (r["path"].get<std::string>().starts_with("/downloads/"))
                return true;
        return false;
    }

    test::ReleaseStandIn server;
    test::SigningKey key;
    test::TempDir data;
    test::TempDir bin;
    WorkspaceDb ws;
    std::unique_ptr<AppWindowInterface> window = new_app_window();
    int quits = 0;
    test::FakeServices services;
    [[nodiscard]] std::int64_t wall() const { return services.clock->wall_seconds(); }
    const fs::path marker = bin.path() / "marker";
    const std::string deb = std::string(200000, 'd');
    // The "AppImage" records that it ran, with its mode and its APPIMAGE.
    const std::string appimage = "#!/bin/sh\nstat -L -c %a \"$0\" > '" + marker.string() + "'\necho \"${APPIMAGE-unset}\" >> '" +
                                 marker.string() + "'\n";
};

}  // namespace

TEST_F(UpdatesFlow, CheckOffersTheNewerReleaseAndSendsTheReports)
{
    test::put_setting(db(), "update_reports", "1");
    u()->setUpdateReports(true);
    u()->saveUpdateSettings();
    check();
    EXPECT_FALSE(u()->updateCheckRunning());
    EXPECT_EQ(u()->availableUpdateVersion(), "0.7.0");
    EXPECT_EQ(u()->updateCheckStatus(), "PELVO 0.7.0 is available. Faster start-up.");
    EXPECT_EQ(setting("update_last_check"), std::to_string(wall()));
    EXPECT_EQ(setting("update_last_attempt"), std::to_string(wall()));
    // "check" went out with this exchange; "offered" waits for the next.
    EXPECT_EQ(queued(), (std::vector<std::string>{"offered"}));
    const auto requests = server.requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[2]["path"], "/api/client-events");
    EXPECT_NE(requests[2]["body"].get<std::string>().find(R"("event":"check")"), std::string::npos);

    // The same release again: no second "offered".
    check();
    EXPECT_TRUE(queued().empty());

    // The offer survives a restart from the cached copy, checked again.
    auto again = new_app_window();
    again->updates()->attach(ws);
    again->updates()->setUpdateSource(source());
    again->updates()->startUpdates();
    EXPECT_EQ(again->updates()->availableUpdateVersion(), "0.7.0");
    // A cached copy whose signature no longer fits is not shown.
    (void)write_setting(db(), "update_cached_release", setting("update_cached_release") + " ");
    auto third = new_app_window();
    third->updates()->attach(ws);
    third->updates()->setUpdateSource(source());
    third->updates()->startUpdates();
    EXPECT_EQ(third->updates()->availableUpdateVersion(), "");
}

TEST_F(UpdatesFlow, AnOlderOrEqualReleaseIsUpToDate)
{
    // From a window that was offered a release: the offer goes.
    check();
    ASSERT_EQ(u()->availableUpdateVersion(), "0.7.0");
    publish(kRunningVersion);
    check();
    EXPECT_EQ(u()->availableUpdateVersion(), "");
    EXPECT_EQ(u()->updateCheckStatus(), QString("PELVO %1 is up to date.").arg(kRunningVersion));
    u()->downloadUpdate();
    EXPECT_EQ(u()->updateStatusText(), "No newer version is available");
    EXPECT_FALSE(u()->updateBusy());
}

TEST_F(UpdatesFlow, AWrongSignatureIsRefusedAndNothingIsDownloaded)
{
    publish("0.7.0", false);
    check();
    EXPECT_EQ(u()->updateCheckStatus(), kUnsafeRelease);
    EXPECT_EQ(u()->availableUpdateVersion(), "");
    EXPECT_EQ(setting("update_cached_release"), "<none>");
    u()->downloadUpdate();
    EXPECT_EQ(u()->updateStatusText(), "Check for updates first");
    EXPECT_FALSE(u()->updateBusy());
    EXPECT_FALSE(downloads_requested());
}

TEST_F(UpdatesFlow, DebIsDownloadedVerifiedBackedUpAndHandedToXdgOpen)
{
    ScopedEnv no_appimage("APPIMAGE", std::nullopt);
    const fs::path opened = bin.path() / "opened";
    // Written aside and renamed, so the test never reads the file half written.
    write_file(bin.path() / "xdg-open",
               "#!/bin/sh\nprintf '%s' \"$1\" > '" + opened.string() + ".part' && mv '" + opened.string() + ".part' '" +
                   opened.string() + "'\n",
               0700);
    ScopedEnv path("PATH", bin.path().string() + ":" + std::getenv("PATH"));
    // The user keeps 12 backups: an installation must not prune to fewer.
    test::put_setting(db(), "backup_retention", "12");
    fs::create_directories(data.path() / "backups");
    for (int i = 0; i < 10; ++i)
        fs::copy_file(data.path() / "pelvo.db", data.path() / "backups" / ("pelvo-backup-" + std::to_string(1000 + i) + ".db"));
    check();

    u()->downloadUpdate();
    EXPECT_TRUE(u()->updateBusy());
    EXPECT_EQ(u()->updateStatusText(), "Starting download...");
    finish_job();
    EXPECT_FALSE(u()->updateBusy());
    ASSERT_TRUE(u()->updatePackageReady()) << u()->updateStatusText().toStdString();
    EXPECT_EQ(u()->updateProgress(), 1.0);
    EXPECT_TRUE(u()->updateStatusText().startsWith("Download verified."));

    // A retention that cannot be read is not replaced by the default: no
    // backup, none pruned, nothing handed over, and the package stays.
    ASSERT_TRUE(db::exec(db(), "CREATE TEMP TABLE app_settings(x)"));
    u()->installUpdate();
    EXPECT_FALSE(u()->updateBusy());
    EXPECT_TRUE(u()->updateStatusText().startsWith("Could not back up workspace: the settings could not be read: "))
        << u()->updateStatusText().toStdString();
    EXPECT_TRUE(u()->updatePackageReady());
    EXPECT_EQ(automatic_backups(), 10);
    EXPECT_FALSE(fs::exists(opened));
    ASSERT_TRUE(db::exec(db(), "DROP TABLE temp.app_settings"));

    u()->installUpdate();
    EXPECT_TRUE(u()->updateBusy());
    EXPECT_EQ(u()->updateStatusText(), "Verifying package before installation...");
    finish_job();
    EXPECT_EQ(u()->updateStatusText(), "System installer opened. Complete the installation, then restart PELVO.");
    EXPECT_TRUE(u()->updatePackageReady());
    EXPECT_EQ(quits, 0);
    ASSERT_TRUE(settle([&] { return fs::exists(opened); }));
    std::ifstream in(opened);
    const std::string handed{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(handed, (data.path() / "updates" / "0.7.0" / "pelvo-v0.7.0-linux-x86_64.deb").string());
    EXPECT_EQ(automatic_backups(), 11);
}

TEST_F(UpdatesFlow, AppImageStartsAndTheProgramQuits)
{
    ScopedEnv old("APPIMAGE", "/opt/old.AppImage");
    check();
    u()->downloadUpdate();
    finish_job();
    ASSERT_TRUE(u()->updatePackageReady()) << u()->updateStatusText().toStdString();
    u()->installUpdate();
    finish_job();
    EXPECT_EQ(quits, 1);
    ASSERT_TRUE(settle([&] { return fs::exists(marker) && fs::file_size(marker) > 4; }));
    std::ifstream in(marker);
    const std::string ran{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(ran, "700\nunset\n");
}

TEST_F(UpdatesFlow, CancelThenASecondTryVerifies)
{
    ScopedEnv no_appimage("APPIMAGE", std::nullopt);
    test::put_setting(db(), "update_reports", "1");
    u()->setUpdateReports(true);
    check();
    server.control({{"throttle", {{"/downloads/v0.7.0/pelvo-v0.7.0-linux-x86_64.deb", 40000}}}});
    u()->downloadUpdate();
    ASSERT_TRUE(settle([this] { return u()->updateProgress() > 0.0; }));
    EXPECT_TRUE(u()->updateStatusText().startsWith("Downloading: "));
    u()->cancelUpdateDownload();
    finish_job();
    EXPECT_EQ(u()->updateStatusText(), kUpdateCancelled);
    EXPECT_FALSE(u()->updatePackageReady());
    EXPECT_EQ(queued().back(), "download_cancelled");

    server.control(nlohmann::json::object());
    u()->downloadUpdate();
    finish_job();
    EXPECT_TRUE(u()->updatePackageReady());
    EXPECT_EQ(queued().back(), "download_verified");
}

TEST_F(UpdatesFlow, ATamperedOrVanishedPackageRunsNothing)
{
    ScopedEnv no_appimage("APPIMAGE", std::nullopt);
    const fs::path opened = bin.path() / "opened";
    write_file(bin.path() / "xdg-open", "#!/bin/sh\ntouch '" + opened.string() + "'\n", 0700);
    ScopedEnv path("PATH", bin.path().string() + ":" + std::getenv("PATH"));
    check();
    server.serve("/downloads/v0.7.0/pelvo-v0.7.0-linux-x86_64.deb", std::string(deb.size(), 'x'));
    u()->downloadUpdate();
    finish_job();
    EXPECT_EQ(u()->updateStatusText(), "Package checksum does not match the release. Nothing was installed.");
    EXPECT_FALSE(u()->updatePackageReady());

    server.serve("/downloads/v0.7.0/pelvo-v0.7.0-linux-x86_64.deb", deb);
    u()->downloadUpdate();
    finish_job();
    ASSERT_TRUE(u()->updatePackageReady());
    // Changed after the download: the check before installing refuses it.
    write_file(data.path() / "updates" / "0.7.0" / "pelvo-v0.7.0-linux-x86_64.deb", std::string(deb.size(), 'x'));
    u()->installUpdate();
    finish_job();
    EXPECT_EQ(u()->updateStatusText(), "Package checksum does not match the release. Nothing was installed.");
    EXPECT_FALSE(u()->updatePackageReady());
    // The refused package is let go: "Install" has nothing to check.
    u()->installUpdate();
    EXPECT_FALSE(u()->updateBusy());
    EXPECT_EQ(automatic_backups(), 0);
    EXPECT_FALSE(fs::exists(opened));
}

// The program's end during the backup before an installation finishes that
// backup: it is whole and one a restore accepts, and nothing unfinished stays.
TEST_F(UpdatesFlow, TheEndFinishesTheBackupBeforeAnInstallation)
{
    ScopedEnv no_appimage("APPIMAGE", std::nullopt);
    ASSERT_TRUE(test::add_bulk_sites(db()));
    check();
    u()->downloadUpdate();
    finish_job();
    ASSERT_TRUE(u()->updatePackageReady()) << u()->updateStatusText().toStdString();
    u()->installUpdate();
    const fs::path backups = data.path() / "backups";
    auto made = [&] {
        return test::files_in(backups, [](const std::string& name) {
            return is_automatic_backup_name(name) && !is_unfinished_name(name);
        });
    };
    ASSERT_TRUE(test::caught_in_flight([&] { return !test::unfinished_in(backups).empty(); },
                                       [&] { return !made().empty(); }))
        << "the backup was done before it was seen being written";

    JoinedWorkers::stop_and_join_every();

    EXPECT_EQ(test::unfinished_in(backups), std::vector<fs::path>{});
    ASSERT_EQ(made().size(), 1u);
    const Status accepted = test::check_backup(made()[0]);
    EXPECT_TRUE(accepted.has_value()) << accepted.error().debug();
}

TEST_F(UpdatesFlow, DemoWorkspaceAndARunningJobIgnoreTheButtons)
{
    check();
    window->navigation()->setSampleMode(true);
    const QString before = u()->updateStatusText();
    u()->downloadUpdate();
    u()->checkForUpdates();
    EXPECT_EQ(u()->updateStatusText(), before);
    EXPECT_FALSE(u()->updateBusy());
    EXPECT_FALSE(u()->updateCheckRunning());
    window->navigation()->setSampleMode(false);
    u()->downloadUpdate();
    u()->downloadUpdate();  // a job runs: nothing
    u()->installUpdate();
    EXPECT_EQ(u()->updateStatusText(), "Starting download...");
    finish_job();
}

TEST_F(UpdatesFlow, Schedule)
{
    u()->setUpdateAutoCheck(true);
    test::put_setting(db(), "update_auto_check", "1");
    struct Case {
        const char* name;
        std::int64_t since_check, since_attempt;
        bool starts;
    };
    const Case cases[] = {
        {"checked 23 hours ago", 23 * 3600, 23 * 3600, false},
        {"a day ago, attempted half an hour ago", 86400, 1800, false},
        {"a day ago, attempted an hour ago", 86400, 3600, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::put_setting(db(), "update_last_check", std::to_string(wall() - c.since_check));
        test::put_setting(db(), "update_last_attempt", std::to_string(wall() - c.since_attempt));
        services.clock->advance(61s);
        u()->pollUpdateCheck();
        EXPECT_EQ(u()->updateCheckRunning(), c.starts);
        if (c.starts) {
            finish_check();
        }
    }
    // Within the minute nothing is re-evaluated.
    test::put_setting(db(), "update_last_check", "0");
    u()->pollUpdateCheck();
    EXPECT_FALSE(u()->updateCheckRunning());

    // Reports on with something queued: a report-only exchange that leaves the texts.
    u()->setUpdateAutoCheck(false);
    test::put_setting(db(), "update_reports", "1");
    u()->setUpdateReports(true);
    u()->saveUpdateSettings();
    ASSERT_TRUE(queue_update_event(db(), "check", std::nullopt, std::nullopt));
    const QString status = u()->updateCheckStatus();
    server.forget_requests();
    services.clock->advance(61s);
    u()->pollUpdateCheck();
    finish_check();
    EXPECT_EQ(u()->updateCheckStatus(), status);
    EXPECT_EQ(setting("update_pending_events"), "[]");
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0]["method"], "POST");
}

// Another program holding the workspace's lock: the poll timer's turns do
// not wait for it. A minute's turn that cannot read starts nothing and the
// next reads again; a check's result shows at once and is stored with the
// sent reports once the lock goes; a user's check goes without its report.
TEST_F(UpdatesFlow, ThePollNeverWaitsForAnotherProgramsLock)
{
    u()->setUpdateAutoCheck(true);
    test::put_setting(db(), "update_auto_check", "1");
    test::put_setting(db(), "update_reports", "1");
    u()->setUpdateReports(true);
    u()->saveUpdateSettings();
    const std::string day_ago = std::to_string(wall() - 86400);
    test::put_setting(db(), "update_last_check", day_ago);
    test::put_setting(db(), "update_last_attempt", std::to_string(wall() - 3600));
    ASSERT_TRUE(queue_update_event(db(), "check", std::nullopt, std::nullopt));

    auto other = test::other_program_connection(ws->path.value());
    ASSERT_TRUE(other.has_value());
    const auto hold = [&] { ASSERT_TRUE(db::exec(other->get(), "BEGIN EXCLUSIVE")); };
    const auto release = [&] { ASSERT_TRUE(db::exec(other->get(), "COMMIT")); };
    const auto seen_by_other = [&](const char* key) { return read_setting(other->get(), key).value_or("<none>"); };
    const std::int64_t waited_before = test::lock_waited_ms();
    qint64 longest_ms = 0;
    const auto poll = [&] {
        test::OwnTime took;
        u()->pollUpdateCheck();
        longest_ms = std::max(longest_ms, took.elapsed_ms());
        return !u()->updateCheckRunning();
    };

    hold();
    services.clock->advance(61s);
    poll();
    EXPECT_FALSE(u()->updateCheckRunning());
    EXPECT_TRUE(server.requests().empty());
    release();

    // The next minute's turn starts the check; the lock comes back before
    // its result is stored.
    services.clock->advance(61s);
    poll();
    ASSERT_TRUE(u()->updateCheckRunning());
    hold();
    ASSERT_TRUE(settle(poll));
    EXPECT_EQ(u()->availableUpdateVersion(), "0.7.0");
    EXPECT_EQ(seen_by_other("update_last_check"), day_ago);
    EXPECT_EQ(seen_by_other("update_cached_release"), "<none>");
    // No other check starts meanwhile, the user's neither.
    services.clock->advance(61s);
    poll();
    u()->checkForUpdates();
    EXPECT_FALSE(u()->updateCheckRunning());
    release();
    poll();
    EXPECT_EQ(setting("update_last_check"), std::to_string(wall()));
    EXPECT_NE(setting("update_cached_release"), "<none>");
    // The sent report left the queue with the result; "offered" waits for the next.
    EXPECT_EQ(queued(), (std::vector<std::string>{"offered"}));
    EXPECT_EQ(server.requests().size(), 3u);

    // A user's check under the lock goes at once, without its report, and
    // its result is stored once the lock goes.
    hold();
    services.clock->set_wall_seconds(wall() + 10);
    const std::int64_t waited = test::lock_waited_ms();
    test::OwnTime asked;
    u()->checkForUpdates();
    EXPECT_EQ(test::lock_waited_ms() - waited, 0) << "the user's check waited for the lock";
    EXPECT_LE(asked.elapsed_ms(), test::kLockWaitBoundMs);
    EXPECT_TRUE(u()->updateCheckRunning());
    ASSERT_TRUE(settle(poll));
    release();
    poll();
    EXPECT_EQ(setting("update_last_check"), std::to_string(wall()));
    // The queue could not be read for it: "offered" is still queued.
    EXPECT_EQ(queued(), (std::vector<std::string>{"offered"}));
    EXPECT_EQ(test::lock_waited_ms() - waited_before, 0) << "a poll waited for the lock";
    EXPECT_LE(longest_ms, test::kLockWaitBoundMs) << "a poll waited for a read that waits for the lock";
}

TEST_F(UpdatesFlow, StartUpArmsTheFirstCheckOnlyWhenNeeded)
{
    struct Case {
        const char* name;
        const char* auto_check;
        const char* reports;
        std::int64_t since_check;  // -1: never checked
        bool armed;
    };
    const Case cases[] = {
        {"both off", "0", "0", -1, false},
        {"daily check, never checked", "1", "0", -1, true},
        {"daily check, checked 23 hours ago", "1", "0", 23 * 3600, false},
        {"reports only", "0", "1", -1, true},
    };
    // Each window starts its first check 2 s after start-up, if at all; the
    // last one always does, and once it has, every earlier one has had its
    // turn.
    std::vector<std::unique_ptr<AppWindowInterface>> windows;
    std::vector<std::unique_ptr<QSignalSpy>> started;
    auto start_window = [&](const Case& c) {
        test::put_setting(db(), "update_auto_check", c.auto_check);
        test::put_setting(db(), "update_reports", c.reports);
        if (c.since_check >= 0)
            test::put_setting(db(), "update_last_check", std::to_string(wall() - c.since_check));
        else
            test::drop_setting(db(), "update_last_check");
        auto& w = windows.emplace_back(new_app_window());
        started.push_back(std::make_unique<QSignalSpy>(w->updates(), &UpdatesController::updateCheckRunningChanged));
        w->updates()->attach(ws);
        w->updates()->setUpdateSource(source());
        w->attachPlatform(services.services());
        w->updates()->startUpdates();
        EXPECT_EQ(w->updates()->updateCurrentVersion(), kRunningVersion);
        EXPECT_FALSE(w->updates()->updateCheckRunning());
    };
    for (const auto& c : cases)
        start_window(c);
    start_window(cases[1]);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !started.back()->isEmpty(); }, 20000));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(!started[i]->isEmpty(), cases[i].armed);
    }
    // Not configured: says so and arms nothing.
    auto w = new_app_window();
    w->updates()->attach(ws);
    w->updates()->setUpdateSource(std::nullopt);
    QSignalSpy unconfigured(w->updates(), &UpdatesController::updateCheckRunningChanged);
    w->updates()->startUpdates();
    EXPECT_EQ(w->updates()->updateCheckStatus(), kUpdatesNotConfigured);
    // Its turn comes after the last window's.
    start_window(cases[1]);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !started.back()->isEmpty(); }, 20000));
    EXPECT_TRUE(unconfigured.isEmpty());
}
