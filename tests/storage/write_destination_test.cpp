// Every path form by which a chosen destination can reach the workspace's own
// files: the one check the exports, handover and full backup go through.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <fstream>

#include "storage/workspace.h"
#include "storage/write_destination.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace pelvo;

namespace {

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

    pelvo::test::TempDir m_tmp;
    Workspace m_ws;
};

// Runs `check` with the process in `dir`, for the relative forms.
Status check_from(const fs::path& dir, const fs::path& path)
{
    const fs::path before = fs::current_path();
    fs::current_path(dir);
    auto r = check_write_destination(path);
    fs::current_path(before);
    return r;
}

}  // namespace

TEST_F(WriteDestination, EveryPathFormToTheWorkspaceIsRefused)
{
    const fs::path db = data() / "pelvo.db";
    fs::create_symlink(db, outside() / "link.csv");
    fs::create_symlink(data() / "pelvo.db-journal", outside() / "dangling.md");
    fs::create_symlink(outside() / "dangling.md", outside() / "chain.md");
    fs::create_symlink(data(), outside() / "data-link");
    fs::create_symlink(data() / "backups", outside() / "backups-link");
    fs::create_hard_link(db, outside() / "hard.csv");
    fs::create_hard_link(data() / "backups" / "pre-restore.db", outside() / "hard-copy.db");
    const int fd = ::open(db.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);

    struct Case {
        const char* name;
        fs::path path;
    };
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
