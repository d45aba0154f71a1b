#pragma once

// The permission bits of a file, for the tests of what the program keeps private.

#include <sys/stat.h>

#include <filesystem>

namespace pelvo::test {

inline mode_t mode_of(const std::filesystem::path& p)
{
    struct stat st{};
    ::stat(p.c_str(), &st);
    return st.st_mode & 0777;
}

}  // namespace pelvo::test
