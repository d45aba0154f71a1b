/*
 * Checks a downloaded package by size and SHA-256 and starts its installation.
 * verify_update_package opens the file once and returns the open descriptor as a shared handle.
 * launch_installer takes that handle, runs an AppImage straight from it, and for other formats
 * compares it with what the path names now, so the handle must stay alive between the two calls.
 * The start itself goes through a double fork, with a pipe that brings an exec failure back to the
 * caller.
 */
#include "updates/package_verify.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "process/command_runner.h"
#include "process/program_path.h"
#include "storage/regular_file.h"

extern char** environ;

namespace pelvo {

namespace {

// One byte above the 4096 accepted, so that overlong output is noticed.
constexpr std::size_t kToolOutputCap = 4097;

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Starts `program` with `argv` and `envp` in a grandchild that no one waits
// for, standard streams on /dev/null. With `exec_fd` >= 0 that descriptor
// is run instead of `program`. False when the program could not be started.
bool start_detached(const char* program, int exec_fd, char* const argv[], char* const envp[])
{
    // The write end closes by itself on a successful exec, so the parent reads end of file; a
    // failed exec sends its errno instead.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return false;
    const pid_t middle = ::fork();
    if (middle < 0) {
        ::close(report[0]);
        ::close(report[1]);
        return false;
    }
    if (middle == 0) {
        // Only async-signal-safe calls from here on.
        ::close(report[0]);
        ::setsid();
        // The middle process exits at once, so the grandchild passes to another parent and leaves
        // no zombie in this program.
        const pid_t child = ::fork();
        if (child != 0)
            ::_exit(child < 0 ? 1 : 0);
        // Blocked and ignored signals stay so across an exec, so the mask is emptied and SIGPIPE
        // set back for the new program.
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::signal(SIGPIPE, SIG_DFL);
        const int null = ::open("/dev/null", O_RDWR);
        if (null >= 0) {
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(null, 2);
        }
        // Nothing of this program (database, display sockets) reaches the installer.
        ::close_range(3, ~0U, CLOSE_RANGE_CLOEXEC);
        // The range call only marks descriptors to be closed at exec, so exec_fd and the pipe
        // still work here.
        int err = 0;
        if (exec_fd >= 0) {
            // Kept open across the start, so a script's interpreter can read it.
            ::fcntl(exec_fd, F_SETFD, 0);
            ::fexecve(exec_fd, argv, envp);
        } else {
            ::execve(program, argv, envp);
        }
        err = errno;
        (void)!::write(report[1], &err, sizeof err);
        ::_exit(127);
    }
    ::close(report[1]);
    // A status of 1 means the second fork failed. The pipe is then empty, just as after a success,
    // so the result below needs both tests.
    int status = 0;
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    // The read sees end of file only when no write end is left open, which is why the parent
    // closed its own copy above.
    int err = 0;
    ssize_t n;
    do {
        n = ::read(report[0], &err, sizeof err);
    } while (n < 0 && errno == EINTR);
    ::close(report[0]);
    // Nothing to read: the start succeeded and closed the pipe.
    return n == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

PackageFile::~PackageFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

std::optional<std::string> checksum_word(std::string_view output)
{
    std::size_t start = 0;
    while (start < output.size() && is_blank(output[start]))
        ++start;
    std::size_t end = start;
    while (end < output.size() && !is_blank(output[end]))
        ++end;
    std::string word(output.substr(start, end - start));
    if (word.starts_with('\\'))
        word.erase(0, 1);
    // Measured after the backslash is dropped: a marked word of 65 characters leaves 64.
    if (word.size() != 64)
        return std::nullopt;
    for (char& c : word) {
        if (c >= 'A' && c <= 'F')
            c = static_cast<char>(c - 'A' + 'a');
        // Runs after the lowering, so A to F pass as a to f and the result can be compared as text
        // with the release's checksum.
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return std::nullopt;
    }
    return word;
}

std::string system_program(std::string_view name)
{
    // An unset PATH is searched as an empty one. A program that is not found gives an empty
    // string, which verify_update_package and launch_installer report as a failure.
    const char* path = std::getenv("PATH");
    return find_program(name, path ? path : "").value_or(std::string());
}

Refusal<VerifiedFile> verify_update_package(const std::filesystem::path& path, const Package& package,
                                            const std::atomic<bool>& cancel, const std::string& sha256sum,
                                            std::chrono::milliseconds limit)
{
    struct stat info {};
    auto opened = open_regular_file(path, info);
    if (!opened)
        return std::unexpected(kPackageMissing);
    const int fd = *opened;
    // Owns the descriptor from here on, so the early returns below close it.
    auto file = std::make_shared<const PackageFile>(fd);
    // Compared before the tool runs, so a truncated file is refused without being hashed.
    if (static_cast<std::uint64_t>(info.st_size) != package.size)
        return std::unexpected("Package size does not match the release. Nothing was installed.");
    if (sha256sum.empty())
        return std::unexpected("SHA-256 verification tool is unavailable");
    if (cancel.load())
        return std::unexpected(kUpdateCancelled);
    // The tool reads the file this descriptor holds, whatever the path names by now.
    const std::string held = "/proc/" + std::to_string(::getpid()) + "/fd/" + std::to_string(fd);
    // The path carries this process's id because /proc/self would mean the tool itself. The
    // descriptor has to stay open until the tool ends.
    const auto run = run_command_with_deadline(sha256sum, {"--", held}, kToolOutputCap, limit, &cancel);
    // A flood of output ends the tool at the cap, which is the flood's fault, not the tool's.
    if (run.capped || run.output.size() > kToolOutputCap - 1)
        return std::unexpected("Unexpected updater response");
    using End = CommandOutput::End;
    switch (run.end) {
    case End::NotStarted: return std::unexpected("SHA-256 verification tool is unavailable");
    case End::Stopped: return std::unexpected(kUpdateCancelled);
    case End::TimedOut: return std::unexpected(kUpdateTimedOut);
    case End::Signalled: return std::unexpected(kToolFailed);
    case End::Exited: break;
    }
    if (run.exit_status != 0)
        return std::unexpected(kToolFailed);
    const auto word = checksum_word(run.output);
    if (!word)
        return std::unexpected("Invalid SHA-256 verification result");
    if (*word != package.sha256)
        return std::unexpected("Package checksum does not match the release. Nothing was installed.");
    // While this handle lives the file's inode cannot be reused, which the device and inode
    // comparison in launch_installer relies on.
    return file;
}

Refusal<void> launch_installer(const VerifiedFile& file, const std::filesystem::path& path, std::string_view format,
                               const std::string& xdg_open)
{
    std::string path_text = path.string();
    if (format == "appimage") {
        int r;
        do {
            r = ::fchmod(file->fd(), 0700);
        } while (r != 0 && errno == EINTR);
        if (r != 0)
            return std::unexpected("Could not make the AppImage executable");
        std::vector<char*> envp;
        // The nine characters include the equals sign, so APPIMAGE itself is dropped and a longer
        // name such as APPIMAGE_X stays. The kept entries point into environ, which must not
        // change before the start.
        for (char** e = environ; e && *e; ++e)
            if (std::strncmp(*e, "APPIMAGE=", 9) != 0)
                envp.push_back(*e);
        envp.push_back(nullptr);
        // The path serves only as the program's own name; what runs is the descriptor.
        char* argv[] = {path_text.data(), nullptr};
        if (!start_detached(nullptr, file->fd(), argv, envp.data()))
            return std::unexpected(kInstallerNotStarted);
        return {};
    }
    // The installer opens the file by its name: it must still be the file checked.
    struct stat held {}, named {};
    // Device and inode together identify a file. A package replaced under the same name has
    // another inode and is refused, even if its contents are equal.
    if (::fstat(file->fd(), &held) != 0 || ::stat(path.c_str(), &named) != 0 || held.st_dev != named.st_dev ||
        held.st_ino != named.st_ino)
        return std::unexpected(kPackageMissing);
    if (xdg_open.empty())
        return std::unexpected(kInstallerNotStarted);
    // argv needs writable text, so the constant string is copied.
    std::string program = xdg_open;
    char* argv[] = {program.data(), path_text.data(), nullptr};
    if (!start_detached(program.c_str(), -1, argv, environ))
        return std::unexpected(kInstallerNotStarted);
    return {};
}

}  // namespace pelvo
