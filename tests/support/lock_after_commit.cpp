/*
 * Uses the watched connection's statement trace to find the moment after a commit. The constructor
 * notes the change count and sets the callback, which takes the exclusive lock on a second
 * connection; `release` stops the watching, restores the busy timeout and rolls back.
 */
#include "support/lock_after_commit.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace pelvo::test {

LockAfterCommit::LockAfterCommit(sqlite3* db, const std::filesystem::path& file) : m_db(db)
{
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &m_other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    // Read before it is set to 0 below, so that `stopWatching` can put it back.
    if (sqlite3_prepare_v2(m_db, "PRAGMA busy_timeout", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        m_timeout_ms = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    sqlite3_busy_timeout(m_db, 0);
    m_changes = sqlite3_total_changes64(m_db);
    m_watching = sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &LockAfterCommit::on_trace, this) == SQLITE_OK;
    EXPECT_TRUE(m_watching);
}

LockAfterCommit::~LockAfterCommit()
{
    release();
    sqlite3_close(m_other);
}

void LockAfterCommit::stopWatching()
{
    if (!m_watching)
        return;
    sqlite3_trace_v2(m_db, 0, nullptr, nullptr);
    sqlite3_busy_timeout(m_db, m_timeout_ms);
    m_watching = false;
}

void LockAfterCommit::release()
{
    // Watching ends first, so no later statement can take the lock again.
    stopWatching();
    if (m_locked) {
        EXPECT_EQ(sqlite3_exec(m_other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    m_locked = false;
}

int LockAfterCommit::on_trace(unsigned, void* self, void*, void*)
{
    auto* me = static_cast<LockAfterCommit*>(self);
    // As the next statement starts once rows changed outside any transaction
    // (committed): the lock is taken as soon as the connection lets go of
    // the file, before that statement reads.
    if (me->m_locked || !sqlite3_get_autocommit(me->m_db) || sqlite3_total_changes64(me->m_db) == me->m_changes)
        return 0;
    // With 5 changes noted, an insert makes 6, and the next statement outside a transaction gets
    // here. A failed attempt leaves `m_locked` false, so the following statement tries again.
    me->m_locked = sqlite3_exec(me->m_other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    return 0;
}

}  // namespace pelvo::test
