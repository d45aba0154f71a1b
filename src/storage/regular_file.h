#pragma once

// Opening a file the user named, for reading, only when it is a regular
// file: a FIFO would hold the caller in open() until something writes to
// it, and a device may never end.

#include <sys/stat.h>

#include <expected>
#include <filesystem>

namespace pelvo {

struct RegularFileRefusal {
    int error = 0;  // errno of open() or fstat(); 0: opened, but not a regular file
};

// Opens `path` read-only without blocking, then lets the descriptor decide,
// so a name swapped after a check cannot matter: anything but a regular file
// is closed again and refused. `info` receives the file's status. The caller
// owns the descriptor.
std::expected<int, RegularFileRefusal> open_regular_file(const std::filesystem::path& path, struct stat& info);

}  // namespace pelvo
