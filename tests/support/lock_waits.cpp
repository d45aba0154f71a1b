#include "support/lock_waits.h"

#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace pelvo::test {

namespace {

sqlite3_vfs g_counting;
sqlite3_vfs* g_plain = nullptr;
thread_local std::int64_t t_slept_us = 0;
std::mutex g_mutex;
std::condition_variable g_slept;
std::int64_t g_sleeps = 0;  // under g_mutex

int counting_sleep(sqlite3_vfs*, int us)
{
    t_slept_us += us;
    {
        const std::lock_guard lock(g_mutex);
        ++g_sleeps;
    }
    g_slept.notify_all();
    return g_plain->xSleep(g_plain, us);
}

}  // namespace

bool watch_lock_waits()
{
    // The plain layer's own functions serve the copy: only its sleep differs.
    static const bool watching = [] {
        g_plain = sqlite3_vfs_find(nullptr);
        if (g_plain == nullptr)
            return false;
        g_counting = *g_plain;
        g_counting.zName = "pelvo-test-counted-sleeps";
        g_counting.xSleep = &counting_sleep;
        return sqlite3_vfs_register(&g_counting, 1) == SQLITE_OK;
    }();
    return watching;
}

std::int64_t lock_waited_ms() { return t_slept_us / 1000; }

std::int64_t lock_waits_begun()
{
    const std::lock_guard lock(g_mutex);
    return g_sleeps;
}

bool wait_for_a_lock_wait_after(std::int64_t begun)
{
    // The limit only ends a broken test.
    std::unique_lock lock(g_mutex);
    return g_slept.wait_for(lock, std::chrono::seconds(60), [&] { return g_sleeps != begun; });
}

}  // namespace pelvo::test
