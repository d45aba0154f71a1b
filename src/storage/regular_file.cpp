/*
 * Opens a path once and judges the open descriptor with fstat(), handing it over only for a
 * regular file.
 */
#include "storage/regular_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace pelvo {

std::expected<int, RegularFileRefusal> open_regular_file(const std::filesystem::path& path, struct stat& info)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::unexpected(RegularFileRefusal{errno});
    if (::fstat(fd, &info) != 0) {
        // close() may overwrite errno, so the fstat() error is saved first.
        const int e = errno;
        ::close(fd);
        return std::unexpected(RegularFileRefusal{e});
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::unexpected(RegularFileRefusal{});
    }
    return fd;
}

}  // namespace pelvo
