#include "support/lock_waits.h"

#include <sqlite3.h>

namespace pelvo::test {

namespace {

sqlite3_vfs g_counting;
sqlite3_vfs* g_plain = nullptr;
thread_local std::int64_t t_slept_us = 0;

int counting_sleep(sqlite3_vfs*, int us)
{
    t_slept_us += us;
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

}  // namespace pelvo::test
