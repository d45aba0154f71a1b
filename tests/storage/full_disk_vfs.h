#pragma once

#include <filesystem>

namespace pelvo::test {

// While it lives, SQLite's default file system answers every write to a
// file under `folder` with SQLITE_FULL, as a full disk would. Files opened
// before keep writing normally.
class FullDiskVfs {
public:
    explicit FullDiskVfs(const std::filesystem::path& folder);
    ~FullDiskVfs();
    FullDiskVfs(const FullDiskVfs&) = delete;
    FullDiskVfs& operator=(const FullDiskVfs&) = delete;
};

}  // namespace pelvo::test
