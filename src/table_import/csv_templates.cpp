/*
 * Supplies two constant CSV texts and saves a given text by replacement. A write checks the
 * destination, fills and syncs a temporary file beside it, closes that and renames it into place,
 * in this order. A failure after the temporary file exists removes it, so the target changes only
 * at the last step.
 */
#include "table_import/csv_templates.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "storage/write_destination.h"

namespace pelvo {

const CsvTemplate& server_csv_template()
{
    // Built on the first call and kept from then on, so the returned reference stays valid. The
    // ports are quoted because their commas would otherwise split them into three cells.
    static const CsvTemplate t{
        "pelvo-server-template.csv",
        "Name,IP Address,Ports,Environment,Status,Purpose,Tags,Notes\n"
        "api-gateway-01,192.0.2.10,\"22,80,443\",production,active,\"Public gateway server\","
        "\"api,customer-facing\",\"Primary ingress\"\n"
        "postgres-01,198.51.100.20,5432,production,active,\"Primary PostgreSQL server\",database,\"Daily backups\"\n",
        "Saved CSV template. Required: IP Address. Optional ports become service records for review.",
    };
    return t;
}

const CsvTemplate& site_csv_template()
{
    static const CsvTemplate t{
        "pelvo-site-template.csv",
        "Name,URL,Environment,Status,Purpose,Tags\n"
        "Customer portal,https://app.example.com,production,active,Customer application,customer-facing\n"
        "Status page,https://status.example.com,production,active,Public service status,operations\n",
        "Saved CSV template. Required columns: Name and URL.",
    };
    return t;
}

Status write_csv_template(const std::filesystem::path& path, std::string_view bytes)
{
    // The rename below would put the template in place of the workspace.
    if (auto r = check_write_destination(path); !r)
        return r;
    auto failure = [](int e) { return fail(AppError::refused(std::strerror(e))); };
    // A bare file name has an empty parent. The temporary file must share the target's folder
    // because a rename cannot cross file systems.
    const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : std::filesystem::path(".");
    std::string temp = (folder / ("." + path.filename().string() + ".XXXXXX")).string();
    // mkstemp makes the file 0600 whatever the umask.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return failure(errno);
    // The error number is passed by value, since close and unlink may overwrite errno.
    auto abandon = [&](int e) {
        ::close(fd);
        ::unlink(temp.c_str());
        return failure(e);
    };
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return abandon(errno);
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0)
        return abandon(errno);
    // After a failed close the descriptor is not closed again: its number may already belong to
    // another file.
    if (::close(fd) != 0) {
        const int e = errno;
        ::unlink(temp.c_str());
        return failure(e);
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        const int e = errno;
        ::unlink(temp.c_str());
        return failure(e);
    }
    return {};
}

}  // namespace pelvo
