#pragma once

// Another program takes the workspace file's lock right after the next
// commit of a connection: what was written is stored, and every read that
// connection makes after it is refused as busy until `release`.

#include <cstdint>
#include <filesystem>

struct sqlite3;

namespace pelvo::test {

class LockAfterCommit {
public:
    // Watches `db` (a connection to `file`, which must outlive this) through
    // SQLite's statement trace; its reads stop waiting for locks meanwhile,
    // so a refused read fails at once.
    LockAfterCommit(sqlite3* db, const std::filesystem::path& file);
    ~LockAfterCommit();
    LockAfterCommit(const LockAfterCommit&) = delete;
    LockAfterCommit& operator=(const LockAfterCommit&) = delete;

    // Whether a commit came and the lock was taken after it.
    [[nodiscard]] bool locked() const { return m_locked; }
    // Lets the lock go and stops watching.
    void release();

private:
    static int on_trace(unsigned type, void* self, void* stmt, void* elapsed);
    void stopWatching();

    sqlite3* m_db;
    sqlite3* m_other = nullptr;
    std::int64_t m_changes = 0;
    int m_timeout_ms = 0;
    bool m_watching = false;
    bool m_locked = false;
};

}  // namespace pelvo::test
