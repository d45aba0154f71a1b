#include "table_import/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace pelvo {

TableResult<std::string> read_file_bytes(const std::filesystem::path& path, std::uint64_t max_bytes)
{
    // Non-blocking so that a FIFO cannot hold the window; only regular files
    // are read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return table_error(ImportFileErrorKind::Read, std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return table_error(ImportFileErrorKind::Read, "not a regular file");
    }
    std::string out;
    // Room for the size it has now, so a large file is not copied as it
    // grows (one byte more tells the end without another round).
    out.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(st.st_size), max_bytes)) + 1);
    char buf[64 * 1024];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int e = errno;
            ::close(fd);
            return table_error(ImportFileErrorKind::Read, std::strerror(e));
        }
        if (n == 0)
            break;
        if (out.size() + static_cast<std::uint64_t>(n) > max_bytes) {
            ::close(fd);
            return table_error(ImportFileErrorKind::TooLarge);
        }
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return out;
}

}  // namespace pelvo
