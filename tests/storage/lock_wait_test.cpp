// How each kind of connection meets another program's lock (`BEGIN
// EXCLUSIVE` on a connection of its own): start-up's opening waits the busy
// timeout, the window's connection never waits, a user's save waits once,
// and a worker's read waits the lock out asleep.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <time.h>

#include "storage/workspace.h"
#include "support/held_file_lock.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace pelvo;
using namespace std::chrono_literals;
using pelvo::test::HeldFileLock;

namespace {

constexpr const char* kOtherProgramsRow = "INSERT INTO projects(name) VALUES('Cutover')";

std::int64_t ms_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

double thread_cpu_seconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

Result<std::int64_t> other_programs_rows(sqlite3* db)
{
    auto n = db::query_int64(db, "SELECT count(*) FROM projects WHERE name='Cutover'");
    if (!n)
        return fail(n.error());
    return n->value_or(-1);
}

class LockWait : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto made = open_workspace_in(m_dir.path());
        ASSERT_TRUE(made.has_value()) << made.error().debug();
    }
    fs::path file() const { return m_dir.path() / kDatabaseFileName; }

    test::TempDir m_dir;
};

}  // namespace

// Start-up opens the workspace under another program's short lock and sees
// what it wrote; under one that outlasts the busy timeout it fails with the
// reason once the timeout has passed, not before.
TEST_F(LockWait, StartUpWaitsTheBusyTimeoutForAnotherProgramsLock)
{
    const struct {
        const char* what;
        std::chrono::milliseconds hold;
        bool opens;
    } cases[] = {
        {"a lock of 1.5 s", 1500ms, true},
        {"a lock of 8 s", 8000ms, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HeldFileLock lock(file(), c.hold, kOtherProgramsRow);
        ASSERT_TRUE(lock.held());
        const auto start = std::chrono::steady_clock::now();
        auto ws = open_workspace_in(m_dir.path());
        const std::int64_t ms = ms_since(start);
        if (c.opens) {
            ASSERT_TRUE(ws.has_value()) << ws.error().debug();
            EXPECT_GE(ms, 1300);
            EXPECT_EQ(other_programs_rows(ws->db()).value_or(-1), 1);
        } else {
            ASSERT_FALSE(ws.has_value());
            EXPECT_TRUE(db::is_busy(ws.error())) << ws.error().debug();
            EXPECT_EQ(ws.error().message(), "The workspace is busy with another program; try again when it is done");
            EXPECT_GE(ms, db::kBusyTimeoutMs - 500);
            EXPECT_LT(ms, db::kBusyTimeoutMs + 2000);
        }
        // The next case starts from a workspace with no row of the other's.
        lock.wait_released();
        auto clean = open_workspace_in(m_dir.path());
        ASSERT_TRUE(clean.has_value());
        ASSERT_TRUE(db::exec(clean->db(), "DELETE FROM projects WHERE name='Cutover'").has_value());
    }
}

// The window's connection meets a lock at once, whatever it runs. A save
// waits for it once: it stores once the lock goes, or says busy once the
// busy timeout has passed, and the read after it meets the lock at once.
TEST_F(LockWait, TheWindowsConnectionNeverWaitsAndASaveWaitsOnce)
{
    auto window = open_workspace_in(m_dir.path());
    ASSERT_TRUE(window.has_value());
    sqlite3* db = window->db();
    const auto status_of = [](const auto& r) -> Status {
        if (!r)
            return fail(r.error());
        return {};
    };
    {
        HeldFileLock lock(file(), 30s);
        const struct {
            const char* what;
            std::function<Status()> run;
        } kinds[] = {
            {"a read", [&] { return status_of(other_programs_rows(db)); }},
            {"a write", [&] { return db::execute(db, "INSERT INTO projects(name) VALUES (?1)", "Rollout"); }},
            {"a transaction", [&] { return status_of(db::Transaction::begin_immediate(db)); }},
        };
        for (const auto& kind : kinds) {
            SCOPED_TRACE(kind.what);
            const auto start = std::chrono::steady_clock::now();
            const Status r = kind.run();
            EXPECT_LT(ms_since(start), 500);
            ASSERT_FALSE(r.has_value());
            EXPECT_TRUE(db::is_busy(r.error())) << r.error().debug();
        }
        int attempts = 0;
        const auto start = std::chrono::steady_clock::now();
        const Status saved = db::save_when_unlocked([&] {
            ++attempts;
            return db::execute(db, "INSERT INTO projects(name) VALUES (?1)", "Rollout");
        });
        const std::int64_t ms = ms_since(start);
        ASSERT_FALSE(saved.has_value());
        EXPECT_TRUE(db::is_busy(saved.error()));
        EXPECT_GE(ms, db::kBusyTimeoutMs - 100);
        EXPECT_LT(ms, db::kBusyTimeoutMs + 1000);
        // It paused between its attempts.
        EXPECT_LT(attempts, 200);
        const auto after = std::chrono::steady_clock::now();
        EXPECT_FALSE(other_programs_rows(db).has_value());
        EXPECT_LT(ms_since(after), 500);
    }
    HeldFileLock lock(file(), 1500ms, kOtherProgramsRow);
    const auto start = std::chrono::steady_clock::now();
    const Status saved = db::save_when_unlocked(
        [&] { return db::execute(db, "INSERT INTO projects(name) VALUES (?1)", "Rollout"); });
    ASSERT_TRUE(saved.has_value()) << saved.error().debug();
    EXPECT_GE(ms_since(start), 1300);
    EXPECT_EQ(db::query_int64(db, "SELECT count(*) FROM projects WHERE name='Rollout'")->value_or(-1), 1);
    EXPECT_EQ(other_programs_rows(db).value_or(-1), 1);
}

// A worker's read under another program's 5 s lock sleeps while it waits
// and then reads what the other program wrote.
TEST_F(LockWait, AWorkersReadWaitsOutALockAsleep)
{
    HeldFileLock lock(file(), 5000ms, kOtherProgramsRow);
    ASSERT_TRUE(lock.held());
    const std::atomic<bool> stop{false};
    Result<std::int64_t> read = fail(AppError::refused("not read"));
    double cpu_seconds = -1;
    const auto start = std::chrono::steady_clock::now();
    std::thread worker([&] {
        const double before = thread_cpu_seconds();
        read = read_file_until_unlocked(stop, file(), other_programs_rows);
        cpu_seconds = thread_cpu_seconds() - before;
    });
    worker.join();
    EXPECT_GE(ms_since(start), 4500);
    ASSERT_TRUE(read.has_value()) << read.error().debug();
    EXPECT_EQ(*read, 1);
    EXPECT_LT(cpu_seconds, 0.5) << "the wait for the lock kept a core busy";
}

// A worker's read that meets the lock is stopped (a newer read, the
// program's end) and ends at once, not after the busy timeout.
TEST_F(LockWait, AWorkersReadUnderALockEndsAtOnceWhenStopped)
{
    std::atomic<bool> stop{false};
    std::mutex m;
    std::condition_variable cv;
    bool reading = false;
    bool locked = false;
    Result<std::int64_t> read = fail(AppError::refused("not read"));
    std::chrono::steady_clock::time_point ended;
    std::thread worker([&] {
        read = read_file_until_unlocked(stop, file(), [&](sqlite3* db) {
            // Opened: the lock comes before this read's first statement.
            std::unique_lock lock(m);
            reading = true;
            cv.notify_all();
            cv.wait(lock, [&] { return locked; });
            lock.unlock();
            return other_programs_rows(db);
        });
        ended = std::chrono::steady_clock::now();
    });
    {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return reading; });
    }
    HeldFileLock held(file(), 30s);
    ASSERT_TRUE(held.held());
    {
        const std::lock_guard lock(m);
        locked = true;
    }
    cv.notify_all();
    const auto stopped = std::chrono::steady_clock::now();
    stop = true;
    worker.join();
    ASSERT_FALSE(read.has_value());
    EXPECT_TRUE(db::is_busy(read.error())) << read.error().debug();
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(ended - stopped).count(), 500);
}
