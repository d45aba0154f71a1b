/*
 * Serves the scope choice, the gap texts, the line-indexed document text and the file steps of a
 * handover. A list position becomes a business id through the parallel id list, and
 * write_handover_file streams the document for that scope into a sink, in pieces that
 * HandoverText::append can index as they come. write_new_document then puts text into a file that
 * must not exist yet.
 */
#include "workspace/handover_review.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "storage/text.h"
#include "storage/topology_lists.h"
#include "storage/workspace.h"
#include "storage/write_destination.h"
#include "workspace/asset_summaries.h"
#include "workspace/handover_document.h"

namespace pelvo {

namespace {

AppError new_filename_error(int error)
{
    return AppError::refused(std::string(kHandoverNewFilenamePrefix) + std::strerror(error));
}

// Writes everything, retrying interrupted writes; returns 0 or an errno.
int write_all(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return EIO;  // no progress
        // A write may take only part of the text, so the rest goes round again.
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

}  // namespace

HandoverScopeChoices load_handover_scope_choices(sqlite3* db)
{
    HandoverScopeChoices choices{{kHandoverAllAssetsLabel}, {""}};
    auto businesses = list_businesses(db);
    if (!businesses)
        return choices;
    for (const auto& b : *businesses) {
        choices.labels.push_back(b.name);
        choices.ids.push_back(std::to_string(b.id));
    }
    return choices;
}

std::optional<std::int64_t> handover_business_at(const std::vector<std::string>& ids, int index)
{
    const std::size_t i = index < 0 ? 0 : static_cast<std::size_t>(index);
    if (i >= ids.size())
        return std::nullopt;
    return parse_decimal_int64(ids[i]);
}

std::string handover_gap_summary_text(int gap_count)
{
    return std::to_string(gap_count) + " assets have missing or older information. These are documentation checks, not outage alerts.";
}

std::string handover_gap_count_line(int shown, int gap_count)
{
    return "Showing " + std::to_string(shown) + " of " +
           text::counted(gap_count, "asset that needs", "assets that need") + " review.";
}

HandoverText index_handover_text(std::string bytes)
{
    HandoverText text;
    text.append(bytes);
    return text;
}

// Only the new bytes are scanned. With "a\nb" held, the starts are 0 and 2; adding "c\nd" first
// finishes the open line "bc" at offset 4, then records 5 as the one new start.
void HandoverText::append(std::string_view piece)
{
    std::size_t start = bytes.size();
    const bool open_line = start > 0 && bytes.back() != '\n';
    bytes += piece;
    // Taken after the append, because growing the string may move its buffer.
    const std::string_view all = bytes;
    if (open_line) {
        const std::size_t end = all.find('\n', start);
        if (end == std::string_view::npos)
            return;
        start = end + 1;
    }
    while (start < all.size()) {
        line_starts.push_back(start);
        const std::size_t end = all.find('\n', start);
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
}

std::string_view HandoverText::line(std::size_t i) const
{
    // `i` must be below line_count(), as nothing checks it here. The result points into `bytes`,
    // so a later append can leave it dangling.
    const std::string_view all = bytes;
    const std::size_t start = line_starts[i];
    std::size_t end = i + 1 < line_starts.size() ? line_starts[i + 1] : all.size();
    if (end > start && all[end - 1] == '\n')
        --end;
    return all.substr(start, end - start);
}

Status write_handover_file(const std::filesystem::path& database, const HandoverOptions& options,
                           std::string_view utc_now, const HandoverSink& sink)
{
    auto connection = open_read_only_database(database);
    if (!connection)
        return fail(connection.error());
    return write_handover_markdown(connection->get(), options, utc_now, sink);
}

Status write_new_document(const std::filesystem::path& path, std::string_view text)
{
    // A new file can still be a journal SQLite would read back.
    if (auto r = check_write_destination(path); !r)
        return r;
    // Private: the document holds contacts and, when chosen, notes and links.
    int fd = -1;
    // O_EXCL makes an existing path fail with EEXIST instead of being overwritten; only an
    // interrupted open is tried again.
    do {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return fail(new_filename_error(errno));
    int error = write_all(fd, text);
    // The descriptor is closed even after a failed write, and the write's error is the one kept.
    // An error from close alone also counts, except an interruption.
    if (::close(fd) != 0 && error == 0 && errno != EINTR)
        error = errno;
    if (error != 0) {
        // O_EXCL made this file ours; a partial document must not stay behind.
        ::unlink(path.c_str());
        // Uses the saved error, since unlink may have changed errno.
        return fail(new_filename_error(error));
    }
    return {};
}

}  // namespace pelvo
