#pragma once

// Work on a worker caught while it runs, by what it leaves on disk, for
// tests of what the program's end does to it.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "storage/sqlite.h"
#include "storage/unfinished_file.h"

namespace pelvo::test {

// Enough rows that a copy of the workspace and its checks take a while
// (about 20 MB); the last is named "bulk 40000".
inline bool add_bulk_sites(sqlite3* db)
{
    return db::exec(db, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<40000) "
                        "INSERT INTO sites(name,url,purpose) SELECT 'bulk '||i,'https://b.example/'||i,"
                        "printf('%.400c','x') FROM n")
        .has_value();
}

// The files in `folder` whose names `keep` takes.
inline std::vector<std::filesystem::path> files_in(const std::filesystem::path& folder,
                                                   const std::function<bool(const std::string&)>& keep)
{
    std::vector<std::filesystem::path> found;
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (keep(it->path().filename().string()))
            found.push_back(it->path());
    return found;
}

inline std::vector<std::filesystem::path> unfinished_in(const std::filesystem::path& folder)
{
    return files_in(folder, [](const std::string& name) { return is_unfinished_name(name); });
}

// Polls without running the window's events, so no finished worker is
// joined meanwhile: true once `running` holds, false if `done` came first.
// The limit only ends a broken test.
inline bool caught_in_flight(const std::function<bool()>& running, const std::function<bool()>& done)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < until) {
        if (running())
            return true;
        if (done())
            return false;
        std::this_thread::yield();
    }
    return false;
}

}  // namespace pelvo::test
