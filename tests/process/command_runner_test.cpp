// External programs: found by absolute path only, run with an argument
// vector, output capped, and killed at their deadline by the watchdog.

#include <gtest/gtest.h>

#include <cerrno>

#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "process/command_runner.h"
#include "process/program_path.h"
#include "support/temp_dir.h"

using namespace pelvo;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using End = CommandOutput::End;

extern char** environ;

namespace {

std::filesystem::path make_program(const std::filesystem::path& folder, const std::string& name)
{
    std::filesystem::create_directories(folder);
    const auto path = folder / name;
    std::ofstream(path) << "#!/bin/sh\nexit 0\n";
    ::chmod(path.c_str(), 0700);
    return path;
}

}  // namespace

TEST(ProgramPath, OnlyAbsoluteDirectoriesCount)
{
    test::TempDir dir;
    const auto absolute = make_program(dir.path() / "abs", "tool");
    make_program(dir.path() / "rel", "tool");
    std::filesystem::create_directories(dir.path() / "empty");
    std::ofstream(dir.path() / "empty" / "tool") << "not executable\n";
    // The same kind of folder, reached through a relative entry.
    const std::string relative = std::filesystem::relative(dir.path() / "rel", std::filesystem::current_path()).string();
    ASSERT_NE(relative.front(), '/');

    struct Case {
        const char* name;
        std::string path;
        std::optional<std::string> found;
    };
    const Case cases[] = {
        {"relative entry first is skipped", relative + ":" + (dir.path() / "abs").string(), absolute.string()},
        {"only a relative entry", relative, std::nullopt},
        {"empty and dot entries", ":.::" + (dir.path() / "abs").string() + "/", absolute.string()},
        {"not executable is skipped", (dir.path() / "empty").string() + ":" + (dir.path() / "abs").string(),
         absolute.string()},
        {"empty search path", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(find_program("tool", c.path), c.found);
    }
    EXPECT_EQ(find_program("../abs/tool", (dir.path() / "rel").string()), std::nullopt);
}

TEST(CommandRunner, ArgumentsReachTheProgramUntouched)
{
    const auto run = run_command_with_deadline(
        "/bin/sh", {"-c", "printf '%s|' \"$@\"; echo err >&2; cat", "sh", "a b", "$HOME", ";", "--x"}, 1024, 5s);
    EXPECT_EQ(run.end, End::Exited);
    EXPECT_EQ(run.exit_status, 0);
    // No shell read the arguments; standard error is discarded and standard
    // input is empty, so cat ends at once.
    EXPECT_EQ(run.output, "a b|$HOME|;|--x|");
}

TEST(CommandRunner, GivenInputIsTheWholeStandardInput)
{
    const std::string body = std::string("{\"a\":1}\n") + std::string(60000, 'x');
    const auto run = run_command_with_deadline("/bin/sh", {"-c", "cat"}, 70000, 5s, nullptr, body);
    EXPECT_EQ(run.end, End::Exited);
    EXPECT_EQ(run.output, body);
    EXPECT_EQ(run_command_with_deadline("/bin/sh", {"-c", "cat"}, 64, 5s, nullptr, "").output, "");
    // Too large to hand over without feeding it: not started.
    EXPECT_EQ(run_command_with_deadline("/bin/sh", {"-c", "cat"}, 64, 5s, nullptr, std::string(kMaxCommandInput + 1, 'x')).end,
              End::NotStarted);
}

TEST(CommandRunner, ExitStatusAndMissingProgram)
{
    EXPECT_EQ(run_command_with_deadline("/bin/sh", {"-c", "exit 28"}, 64, 5s).exit_status, 28);
    const auto missing = run_command_with_deadline("/nonexistent/curl", {}, 64, 5s);
    EXPECT_EQ(missing.end, End::NotStarted);
    EXPECT_EQ(missing.start_error, ENOENT);
}

TEST(CommandRunner, OutputIsCappedAndAWriterDoesNotBlock)
{
    // The program ignores SIGPIPE; the child must get the default back.
    const auto previous = ::signal(SIGPIPE, SIG_IGN);
    const auto started = Clock::now();
    const auto run = run_command_with_deadline("/bin/sh", {"-c", "exec yes"}, 10, 5s);
    ::signal(SIGPIPE, previous);
    EXPECT_EQ(run.output, "y\ny\ny\ny\ny\n");
    EXPECT_EQ(run.end, End::Signalled);  // SIGPIPE once the pipe was closed
    EXPECT_TRUE(run.capped);
    EXPECT_LT(Clock::now() - started, 2s);

    // A child that stops writing once over the cap is ended at once, not at its deadline.
    const auto quiet = run_command_with_deadline("/bin/sh", {"-c", "printf 0123456789ab; exec sleep 30"}, 11, 20s);
    EXPECT_EQ(quiet.output, "0123456789a");
    EXPECT_TRUE(quiet.capped);
    EXPECT_EQ(quiet.end, End::Signalled);
    EXPECT_LT(Clock::now() - started, 10s);

    // Exactly the cap less one byte is not capped.
    const auto fits = run_command_with_deadline("/bin/sh", {"-c", "printf 0123456789"}, 11, 5s);
    EXPECT_FALSE(fits.capped);
    EXPECT_EQ(fits.end, End::Exited);
}

TEST(CommandRunner, WatchdogKillsAtTheDeadline)
{
    // The child says who it is and sleeps far past the deadline: once the
    // call is back it has been killed and reaped, whatever the clock says.
    const auto started = Clock::now();
    const auto run = run_command_with_deadline("/bin/sh", {"-c", "printf $$; exec sleep 30"}, 64, 200ms);
    EXPECT_EQ(run.end, End::TimedOut);
    EXPECT_GE(Clock::now() - started, 200ms);
    const pid_t child = static_cast<pid_t>(std::stol(run.output));
    ASSERT_GT(child, 0);
    errno = 0;
    EXPECT_EQ(::kill(child, 0), -1);
    EXPECT_EQ(errno, ESRCH);

    // A grandchild holding the pipe open cannot hold the caller past the bound.
    const auto started2 = Clock::now();
    const auto held = run_command_with_deadline("/bin/sh", {"-c", "sleep 5 & sleep 30"}, 64, 200ms);
    EXPECT_EQ(held.end, End::TimedOut);
    EXPECT_LT(Clock::now() - started2, 3s);

    // A child killed by another hand before the deadline did not time out.
    const auto killed = run_command_with_deadline("/bin/sh", {"-c", "kill -9 $$"}, 64, 5s);
    EXPECT_EQ(killed.end, End::Signalled);
}

TEST(CommandRunner, TheStopFlagEndsTheChild)
{
    const std::atomic<bool> set{true};
    const std::atomic<bool> unset{false};
    const auto started = Clock::now();
    const auto stopped = run_command_with_deadline("/bin/sh", {"-c", "exec sleep 30"}, 64, 20s, &set);
    EXPECT_EQ(stopped.end, End::Stopped);
    EXPECT_LT(Clock::now() - started, 20s);  // not the deadline's kill

    // A grandchild holding the pipe open does not keep a stopped caller waiting.
    const auto started2 = Clock::now();
    const auto held = run_command_with_deadline("/bin/sh", {"-c", "sleep 5 & exec sleep 30"}, 64, 20s, &set);
    EXPECT_EQ(held.end, End::Stopped);
    EXPECT_LT(Clock::now() - started2, 5s);

    const auto quick = run_command_with_deadline("/bin/sh", {"-c", "printf ok; exit 3"}, 64, 5s, &unset);
    EXPECT_EQ(quick.end, End::Exited);
    EXPECT_EQ(quick.exit_status, 3);
    EXPECT_EQ(quick.output, "ok");
}

TEST(CommandRunner, WatchdogNeverSignalsAReapedOrFinishedChild)
{
    // A live process that the job claims was already reaped: no kill.
    pid_t pid = -1;
    char sleep_arg[] = "sleep";
    char thirty[] = "30";
    char* argv[] = {sleep_arg, thirty, nullptr};
    ASSERT_EQ(posix_spawnp(&pid, "sleep", nullptr, nullptr, argv, environ), 0);
    auto child = std::make_shared<WatchedChild>();
    child->pid = pid;
    child->reaped = true;
    watch_command_deadline({std::make_shared<std::atomic<bool>>(false), child, 0ms});
    EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), 0);  // still running

    // The done flag set: the watchdog ends at once and kills nothing, long
    // before its deadline would.
    child->reaped = false;
    const auto started = Clock::now();
    watch_command_deadline({std::make_shared<std::atomic<bool>>(true), child, 60s});
    EXPECT_LT(Clock::now() - started, 60s);
    EXPECT_EQ(::waitpid(pid, nullptr, WNOHANG), 0);

    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);

    // A quick command ends by itself, and its caller does not wait for the
    // deadline's watchdog.
    const auto started2 = Clock::now();
    const auto run = run_command_with_deadline("/bin/sh", {"-c", "exit 3"}, 64, 60s);
    EXPECT_EQ(run.end, End::Exited);
    EXPECT_EQ(run.exit_status, 3);
    EXPECT_LT(Clock::now() - started2, 60s);
}
