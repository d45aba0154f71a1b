// The port check dialog's controller: the permission follows what the user
// confirmed, a run starts on a worker thread and reports on the UI thread,
// stop ends it, and a window that is gone takes no posts. The probe is a
// stand-in, except for one run against listeners on 127.0.0.1.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <vector>

#include "loopback_servers.h"
#include "main/port_checks/port_check_controller.h"
#include "main/window/app_window.h"

using namespace pelvo;
using namespace std::chrono_literals;

namespace {

const QString kSummaryRestText = QStringLiteral(
    ". TCP Open means a connection was accepted. HTTP status is not a health verdict; HTTPS requires a "
    "trusted certificate. No assets were changed.");
const QString kSummaryTailText = " results" + kSummaryRestText;
// One result is counted in the singular.
const QString kOneResultTailText = " result" + kSummaryRestText;
constexpr int kWaitMs = 5000;

// A probe that answers Open for port 22 and Closed for the rest, records
// the threads it ran on, and holds the probes from the hold_from-th (0
// first) on until released; a held probe gives up, like the real ones, once
// the stop flag is set.
struct ProbeDouble {
    static constexpr int kNoHold = 1 << 30;

    std::mutex lock;
    std::condition_variable changed;
    int hold_from = kNoHold;
    int entered = 0;
    int finished = 0;
    std::vector<std::string> calls;  // "10.0.0.1:22"
    std::vector<QThread*> threads;

    void release()
    {
        std::lock_guard guard(lock);
        hold_from = kNoHold;
        changed.notify_all();
    }
    int entered_count()
    {
        std::lock_guard guard(lock);
        return entered;
    }
    int finished_count()
    {
        std::lock_guard guard(lock);
        return finished;
    }
};

CheckProbe probe_of(const std::shared_ptr<ProbeDouble>& state)
{
    return [state](CheckKind, const std::string& target, std::uint16_t port, std::chrono::milliseconds,
                   const PortCheckStopFlag& stop) -> std::optional<CheckOutcome> {
        std::unique_lock guard(state->lock);
        const int index = state->entered++;
        state->calls.push_back(target + ":" + std::to_string(port));
        state->threads.push_back(QThread::currentThread());
        state->changed.notify_all();
        // Bounded: a test that forgets to release still ends.
        const auto limit = std::chrono::steady_clock::now() + 20s;
        while (index >= state->hold_from && !stop.load() && std::chrono::steady_clock::now() < limit)
            state->changed.wait_for(guard, 5ms);
        ++state->finished;
        if (stop.load())
            return std::nullopt;
        return port == 22 ? CheckOutcome::open() : CheckOutcome::closed();
    };
}

// Result lines with their measured times left out: "(N ms)".
QString without_times(QString lines)
{
    static const QRegularExpression elapsed(QStringLiteral("\\(\\d+ ms\\)"));
    return lines.replace(elapsed, QStringLiteral("(N ms)"));
}

bool wait_for(const std::function<bool()>& condition, int ms = kWaitMs) { return QTest::qWaitFor(condition, ms); }

class PortCheckControllerTest : public ::testing::Test {
public:
    void SetUp() override { check()->attach(probe_of(probe)); }

    PortCheckController* check() { return window->portCheck(); }
    // Fills the fields and ticks the box for them.
    void confirm(const QString& targets, const QString& ports = QStringLiteral("22,443"), int profile = 0)
    {
        check()->setPortCheckTargets(targets);
        check()->setPortCheckPorts(ports);
        check()->setPortCheckProfile(profile);
        check()->setPortCheckPermission(true);
    }
    bool wait_until_idle() { return wait_for([&] { return !check()->portCheckRunning(); }); }

    std::shared_ptr<ProbeDouble> probe = std::make_shared<ProbeDouble>();
    std::unique_ptr<AppWindowInterface> window = new_app_window();
};

TEST_F(PortCheckControllerTest, StartsWithTheIntroAndTheCommonPorts)
{
    EXPECT_EQ(check()->portCheckTargets(), "");
    EXPECT_EQ(check()->portCheckPorts(), "22,80,443");
    EXPECT_EQ(check()->portCheckProfile(), 0);
    EXPECT_FALSE(check()->portCheckPermission());
    EXPECT_FALSE(check()->portCheckRunning());
    EXPECT_FALSE(check()->running());
    EXPECT_EQ(check()->portCheckProgress(), 0.0);
    EXPECT_EQ(check()->portCheckMessage(), "Only check machines you own or have permission to inspect.");
    EXPECT_EQ(check()->portCheckResults(), "");
    EXPECT_FALSE(check()->portCheckOpen());
}

TEST_F(PortCheckControllerTest, AnEditOfWhatIsCheckedClearsTheConfirmation)
{
    struct Case {
        const char* name;
        std::function<void(PortCheckController&)> edit;
        bool clears;
    };
    const Case cases[] = {
        {"targets", [](PortCheckController& c) { c.setPortCheckTargets("10.0.0.9"); }, true},
        {"ports", [](PortCheckController& c) { c.setPortCheckPorts("22"); }, true},
        {"profile", [](PortCheckController& c) { c.setPortCheckProfile(2); }, true},
        {"same targets", [](PortCheckController& c) { c.setPortCheckTargets("10.0.0.1"); }, false},
        {"same ports", [](PortCheckController& c) { c.setPortCheckPorts("22,443"); }, false},
        {"same profile", [](PortCheckController& c) { c.setPortCheckProfile(0); }, false},
        {"the window opened", [](PortCheckController& c) { c.setPortCheckOpen(true); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        confirm("10.0.0.1");
        QSignalSpy permission(check(), &PortCheckController::portCheckPermissionChanged);
        c.edit(*check());
        EXPECT_EQ(check()->portCheckPermission(), !c.clears);
        EXPECT_EQ(permission.count(), c.clears ? 1 : 0);
        if (c.clears) {
            // The old fields are not covered either: the tick is gone, not moved.
            check()->startPortCheck();
            EXPECT_EQ(check()->portCheckMessage(), "Confirm permission for the exact targets shown below.");
            EXPECT_FALSE(check()->portCheckRunning());
        }
    }
    EXPECT_EQ(probe->entered_count(), 0);
}

TEST_F(PortCheckControllerTest, EditingBackToTheConfirmedFieldsDoesNotRestoreTheTick)
{
    confirm("10.0.0.1");
    check()->setPortCheckTargets("10.0.0.2");
    check()->setPortCheckTargets("10.0.0.1");
    EXPECT_FALSE(check()->portCheckPermission());
    check()->startPortCheck();
    EXPECT_FALSE(check()->portCheckRunning());
}

TEST_F(PortCheckControllerTest, StartIsRefusedOrIgnoredWithoutAllowedInput)
{
    struct Case {
        const char* name;
        std::function<void(PortCheckControllerTest&)> prepare;
        QString message;  // empty: the message stays as it was
    };
    const Case cases[] = {
        {"no confirmation", [](PortCheckControllerTest& t) { t.check()->setPortCheckTargets("10.0.0.1"); },
         "Confirm permission for the exact targets shown below."},
        {"ports that do not parse", [](PortCheckControllerTest& t) { t.confirm("10.0.0.1", "22,http"); },
         "Enter comma-separated ports from 1 to 65535."},
        {"a port out of range", [](PortCheckControllerTest& t) { t.confirm("10.0.0.1", "22,65536"); },
         "Enter comma-separated ports from 1 to 65535."},
        {"sample workspace",
         [](PortCheckControllerTest& t) {
             t.confirm("10.0.0.1");
             t.window->navigation()->setSampleMode(true);
         },
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        window = new_app_window();
        check()->attach(probe_of(probe));
        c.prepare(*this);
        const QString before = check()->portCheckMessage();
        QSignalSpy running(check(), &PortCheckController::portCheckRunningChanged);
        check()->startPortCheck();
        EXPECT_EQ(check()->portCheckMessage(), c.message.isEmpty() ? before : c.message);
        EXPECT_FALSE(check()->portCheckRunning());
        EXPECT_EQ(running.count(), 0);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(probe->entered_count(), 0);
}

TEST_F(PortCheckControllerTest, ARunReportsOnTheUiThreadAndEndsWithTheResultLines)
{
    confirm("10.0.0.2, 10.0.0.1");
    check()->startPortCheck();  // sets the results of a run aside first
    ASSERT_TRUE(wait_until_idle());

    // The next run clears them, and keeps the message until progress arrives.
    confirm("10.0.0.2, 10.0.0.1");
    const QString before = check()->portCheckMessage();
    std::vector<QThread*> notified_on;
    std::vector<QString> messages;
    std::vector<double> shares;
    QObject::connect(check(), &PortCheckController::portCheckMessageChanged, check(), [&] {
        notified_on.push_back(QThread::currentThread());
        messages.push_back(check()->portCheckMessage());
        shares.push_back(check()->portCheckProgress());
    });
    check()->startPortCheck();
    EXPECT_TRUE(check()->portCheckRunning());
    EXPECT_EQ(check()->portCheckProgress(), 0.0);
    EXPECT_EQ(check()->portCheckResults(), "");
    EXPECT_EQ(check()->portCheckMessage(), before);
    // A second start while it runs changes nothing.
    check()->startPortCheck();

    ASSERT_TRUE(wait_until_idle());
    EXPECT_EQ(without_times(check()->portCheckResults()),
              "10.0.0.1:22 | Open (N ms) | Authorized TCP check\n"
              "10.0.0.1:443 | Closed (N ms) | Authorized TCP check\n"
              "10.0.0.2:22 | Open (N ms) | Authorized TCP check\n"
              "10.0.0.2:443 | Closed (N ms) | Authorized TCP check");
    EXPECT_EQ(check()->portCheckMessage(), "Completed: 4" + kSummaryTailText);
    EXPECT_EQ(check()->portCheckProgress(), 1.0);
    // The run used up the permission.
    EXPECT_FALSE(check()->portCheckPermission());

    // Every report arrived on the UI thread, in order; the probes ran elsewhere.
    for (QThread* t : notified_on)
        EXPECT_EQ(t, QThread::currentThread());
    ASSERT_EQ(messages.size(), 9u);  // Checking/Checked per probe, then the summary
    EXPECT_EQ(messages[0], "0/4: Checking 10.0.0.1:22");
    EXPECT_EQ(messages[1], "1/4: Checked 10.0.0.1:22");
    EXPECT_EQ(messages[7], "4/4: Checked 10.0.0.2:443");
    EXPECT_EQ(shares[1], 0.25);
    std::lock_guard guard(probe->lock);
    ASSERT_EQ(probe->calls.size(), 8u);
    EXPECT_EQ(probe->calls[4], "10.0.0.1:22");
    for (QThread* t : probe->threads)
        EXPECT_NE(t, QThread::currentThread());
}

TEST_F(PortCheckControllerTest, StopEndsTheRunWithTheResultsSoFar)
{
    confirm("10.0.0.1", "22,443,8080");
    {
        // The second probe of three is held.
        std::lock_guard guard(probe->lock);
        probe->hold_from = 1;
    }
    check()->startPortCheck();
    ASSERT_TRUE(wait_for([&] { return probe->entered_count() == 2; }));

    check()->stopPortCheck();
    // Running until the run's answer says otherwise.
    EXPECT_TRUE(check()->portCheckRunning());
    ASSERT_TRUE(wait_until_idle());
    EXPECT_EQ(without_times(check()->portCheckResults()), "10.0.0.1:22 | Open (N ms) | Authorized TCP check");
    EXPECT_EQ(check()->portCheckMessage(), "Stopped: 1" + kOneResultTailText);
    EXPECT_FALSE(check()->portCheckPermission());
    EXPECT_EQ(probe->entered_count(), 2);

    // A stop does not carry over into the next run.
    probe->release();
    confirm("10.0.0.1", "22");
    check()->startPortCheck();
    ASSERT_TRUE(wait_until_idle());
    EXPECT_EQ(check()->portCheckMessage(), "Completed: 1" + kOneResultTailText);
}

TEST_F(PortCheckControllerTest, ARequestTheRunRefusesShowsTheRefusalAndNoResults)
{
    confirm("10.0.0.1", "22");
    check()->startPortCheck();
    ASSERT_TRUE(wait_until_idle());
    ASSERT_FALSE(check()->portCheckResults().isEmpty());

    struct Case {
        const char* name;
        QString targets;
        QString refusal;
    };
    const Case cases[] = {
        {"no target", "", "Select at least one authorized target"},
        {"not one host", "0.0.0.0", "Invalid authorized target: 0.0.0.0"},
        {"too many hosts", "10.0.0.0/26, 10.0.1.0/26", "Target limit is 64 hosts"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        confirm(c.targets, "22");
        check()->startPortCheck();
        ASSERT_TRUE(wait_until_idle());
        EXPECT_TRUE(check()->portCheckMessage().contains(c.refusal)) << check()->portCheckMessage().toStdString();
        // The run cleared the results at its start; a refusal writes none.
        EXPECT_EQ(check()->portCheckResults(), "");
        EXPECT_FALSE(check()->portCheckPermission());
    }
    EXPECT_EQ(probe->entered_count(), 1);
}

TEST_F(PortCheckControllerTest, AWorkerThatCannotStartEndsTheRunAtOnce)
{
    check()->attach(probe_of(probe), [](std::function<void()>) {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    });
    confirm("10.0.0.1");
    QSignalSpy running(check(), &PortCheckController::portCheckRunningChanged);
    check()->startPortCheck();
    EXPECT_FALSE(check()->portCheckRunning());
    EXPECT_EQ(running.count(), 0);
    EXPECT_EQ(check()->portCheckMessage(), "Could not start the port check. Try again.");
    EXPECT_FALSE(check()->portCheckPermission());
}

TEST_F(PortCheckControllerTest, ProgressWithoutChecksIsZero)
{
    check()->applyProgress({"0/0: nothing", 0, 0});
    EXPECT_EQ(check()->portCheckProgress(), 0.0);
    check()->applyProgress({"1/4: Checked 10.0.0.1:22", 4, 1});
    EXPECT_EQ(check()->portCheckProgress(), 0.25);
    EXPECT_EQ(check()->portCheckMessage(), "1/4: Checked 10.0.0.1:22");
}

TEST_F(PortCheckControllerTest, AWindowGoneBeforeTheWorkerPostsTakesNothing)
{
    confirm("10.0.0.1", "22,443");
    {
        std::lock_guard guard(probe->lock);
        probe->hold_from = 0;
    }
    check()->startPortCheck();
    ASSERT_TRUE(wait_for([&] { return probe->entered_count() == 1; }));
    int writes = 0;
    for (auto signal : {&PortCheckController::portCheckMessageChanged, &PortCheckController::portCheckResultsChanged,
                        &PortCheckController::portCheckRunningChanged, &PortCheckController::portCheckProgressChanged})
        QObject::connect(check(), signal, [&writes] { ++writes; });
    // The first progress posts are already queued; they go with the window.
    window.reset();
    probe->release();
    ASSERT_TRUE(wait_for([&] { return probe->finished_count() == 2; }));
    // The answer is posted right after the last probe; let it arrive.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    EXPECT_EQ(writes, 0);

    // A new window is untouched by the old run's posts.
    window = new_app_window();
    QCoreApplication::processEvents();
    EXPECT_EQ(check()->portCheckMessage(), "Only check machines you own or have permission to inspect.");
    EXPECT_FALSE(check()->portCheckRunning());
}

TEST(PortCheckLoopback, ChecksAListenerAndAClosedPortOn127001)
{
    using namespace pelvo::probetest;
    BoundSocket listening(Loopback::V4, true);
    BoundSocket closed(Loopback::V4, false);
    auto window = new_app_window();
    auto* check = window->portCheck();  // the system's probes
    const QString open_port = QString::number(listening.port());
    const QString closed_port = QString::number(closed.port());
    check->setPortCheckTargets("127.0.0.1");
    check->setPortCheckPorts(open_port + "," + closed_port);
    check->setPortCheckPermission(true);
    check->startPortCheck();
    ASSERT_TRUE(check->portCheckRunning());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !check->portCheckRunning(); }, 10000));

    const QStringList lines = check->portCheckResults().split('\n');
    ASSERT_EQ(lines.size(), 2) << check->portCheckResults().toStdString();
    // Ascending port order.
    const bool open_first = listening.port() < closed.port();
    const QString open_line = open_first ? lines[0] : lines[1];
    const QString closed_line = open_first ? lines[1] : lines[0];
    EXPECT_TRUE(open_line.startsWith("127.0.0.1:" + open_port + " | Open (")) << open_line.toStdString();
    EXPECT_TRUE(open_line.endsWith(" ms) | Authorized TCP check"));
    EXPECT_TRUE(closed_line.startsWith("127.0.0.1:" + closed_port + " | Closed (")) << closed_line.toStdString();
    EXPECT_EQ(check->portCheckMessage(), "Completed: 2" + kSummaryTailText);
    EXPECT_EQ(check->portCheckProgress(), 1.0);
}

}  // namespace
