// Every path form by which a chosen destination can reach the workspace's own
// files: the one check the exports, handover and full backup go through.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>

#include "storage/workspace.h"
#include "storage/write_destination.h"
#include "support/private_mounts.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace pelvo;

namespace {

// Each test starts with a real workspace in `data`, holding one recovery copy in its backups
// folder, and an empty sibling folder `elsewhere` for links and plain files. A fatal failure in
// `SetUp` keeps the test body from running, so the tests can take the database file as present.
class WriteDestination : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto ws = open_workspace_in(data());
        ASSERT_TRUE(ws.has_value()) << ws.error().debug();
        m_ws = std::move(*ws);
        fs::create_directories(data() / "backups");
        std::ofstream(data() / "backups" / "pre-restore.db") << "copy";
        fs::create_directories(outside());
    }
    fs::path data() const { return m_tmp.path() / "data"; }
    fs::path outside() const { return m_tmp.path() / "elsewhere"; }

    // Declared before `m_ws` and so destroyed after it: the workspace goes first, then the
    // directory its files lie in.
    pelvo::test::TempDir m_tmp;
    Workspace m_ws;
};

// Runs `check` with the process in `dir`, for the relative forms.
Status check_from(const fs::path& dir, const fs::path& path)
{
    // The current directory belongs to the whole process, so the check has to run between the two
    // changes and its result is kept until the old directory is back. Otherwise later relative
    // paths would start from `dir`.
    const fs::path before = fs::current_path();
    fs::current_path(dir);
    auto r = check_write_destination(path);
    fs::current_path(before);
    return r;
}

// Exit status that tells a child without mounts from one whose body ran. A finished body exits
// with 0 even when it found failures; those travel only in the report's text.
constexpr int kSkipped = 77;

// Runs `body` in a child with mounts of its own; the child's report (empty:
// all held) comes back, or why the child could not make its mounts.
struct MountedRun {
    bool skipped = false;
    std::string report;
};
// Google Test failures recorded in the forked child would stay in its copy of memory, so `body`
// returns its findings as text and a pipe carries them to the parent, which does the asserting.
MountedRun in_private_mounts(const std::function<std::string()>& body)
{
    int pipe_fds[2];
    if (::pipe(pipe_fds) != 0)
        return {true, "no pipe"};
    const pid_t child = ::fork();
    // The child never returns into the test. It ends in `_exit`, which runs no destructors or exit
    // handlers, so the fixture is torn down once, by the parent.
    if (child == 0) {
        ::close(pipe_fds[0]);
        auto why = test::enter_private_mounts();
        const std::string report = why ? *why : body();
        [[maybe_unused]] auto n = ::write(pipe_fds[1], report.data(), report.size());
        ::_exit(why ? kSkipped : 0);
    }
    ::close(pipe_fds[1]);
    std::string report;
    char buffer[512];
    // Read to the end before waiting for the child: a report larger than the pipe's buffer blocks
    // the child's write until someone reads, and waiting first would hang both. The end is seen
    // only when no write end is open, hence the parent closing its own above.
    for (ssize_t n; (n = ::read(pipe_fds[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<std::size_t>(n));
    ::close(pipe_fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    const bool skipped = WIFEXITED(status) && WEXITSTATUS(status) == kSkipped;
    // A child killed by a signal may have sent nothing, and an empty report means success, so text
    // is added to make the test fail.
    if (!WIFEXITED(status))
        report += "child did not finish";
    return {skipped, report};
}

}  // namespace

// A folder reached through a bind mount is the same folder: the backups
// folder mounted from elsewhere, and the workspace's folder seen elsewhere.
TEST_F(WriteDestination, BindMountedFoldersAreTheSameFolders)
{
    const fs::path shared = outside() / "shared";
    const fs::path view = outside() / "view";
    fs::create_directories(shared);
    fs::create_directories(view);
    // Made before the mounts, so the refused paths include a file that exists in the shared folder
    // as well as new ones.
    std::ofstream(shared / "pelvo-backup-999.db") << "kept";

    const auto run = in_private_mounts([&]() -> std::string {
        // The workspace's folder is seen with its backups mount in it.
        for (const auto& [from, to] : {std::pair{shared, data() / "backups"}, std::pair{data(), view}}) {
            // `MS_REC` takes along the mounts below the source. `shared` is bound onto `backups`
            // first, so binding `data` next makes `view/backups` the shared folder too; without
            // the flag it would show the folder hidden beneath that mount.
            if (::mount(from.c_str(), to.c_str(), nullptr, MS_BIND | MS_REC, nullptr) != 0)
                return std::string("cannot bind-mount: ") + std::strerror(errno);
        }
        std::string report;
        // None of these paths contains `data`, so their text gives nothing away: `shared/new.csv`
        // is refused because `shared` is now also `data/backups`. `shared/sub` does not exist, so
        // a missing parent must not hide the folder above it.
        const fs::path refused[] = {
            shared / "pelvo-backup-1000.db",
            shared / "new.csv",
            shared / "pelvo-backup-999.db",
            shared / "sub" / "full.db",
            view / "pelvo.db",
            view / "pelvo.db-journal",
            view / "pelvo.db-wal",
            view / "backups" / "x.csv",
        };
        for (const auto& p : refused) {
            if (check_write_destination(p))
                report += "accepted " + p.string() + "\n";
        }
        // The workspace's folder itself is open to exports; only the database's files and the
        // backups folder are closed. `pelvo.db.csv` merely begins like the database's name.
        const fs::path accepted[] = {view / "export.csv", outside() / "other.csv", view / "pelvo.db.csv"};
        for (const auto& p : accepted) {
            if (auto r = check_write_destination(p); !r)
                report += "refused " + p.string() + ": " + r.error().message() + "\n";
        }
        auto backups = check_write_destination(shared / "new.csv");
        // Only the start of the message is compared, as the rest depends on the temporary
        // directory. The test for acceptance comes first because `error()` may be called only on a
        // refusal.
        if (backups || !backups.error().message().starts_with("Choose a file outside the folder "))
            report += "the backups folder is not named\n";
        return report;
    });
    if (run.skipped)
        GTEST_SKIP() << run.report;
    EXPECT_EQ(run.report, "");
}

TEST_F(WriteDestination, EveryPathFormToTheWorkspaceIsRefused)
{
    const fs::path db = data() / "pelvo.db";
    fs::create_symlink(db, outside() / "link.csv");
    // A symbolic link can be made without its target. Writing through this one would create the
    // journal, so a missing target is no reason to accept it; `chain.md` reaches the same place in
    // two steps.
    fs::create_symlink(data() / "pelvo.db-journal", outside() / "dangling.md");
    fs::create_symlink(outside() / "dangling.md", outside() / "chain.md");
    fs::create_symlink(data(), outside() / "data-link");
    fs::create_symlink(data() / "backups", outside() / "backups-link");
    // A hard link is a second name for the same file, with no target to follow, so resolving the
    // path cannot lead back to `data`.
    fs::create_hard_link(db, outside() / "hard.csv");
    fs::create_hard_link(data() / "backups" / "pre-restore.db", outside() / "hard-copy.db");
    // Kept open until the checks are done, since `/proc/self/fd/N` exists only while descriptor N
    // is open.
    const int fd = ::open(db.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);

    struct Case {
        const char* name;
        fs::path path;
    };
    // The second path is joined as strings because `/` with a right side that starts at the root
    // would replace `data()` instead of adding to it.
    const Case cases[] = {
        {"absolute", db},
        {"repeated separators and dots", fs::path(data().native() + "//./pelvo.db")},
        {"up and down again", data() / ".." / "data" / "pelvo.db"},
        {"rollback journal, not there yet", data() / "pelvo.db-journal"},
        {"write-ahead log", data() / "pelvo.db-wal"},
        {"shared memory", data() / "pelvo.db-shm"},
        {"symbolic link", outside() / "link.csv"},
        {"dangling link to the journal", outside() / "dangling.md"},
        {"chain of links", outside() / "chain.md"},
        {"linked folder", outside() / "data-link" / "pelvo.db"},
        {"hard link", outside() / "hard.csv"},
        {"descriptor link", fs::path("/proc/self/fd/" + std::to_string(fd))},
        {"the backups folder", data() / "backups"},
        {"a recovery copy", data() / "backups" / "pre-restore.db"},
        {"a new file among the backups", data() / "backups" / "pelvo-inventory.csv"},
        {"a new folder among the backups", data() / "backups" / "new" / "full.db"},
        {"linked backups folder", outside() / "backups-link" / "x.csv"},
        {"hard link to a recovery copy", outside() / "hard-copy.db"},
        {"empty", fs::path()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(check_write_destination(c.path).has_value());
    }
    EXPECT_FALSE(check_from(data(), "pelvo.db").has_value());
    // From `elsewhere`, `..` is the temporary directory, so this is `data/backups/x.csv`.
    EXPECT_FALSE(check_from(outside(), "../data/backups/x.csv").has_value());
    EXPECT_FALSE(check_from(data() / "backups", "../pelvo.db-wal").has_value());
    ::close(fd);

    auto refused = check_write_destination(db);
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().message(), "Choose a valid file path outside the current database");
}

TEST_F(WriteDestination, OtherFilesAreAccepted)
{
    std::ofstream(outside() / "old.csv") << "old";
    // The near misses that a check by name prefix would wrongly refuse: `backups-2024.db` lies
    // beside the backups folder, not in it. An existing file may be chosen, and so may one whose
    // folders are still missing.
    const fs::path cases[] = {
        outside() / "pelvo-inventory.csv",
        outside() / "old.csv",
        data() / "pelvo-inventory.csv",
        data() / "pelvo.db.csv",
        data() / "backups-2024.db",
        outside() / "missing" / "folder" / "full.db",
    };
    for (const auto& p : cases) {
        SCOPED_TRACE(p.string());
        EXPECT_TRUE(check_write_destination(p).has_value());
    }
    EXPECT_TRUE(check_from(data(), "export.csv").has_value());
}
