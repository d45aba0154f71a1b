#pragma once

#include <filesystem>
#include <string>

namespace pelvo::test {

// A fresh private folder under the system temp dir, removed on destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// A file's whole content; empty when it cannot be read.
std::string bytes_of(const std::filesystem::path& p);

}  // namespace pelvo::test
