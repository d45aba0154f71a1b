#pragma once

// Runs one external program with an argument vector (never a shell), its
// standard input empty or a small given text, its standard output captured up to a cap and its
// standard error discarded. A watchdog thread kills it with SIGKILL when it
// has not ended by its deadline, or as soon as the caller's stop flag is set.

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelvo {

inline constexpr std::chrono::milliseconds kCommandDeadline{10000};
inline constexpr std::chrono::milliseconds kWatchdogStep{25};

struct CommandOutput {
    enum class End {
        NotStarted,  // could not be started (or its end could not be observed)
        Exited,
        Signalled,  // killed by a signal other than the watchdog's
        TimedOut,   // killed by the watchdog at the deadline
        Stopped,    // killed by the watchdog because the stop flag was set
    };
    End end = End::NotStarted;
    int exit_status = -1;  // when Exited
    int start_error = 0;   // errno when it could not be started
    // The output reached the cap: the child was killed at once rather than
    // left to write into a closed pipe until its deadline.
    bool capped = false;
    std::string output;  // standard output, at most the cap
};

// The running child as the caller and the watchdog share it. Both touch it
// only under `lock`; `reaped` keeps the watchdog from signalling a process
// number the system may already have handed to another process.
struct WatchedChild {
    std::mutex lock;
    pid_t pid = -1;
    bool reaped = false;
    bool stopped = false;    // the watchdog killed it for the stop flag
    bool timed_out = false;  // the watchdog killed it at the deadline
};

struct WatchdogJob {
    std::shared_ptr<std::atomic<bool>> done;  // set by the caller once it has reaped the child
    std::shared_ptr<WatchedChild> child;
    std::chrono::milliseconds timeout = kCommandDeadline;
    // Optional; outlives the job (the caller joins the watchdog first).
    const std::atomic<bool>* stop = nullptr;
};

// Thread body: waits in 25 ms steps until the done flag, the stop flag or
// the deadline; then sends SIGKILL unless the child was reaped. Never reaps.
void watch_command_deadline(WatchdogJob job);

// `program` is an absolute path; `arguments` excludes the program itself.
// With a stop flag, setting it ends the child within a watchdog step or two
// (End::Stopped); the flag must outlive the call. `input`, at most
// kMaxCommandInput bytes, is the child's whole standard input; a larger one
// is not started.
inline constexpr std::size_t kMaxCommandInput = 65536;
CommandOutput run_command_with_deadline(const std::string& program, const std::vector<std::string>& arguments,
                                        std::size_t output_cap,
                                        std::chrono::milliseconds deadline = kCommandDeadline,
                                        const std::atomic<bool>* stop = nullptr,
                                        std::optional<std::string_view> input = std::nullopt);

}  // namespace pelvo
