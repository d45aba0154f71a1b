// Restore sources that are too large or made up by the kernel, the private
// copy's progress and cancel, and the half-made copies a killed program
// leaves in the backups folder.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <fstream>

#include "support/restore_steps.h"
#include "schema_fixture.h"
#include "storage/backup.h"
#include "storage/restore.h"
#include "storage/unfinished_file.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace pelvo;
using namespace pelvo::test;

namespace {

// Gives each test an open workspace, a good backup outside its data folder, and no backups folder
// content at the start. Whatever backup_names() lists later was therefore made by the test itself.
class RestoreSource : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto ws = open_workspace_in(data());
        ASSERT_TRUE(ws.has_value()) << ws.error().debug();
        m_ws = std::move(*ws);
        // The upgrade copies of a new workspace are not what these tests watch.
        fs::remove_all(backups());
        fs::create_directories(outside());
        // Written outside the backups folder, so that the source of a restore is never counted
        // among the copies.
        ASSERT_TRUE(backup_database_to_file(m_ws, good()).has_value());
    }
    fs::path data() const { return m_tmp.path() / "data"; }
    fs::path backups() const { return data() / "backups"; }
    fs::path outside() const { return m_tmp.path() / "elsewhere"; }
    fs::path good() const { return outside() / "good.db"; }

    // Uses the error_code forms throughout, as SetUp has removed the folder and it may not exist
    // yet: a missing folder gives an empty list instead of an exception.
    std::vector<std::string> backup_names() const
    {
        std::vector<std::string> names;
        std::error_code ec;
        for (fs::directory_iterator it(backups(), ec), end; !ec && it != end; it.increment(ec))
            names.push_back(it->path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    // Declared before m_ws and so destroyed after it: the workspace is closed before its folder
    // goes.
    TempDir m_tmp;
    Workspace m_ws;
};

}  // namespace

TEST_F(RestoreSource, SourcesNoBackupCanBeAreRefusedBeforeTheCopy)
{
    // Sparse: as large as claimed without taking the space.
    const fs::path huge = outside() / "huge.db";
    {
        const int fd = ::open(huge.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        // The cast comes before the shift because 4 << 30 does not fit a 32-bit int. The result is
        // 4 GiB, the 4096 MiB of the expected message.
        ASSERT_EQ(::ftruncate(fd, off_t(4) << 30), 0);
        ::close(fd);
    }
    struct Case {
        const char* what;
        fs::path source;
        std::string why;
    };
    const Case cases[] = {
        {"4 GiB", huge, "holds 4096 MiB; a workspace backup is never larger than 2048 MiB"},
        {"a kernel file", "/proc/self/status", "is not on a disk file system"},
        {"a kernel attribute", "/sys/kernel/uevent_seqnum", "is not on a disk file system"},
    };
    auto target = restore_target(m_ws);
    ASSERT_TRUE(target.has_value());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // /proc and /sys are not there on every system; a case whose file is missing is passed
        // over.
        if (!fs::exists(c.source))
            continue;
        // Stays 0 unless the copy reports bytes, which shows that the refusal comes before any
        // content is copied.
        std::uint64_t copied = 0;
        CopyProgress progress;
        progress.report = [&](std::uint64_t done, std::uint64_t) { copied = done; };
        auto prepared = prepare_restore(*target, c.source, progress);
        ASSERT_FALSE(prepared.has_value());
        EXPECT_EQ(prepared.error().message(), "Choose a backup file: " + c.source.string() + " " + c.why);
        EXPECT_EQ(copied, 0u);
        // The whole restore has to refuse the source with the same words as the preparation alone.
        auto restored = test::restore_from(m_ws, c.source);
        ASSERT_FALSE(restored.has_value());
        EXPECT_EQ(restored.error().message(), prepared.error().message());
    }
    EXPECT_EQ(backup_names(), std::vector<std::string>{});
}

TEST_F(RestoreSource, TheCopyReportsItsProgressAndCanBeCancelled)
{
    auto target = restore_target(m_ws);
    ASSERT_TRUE(target.has_value());
    const auto size = fs::file_size(good());
    std::vector<std::uint64_t> seen;
    CopyProgress progress;
    progress.report = [&](std::uint64_t done, std::uint64_t total) {
        seen.push_back(done);
        // The total must be the full file size in every report, not only in the last one.
        EXPECT_EQ(total, size);
    };
    auto prepared = prepare_restore(*target, good(), progress);
    ASSERT_TRUE(prepared.has_value()) << prepared.error().debug();
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.back(), size);
    // While prepared, its copy sits in the backups folder under a name that
    // says what it is; dropping it removes the copy.
    auto names = backup_names();
    // The check on the size guards names[0] in the next line, which would be out of range in an
    // empty list.
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(names[0].starts_with("restore-source.db.unfinished-")) << names[0];
    *prepared = PreparedRestore{};
    EXPECT_EQ(backup_names(), std::vector<std::string>{});

    // Set before the call, so the outcome does not depend on how fast the copy runs. CopyProgress
    // holds only a pointer to the flag, which has to outlive the call.
    std::atomic<bool> cancel{true};
    progress.cancel = &cancel;
    auto cancelled = prepare_restore(*target, good(), progress);
    ASSERT_FALSE(cancelled.has_value());
    EXPECT_EQ(cancelled.error().message(), kRestoreCancelledText);
    EXPECT_EQ(backup_names(), std::vector<std::string>{});
}

TEST_F(RestoreSource, AKilledRestoreLeavesNothingTheNextStartKeeps)
{
    // The program is killed in the middle of its private copy.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto target = restore_target(m_ws);
        CopyProgress progress;
        // The first report comes once the private copy exists. SIGKILL lets no destructor run, so
        // the child cannot tidy up and the file stays behind as after a real kill.
        progress.report = [](std::uint64_t, std::uint64_t) { ::kill(::getpid(), SIGKILL); };
        (void)prepare_restore(*target, good(), progress);
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // If no report ever came, the child would reach _exit(0) and end normally. This check then
    // fails, so the test cannot pass without the kill.
    ASSERT_TRUE(WIFSIGNALED(status));
    auto left = backup_names();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(is_unfinished_name(left[0])) << left[0];

    // Beside it: the hidden copy of an earlier version, a journal, a copy a
    // running program still writes, and files that are not leftovers.
    for (const char* name : {".restore-Ab12Cd", ".restore-Ab12Cd-journal", "pelvo-backup-1.db.unfinished-Zz9Yy8-journal",
                             "pre-restore.db", "pelvo-backup-1600000000.db", "notes.unfinished-toolong1",
                             "restore-Ab12Cd"})
        std::ofstream(backups() / name) << "x";
    // Held by this test until it ends, so it stands for a copy still being written. The next start
    // must tell it from the killed child's file, although both have unfinished names.
    auto running = UnfinishedFile::create(backups(), "pelvo-backup-2.db");
    ASSERT_TRUE(running.has_value());

    // Closes the fixture's workspace first, so that the opening below is a start of its own.
    m_ws = Workspace{};
    auto again = open_workspace_in(data());
    ASSERT_TRUE(again.has_value()) << again.error().debug();
    auto kept = backup_names();
    // The killed child's copy, both ".restore-" files and the unfinished journal are gone.
    // "notes.unfinished-toolong1" stays because its ending has eight characters where the removed
    // journal's name has six, and "restore-Ab12Cd" because it lacks the leading dot.
    const std::vector<std::string> expected = {"notes.unfinished-toolong1",
                                               "pelvo-backup-1600000000.db",
                                               running->path().filename().string(),
                                               "pre-restore.db",
                                               "restore-Ab12Cd"};
    std::vector<std::string> sorted = expected;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(kept, sorted);
}
