#include "process/command_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <thread>

extern char** environ;

namespace pelvo {

namespace {

using Clock = std::chrono::steady_clock;

struct Fd {
    int fd = -1;
    ~Fd() { reset(); }
    void reset()
    {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
};

struct SpawnSetup {
    posix_spawn_file_actions_t actions{};
    posix_spawnattr_t attributes{};
    bool ok = false;
    SpawnSetup()
    {
        if (posix_spawn_file_actions_init(&actions) != 0)
            return;
        if (posix_spawnattr_init(&attributes) != 0) {
            posix_spawn_file_actions_destroy(&actions);
            return;
        }
        ok = true;
    }
    ~SpawnSetup()
    {
        if (ok) {
            posix_spawn_file_actions_destroy(&actions);
            posix_spawnattr_destroy(&attributes);
        }
    }
};

bool is_set(const std::atomic<bool>* flag) { return flag && flag->load(); }

// A pipe holding the whole text, its writing end already closed, so the
// child reads it and then the end without the caller feeding it.
bool fill_input_pipe(std::string_view text, Fd& read_end)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return false;
    read_end.fd = ends[0];
    Fd write_end{ends[1]};
    // A text the pipe cannot hold fails here instead of blocking.
    if (::fcntl(write_end.fd, F_SETFL, O_NONBLOCK) != 0)
        return false;
    while (!text.empty()) {
        const ssize_t n = ::write(write_end.fd, text.data(), text.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Reads until end of file, the cap, the time bound or the stop flag. Once
// the cap is reached the pipe is closed, so a child that writes on cannot
// block.
std::string read_capped(Fd& pipe, std::size_t cap, Clock::time_point bound, const std::atomic<bool>* stop)
{
    std::string output;
    char buffer[4096];
    while (output.size() < cap) {
        if (is_set(stop))
            break;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(bound - Clock::now());
        if (left.count() <= 0)
            break;
        // In steps, so a stop is seen even while a grandchild holds the pipe.
        const auto wait = stop ? std::min(left, kWatchdogStep) : left;
        pollfd waiting{pipe.fd, POLLIN, 0};
        const int ready = ::poll(&waiting, 1, static_cast<int>(wait.count()));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            continue;  // the clock decides
        const ssize_t n = ::read(pipe.fd, buffer, std::min(sizeof buffer, cap - output.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        output.append(buffer, static_cast<std::size_t>(n));
    }
    pipe.reset();
    return output;
}

}  // namespace

void watch_command_deadline(WatchdogJob job)
{
    const auto deadline = Clock::now() + job.timeout;
    bool stopped = false;
    while (!job.done->load()) {
        stopped = is_set(job.stop);
        if (stopped || Clock::now() >= deadline)
            break;
        std::this_thread::sleep_for(kWatchdogStep);
    }
    if (job.done->load())
        return;
    std::lock_guard guard(job.child->lock);
    if (!job.child->reaped) {
        job.child->stopped = stopped;
        job.child->timed_out = !stopped;
        ::kill(job.child->pid, SIGKILL);  // a failure is left to the caller's wait
    }
}

CommandOutput run_command_with_deadline(const std::string& program, const std::vector<std::string>& arguments,
                                        std::size_t output_cap, std::chrono::milliseconds deadline,
                                        const std::atomic<bool>* stop, std::optional<std::string_view> input)
{
    CommandOutput result;
    const auto started = Clock::now();

    Fd input_end;
    if (input && (input->size() > kMaxCommandInput || !fill_input_pipe(*input, input_end)))
        return result;

    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        result.start_error = errno;
        return result;
    }
    Fd read_end{ends[0]};
    Fd write_end{ends[1]};

    SpawnSetup setup;
    if (!setup.ok) {
        result.start_error = ENOMEM;
        return result;
    }
    if (input)
        posix_spawn_file_actions_adddup2(&setup.actions, input_end.fd, STDIN_FILENO);
    else
        posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&setup.actions, write_end.fd, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&setup.actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // The program ignores SIGPIPE; the child must not inherit that.
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&setup.attributes, &defaults);
    sigset_t no_mask;
    sigemptyset(&no_mask);
    posix_spawnattr_setsigmask(&setup.attributes, &no_mask);
    posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

    std::vector<char*> argv;
    argv.reserve(arguments.size() + 2);
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    auto child = std::make_shared<WatchedChild>();
    pid_t pid = -1;
    if (const int failed = posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attributes, argv.data(), environ);
        failed != 0) {
        result.start_error = failed;
        return result;
    }
    write_end.reset();
    input_end.reset();
    {
        std::lock_guard guard(child->lock);
        child->pid = pid;
    }

    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread watchdog;
    try {
        watchdog = std::thread(watch_command_deadline, WatchdogJob{done, child, deadline, stop});
    } catch (const std::system_error&) {
        // Without a watchdog nothing bounds the child: end it now.
        result.start_error = EAGAIN;
        ::kill(pid, SIGKILL);
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        return result;
    }

    // After the watchdog's kill the pipe closes; the bound only covers a
    // grandchild that keeps it open.
    result.output = read_capped(read_end, output_cap, started + deadline + std::chrono::seconds(1), stop);
    if (result.output.size() >= output_cap) {
        result.capped = true;
        std::lock_guard guard(child->lock);
        if (!child->reaped)
            ::kill(pid, SIGKILL);
    }

    int status = 0;
    bool observed = false;
    for (;;) {
        {
            std::lock_guard guard(child->lock);
            const pid_t waited = ::waitpid(pid, &status, WNOHANG);
            if (waited == pid) {
                child->reaped = true;
                observed = true;
                break;
            }
            if (waited < 0 && errno != EINTR) {
                child->reaped = true;  // gone without a status we can read
                break;
            }
        }
        std::this_thread::sleep_for(kWatchdogStep);
    }
    done->store(true);
    watchdog.join();

    if (!observed)
        return result;
    if (child->stopped) {
        result.end = CommandOutput::End::Stopped;
    } else if (WIFEXITED(status)) {
        result.end = CommandOutput::End::Exited;
        result.exit_status = WEXITSTATUS(status);
    } else if (child->timed_out && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
        result.end = CommandOutput::End::TimedOut;
    } else {
        result.end = CommandOutput::End::Signalled;
    }
    return result;
}

}  // namespace pelvo
