#pragma once

// Another program holds the workspace file's exclusive lock (`BEGIN
// EXCLUSIVE` on a connection of its own) for a set time, on a thread of its
// own, so the program's thread can be held up by it; what it wrote before
// letting go is committed.

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

namespace pelvo::test {

class HeldFileLock {
public:
    // Returns once the lock is held; `sql` runs under it and is committed
    // when the lock goes after `hold`.
    HeldFileLock(const std::filesystem::path& file, std::chrono::milliseconds hold, std::string sql = {});
    // Lets go now if it still holds the lock.
    ~HeldFileLock();
    HeldFileLock(const HeldFileLock&) = delete;
    HeldFileLock& operator=(const HeldFileLock&) = delete;

    [[nodiscard]] bool held() const { return m_held; }
    // Waits until the lock has gone.
    void wait_released();

private:
    sqlite3* m_other = nullptr;
    bool m_held = false;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_stop = false;
    bool m_released = false;
    std::thread m_holder;
};

}  // namespace pelvo::test
