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
    // Read straight into the result, sized for what the file holds now (one
    // byte more tells the end without another round); a file that grows
    // meanwhile is still read to its end, within the limit.
    std::string out;
    std::size_t used = 0;
    out.resize(static_cast<std::size_t>(std::min<std::uint64_t>(static_cast<std::uint64_t>(st.st_size), max_bytes)) + 1);
    for (;;) {
        if (used == out.size())
            out.resize(static_cast<std::size_t>(std::min<std::uint64_t>(2 * out.size() + 64 * 1024, max_bytes == UINT64_MAX ? max_bytes : max_bytes + 1)));
        const ssize_t n = ::read(fd, out.data() + used, out.size() - used);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            const int e = errno;
            ::close(fd);
            return table_error(ImportFileErrorKind::Read, std::strerror(e));
        }
        if (n == 0)
            break;
        used += static_cast<std::size_t>(n);
        if (used > max_bytes) {
            ::close(fd);
            return table_error(ImportFileErrorKind::TooLarge);
        }
    }
    out.resize(used);
    ::close(fd);
    return out;
}

}  // namespace pelvo
