/*
 * Takes the lock on the caller's thread, then leaves it to a holder thread that commits after the
 * hold time or once the destructor sets `m_stop`. The second connection passes from constructor to
 * holder to destructor, and the join before closing keeps two threads from using it at once.
 */
#include "support/held_file_lock.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace pelvo::test {

HeldFileLock::HeldFileLock(const std::filesystem::path& file, std::chrono::milliseconds hold, std::string sql)
{
    EXPECT_EQ(sqlite3_open_v2(file.c_str(), &m_other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    m_held = sqlite3_exec(m_other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    EXPECT_TRUE(m_held) << sqlite3_errmsg(m_other);
    if (m_held && !sql.empty())
        EXPECT_EQ(sqlite3_exec(m_other, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(m_other);
    // No thread starts without the lock, so it counts as released and `wait_released` returns at
    // once.
    if (!m_held) {
        m_released = true;
        return;
    }
    m_holder = std::thread([this, hold] {
        std::unique_lock lock(m_mutex);
        // The lock's length is the fixture: it ends early only when the test does.
        m_changed.wait_for(lock, hold, [this] { return m_stop; });
        EXPECT_EQ(sqlite3_exec(m_other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(m_other);
        m_released = true;
        m_changed.notify_all();
    });
}

HeldFileLock::~HeldFileLock()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    if (m_holder.joinable())
        m_holder.join();
    sqlite3_close(m_other);
}

void HeldFileLock::wait_released()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_released; });
}

}  // namespace pelvo::test
