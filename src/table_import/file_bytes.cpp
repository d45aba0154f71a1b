#include "table_import/file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "storage/regular_file.h"

namespace pelvo {

TableResult<std::string> read_file_bytes(const std::filesystem::path& path, std::uint64_t max_bytes)
{
    struct stat st {};
    auto opened = open_regular_file(path, st);
    if (!opened)
        return table_error(ImportFileErrorKind::Read,
                           opened.error().error != 0 ? std::strerror(opened.error().error) : "not a regular file");
    const int fd = *opened;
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
