/*
 * Picks the package format for this machine and downloads a release package with curl. A cached
 * file that still verifies is returned without a transfer; otherwise curl runs on a worker thread
 * while the calling thread polls the partial file's size, posts progress and asks for a stop on
 * cancel or excess size. The result is judged after the worker is joined, and a file that verifies
 * is renamed into place. The job's cancel and progress pointers must be set, and download_update
 * blocks until it is done, so it belongs off the UI thread.
 */
#include "updates/package_download.h"

#include <sys/stat.h>

#include <cerrno>
#include <cinttypes>
#include <cstdlib>
#include <thread>

#include <fmt/format.h>

#include "process/command_runner.h"
#include "process/program_path.h"

namespace pelvo {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Gives 0 when stat fails, which is normal until curl has created the file.
std::uint64_t partial_size(const fs::path& file)
{
    struct stat info {};
    return ::stat(file.c_str(), &info) == 0 ? static_cast<std::uint64_t>(info.st_size) : 0;
}

// Old versions' packages (up to 512 MiB each) are not kept once a newer one
// is verified. Only folders named like a version are touched.
void remove_other_versions(const fs::path& cache_folder)
{
    std::error_code ec;
    const fs::path updates = cache_folder.parent_path();
    for (fs::directory_iterator it(updates, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path entry = it->path();
        if (entry.filename() == cache_folder.filename() || !parse_version(entry.filename().string()))
            continue;
        std::error_code ignored;
        // symlink_status does not follow links, so a link named like a version is left alone.
        if (fs::is_directory(fs::symlink_status(entry, ignored)))
            fs::remove_all(entry, ignored);
    }
}

}  // namespace

std::string detect_package_format(bool appimage_set, const std::function<bool(const char*)>& exists)
{
    if (appimage_set)
        return "appimage";
    // dpkg is looked for first, so a system that has both tools gets the deb.
    if (exists("/usr/bin/dpkg"))
        return "deb";
    if (exists("/usr/bin/rpm"))
        return "rpm";
    return "appimage";
}

std::string detect_package_format()
{
    return detect_package_format(std::getenv("APPIMAGE") != nullptr, [](const char* path) {
        struct stat info {};
        return ::stat(path, &info) == 0;
    });
}

std::optional<Package> choose_update_package(const std::vector<Package>& packages, std::string_view format)
{
    for (const auto& p : packages)
        if (p.platform == "linux" && p.arch == "x86_64" && p.format == format)
            return p;
    return std::nullopt;
}

// The last post is dated one second back, more than the 200 ms interval, so the first report goes
// out at once.
DownloadProgress::DownloadProgress(std::uint64_t total, Post post)
    : m_total(total), m_post(std::move(post)), m_last(Clock::now() - std::chrono::seconds(1))
{
}

void DownloadProgress::report(std::uint64_t downloaded)
{
    const auto now = Clock::now();
    // Reports at 0, 100 and 200 ms post the first and the third. One that equals the total skips
    // the wait, so the display does not stop short of the end.
    if (now - m_last < kProgressInterval && downloaded != m_total)
        return;
    m_last = now;
    m_post(downloaded, m_total);
}

std::string download_progress_text(std::uint64_t downloaded, std::uint64_t total)
{
    const double mb = 1048576.0;
    // Whole-number division rounds down: 1572864 of 104857600 bytes gives 1, not 1.5. A total of 0
    // is caught first, as it would divide by zero.
    const std::uint64_t percent = total == 0 ? 0 : downloaded * 100 / total;
    return fmt::format("Downloading: {:.1f} / {:.1f} MB ({}%)", static_cast<double>(downloaded) / mb,
                       static_cast<double>(total) / mb, percent);
}

bool create_private_folders(const fs::path& folder)
{
    fs::path current;
    for (const auto& part : folder) {
        current /= part;
        // Folders that exist already give EEXIST and keep their mode. A plain file of that name
        // gives it too, hence the directory check at the end.
        if (::mkdir(current.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    std::error_code ec;
    return fs::is_directory(folder, ec);
}

Refusal<fs::path> download_update(const DownloadJob& job)
{
    const Package& package = job.package;
    const std::atomic<bool>& cancel = *job.cancel;
    // Private even when an earlier run left the folders more open: another
    // user must not swap a package between its check and its start.
    if (!create_private_folders(job.cache_folder) || ::chmod(job.cache_folder.parent_path().c_str(), 0700) != 0 ||
        ::chmod(job.cache_folder.c_str(), 0700) != 0)
        return std::unexpected("Could not create update cache");
    const auto slash = package.url.rfind('/');
    const std::string name = slash == std::string::npos ? package.url : package.url.substr(slash + 1);
    const fs::path final_path = job.cache_folder / name;
    const fs::path partial_path = job.cache_folder / (name + ".partial");

    std::error_code ec;
    // With symlink_status even a dangling link counts as existing, so it goes through the check
    // and the removal below.
    if (fs::exists(fs::symlink_status(final_path, ec))) {
        auto reused = verify_update_package(final_path, package, cancel, job.sha256sum);
        if (reused) {
            job.progress->report(package.size);
            return final_path;
        }
        // A cancel also makes the verification fail; leaving here keeps a cached file that may
        // still be good.
        if (cancel.load())
            return std::unexpected(kUpdateCancelled);
        if (!fs::remove(final_path, ec) || ec)
            return std::unexpected("Could not remove a damaged update cache");
    }

    auto failed = [&](const char* text) -> Refusal<fs::path> {
        std::error_code ignored;
        fs::remove(partial_path, ignored);
        return std::unexpected(text);
    };
    if (job.curl.empty())
        return failed("Update download needs curl");

    // curl writes the body to the partial file and the status code to its output, which is why the
    // output is compared with 200 later. With the default job limit, curl's own 600 seconds run
    // out before the 610 of the outer deadline.
    const std::vector<std::string> arguments = curl_arguments({
        "--silent", "--fail", "--proto", "=https", "--connect-timeout", "10", "--max-time", "600",
        "--max-filesize", std::to_string(package.size), "--write-out", "%{http_code}", "--output",
        partial_path.string(), "--url", package.url,
    });
    std::atomic<bool> stop{false};
    std::atomic<bool> ended{false};
    CommandOutput run;
    std::thread transfer;
    try {
        // The worker fills run before it sets ended, and run is read only after the join.
        transfer = std::thread([&] {
            run = run_command_with_deadline(job.curl, arguments, 4097, job.limit, &stop);
            ended.store(true);
        });
    } catch (const std::system_error&) {
        return failed("Could not monitor update process");
    }
    // Both places that raise stop first test that it is not raised yet, so only one of these flags
    // can be set.
    bool oversize = false;
    bool cancelled = false;
    while (!ended.load()) {
        const std::uint64_t size = partial_size(partial_path);
        job.progress->report(std::min(size, package.size));
        // curl enforces the size only when the server announces it.
        if (size > package.size && !stop.load()) {
            oversize = true;
            stop.store(true);
        }
        if (cancel.load() && !stop.load()) {
            cancelled = true;
            stop.store(true);
        }
        std::this_thread::sleep_for(kDownloadStep);
    }
    transfer.join();

    using End = CommandOutput::End;
    // Tested before run.end: a curl stopped for excess size can also end as Stopped, which would
    // then be reported as a cancel.
    if (oversize)
        return failed(kToolFailed);
    if (cancelled || run.end == End::Stopped)
        return failed(kUpdateCancelled);
    switch (run.end) {
    case End::NotStarted: return failed("Update download needs curl");
    case End::TimedOut: return failed(kUpdateTimedOut);
    case End::Signalled: return failed(kToolFailed);
    case End::Stopped:
    case End::Exited: break;
    }
    // The capture limit is 4097, one more than accepted, so an overlong answer can be told from
    // one of exactly 4096 bytes.
    if (run.output.size() > 4096)
        return failed("Unexpected updater response");
    if (run.exit_status != 0)
        return failed(kToolFailed);
    // --fail turns statuses from 400 up into a non-zero exit; others, such as 204, exit with 0 and
    // are caught here.
    if (run.output != "200")
        return failed("Unexpected download response. Nothing was installed.");
    // The file may have grown between the last poll and curl's exit.
    if (partial_size(partial_path) > package.size)
        return failed(kToolFailed);
    auto verified = verify_update_package(partial_path, package, cancel, job.sha256sum);
    if (!verified) {
        std::error_code ignored;
        fs::remove(partial_path, ignored);
        return std::unexpected(verified.error());
    }
    // Both names lie in the same folder, so the rename is a single step and the final name never
    // shows a half-written file.
    if (::rename(partial_path.c_str(), final_path.c_str()) != 0)
        return failed("Could not save verified update");
    job.progress->report(package.size);
    // Comes last, so older packages go only once the new one is in place.
    remove_other_versions(job.cache_folder);
    return final_path;
}

}  // namespace pelvo
