// Workspaces the user cannot write, and database files that exist without
// being databases yet.

#include <gtest/gtest.h>

#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "schema_fixture.h"
#include "storage/backup.h"
#include "storage/workspace.h"
#include "support/temp_dir.h"
#include "support/file_mode.h"

namespace fs = std::filesystem;
using namespace pelvo;
using namespace pelvo::test;

namespace {

// Runs `body` as a user without special rights and returns what it
// returns. Root can write anything, so as root `body` runs in a child
// process that has become "nobody".
std::string unprivileged(const std::function<std::string()>& body)
{
    // An ordinary user is already bound by file modes, so the body can run in this process.
    if (::geteuid() != 0)
        return body();
    int out[2];
    // After the fork the child works on its own copy of memory, so its string has to come back
    // through a pipe.
    if (::pipe(out) != 0)
        return "pipe failed";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        // This text is what the caller gets if either change of identity fails, so the test's
        // comparison fails with a readable cause. The group has to change first: once the user id
        // is given up, the process may no longer change its group.
        std::string result = "could not drop privileges";
        if (::setgid(65534) == 0 && ::setuid(65534) == 0)
            result = body();
        (void)!::write(out[1], result.data(), result.size());
        ::_exit(0);
    }
    ::close(out[1]);
    // The parent has closed its own write end by now; otherwise read would never report the end.
    // Reading comes before waitpid because a child blocked on a full pipe could not exit.
    std::string result;
    char buf[4096];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;)
        result.append(buf, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return result;
}

// A workspace folder others may enter, holding a finished workspace.
fs::path shared_workspace(const TempDir& tmp)
{
    ::chmod(tmp.path().c_str(), 0755);
    const fs::path dir = tmp.path() / "data";
    fs::create_directories(dir);
    { auto db = file_database_at(dir, 25); }
    // The inner block has closed the database by now, so no connection is open while a test
    // changes modes. It is built at schema 25, the supported version, so opening it needs no
    // migration.
    return dir;
}

// The start-up notice, then what a save says.
std::string notice_or_error(const fs::path& dir)
{
    auto ws = open_workspace_in(dir);
    if (!ws)
        return "error: " + ws.error().debug();
    auto notice = startup_notice(ws->notes);
    std::string out = !notice ? "no notice" : (notice->is_error ? "error notice: " : "notice: ") + notice->text;
    // A real insert shows whether saving works, independently of what the notice claims. A
    // writable workspace gives "no notice | saved".
    auto saved = db::exec(ws->db(), "INSERT INTO sites(name, url) VALUES ('x', 'https://x.example')");
    return out + " | " + (saved ? std::string("saved") : saved.error().message());
}

}  // namespace

TEST(WorkspaceAccess, AnEmptyFileOrADanglingLinkIsCreatedPrivately)
{
    TempDir tmp;
    const fs::path empty = tmp.path() / "empty";
    fs::create_directories(empty);
    // The temporary stream creates a file of zero bytes. It then gets mode 0644, so the 0600
    // expected below shows that opening tightens an existing file.
    std::ofstream(empty / "pelvo.db").flush();
    ::chmod((empty / "pelvo.db").c_str(), 0644);

    const fs::path linked = tmp.path() / "linked";
    fs::create_directories(linked);
    // The target does not exist yet, so opening has to create it through the link.
    fs::create_symlink(tmp.path() / "target.db", linked / "pelvo.db");

    for (const fs::path& dir : {empty, linked}) {
        SCOPED_TRACE(dir.string());
        auto ws = open_workspace_in(dir);
        ASSERT_TRUE(ws.has_value()) << ws.error().debug();
        EXPECT_EQ(count_rows(ws->db(), "PRAGMA user_version"), 25);
        // On Linux a symbolic link itself reports 0777, so for the linked folder this is the mode
        // of the new target.
        EXPECT_EQ(mode_of(dir / "pelvo.db"), 0600u);
        EXPECT_FALSE(ws->notes.read_only_reason.has_value());
    }
    // The database must be created behind the link, not put in its place.
    EXPECT_TRUE(fs::is_symlink(linked / "pelvo.db"));
}

TEST(WorkspaceAccess, AReadOnlyWorkspaceStartsAndSaysWhy)
{
    struct Case {
        const char* what;
        mode_t file_mode;
        mode_t folder_mode;
        std::string names;
    };
    TempDir tmp;
    const fs::path dir = shared_workspace(tmp);
    // The first two rows use the same modes and look for different parts of the answer. In the
    // third the file itself is writable, but SQLite has to create its journal beside it, so a
    // locked folder also makes the workspace read-only.
    const Case cases[] = {
        {"a file the user cannot write", 0444, 0755, (dir / "pelvo.db").string()},
        {"a save in it", 0444, 0755, "| The workspace is read-only; changes cannot be saved"},
        {"a folder the user cannot write", 0666, 0555, "the folder " + dir.string() + " cannot be written"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ::chmod((dir / "pelvo.db").c_str(), c.file_mode);
        ::chmod(dir.c_str(), c.folder_mode);
        // The modes are set by the test's own user, and the workspace is then opened under the
        // limited one.
        const std::string said = unprivileged([&] { return notice_or_error(dir); });
        EXPECT_TRUE(said.starts_with("error notice: The workspace is read-only: ")) << said;
        EXPECT_NE(said.find(c.names), std::string::npos) << said;
        EXPECT_NE(said.find("Changes cannot be saved."), std::string::npos) << said;
    }
    ::chmod(dir.c_str(), 0755);
    ::chmod((dir / "pelvo.db").c_str(), 0600);
    // With the modes restored the same workspace saves normally, so the refusals came from the
    // modes alone. This runs last because it really adds a row.
    EXPECT_EQ(notice_or_error(dir), "no notice | saved");
}

TEST(WorkspaceAccess, ABackupsFolderTheUserCannotWriteIsNamed)
{
    TempDir tmp;
    // The folder and the database are then opened to everyone, which leaves the backups folder as
    // the only obstacle. Mode 0500 keeps its owner from writing too, so the test also holds when
    // not run as root.
    const fs::path dir = shared_workspace(tmp);
    ::chmod(dir.c_str(), 0777);
    ::chmod((dir / "pelvo.db").c_str(), 0666);
    fs::create_directories(dir / "backups");
    ::chmod((dir / "backups").c_str(), 0500);
    const std::string said = unprivileged([&] {
        auto ws = open_workspace_in(dir);
        if (!ws)
            return "error: " + ws.error().debug();
        auto made = create_automatic_backup(*ws, 3);
        return made ? std::string("made") : made.error().message();
    });
    EXPECT_EQ(said, "The folder " + (dir / "backups").string() + " cannot be written: Permission denied");
}

TEST(WorkspaceAccess, AnEmptyFolderThatCannotHoldTheWorkspaceIsNamedWithTheReason)
{
    TempDir tmp;
    // A folder the user may not write.
    const fs::path locked = tmp.path() / "locked";
    fs::create_directories(locked);
    ::chmod(tmp.path().c_str(), 0755);
    ::chmod(locked.c_str(), 0555);
    // Mode 0555 still allows the folder to be entered and searched; what fails is creating the
    // database file in it.
    std::string said = unprivileged([&] {
        auto ws = open_workspace_in(locked);
        return ws ? std::string("opened") : ws.error().message();
    });
    EXPECT_EQ(said, "The workspace " + (locked / "pelvo.db").string() + " cannot be opened: the folder " +
                        locked.string() + " cannot be written (Permission denied), so it cannot be created");

    const fs::path dir = tmp.path() / "ro";
    fs::create_directories(dir);
    // A read-only mount in a private mount namespace of a child process.
    int out[2];
    // The helper above does not fit here, since this child must keep its rights in order to mount.
    ASSERT_EQ(::pipe(out), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(out[0]);
        // Stays in place if a step below is refused, and tells the parent to skip the test rather
        // than fail it.
        std::string result = "skip";
        // The order protects the machine: the process first gets its own mount namespace, then
        // makes every mount in it private so that nothing spreads back, and only then mounts over
        // the folder. The mount ends with the child.
        if (::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
            ::mount("tmpfs", dir.c_str(), "tmpfs", MS_RDONLY, nullptr) == 0) {
            auto ws = open_workspace_in(dir);
            result = ws ? "opened" : ws.error().message();
        }
        (void)!::write(out[1], result.data(), result.size());
        ::_exit(0);
    }
    ::close(out[1]);
    // The string still holds the first half's message, and the loop below only appends.
    said.clear();
    char buf[4096];
    for (ssize_t n; (n = ::read(out[0], buf, sizeof buf)) > 0;)
        said.append(buf, static_cast<std::size_t>(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (said == "skip")
        GTEST_SKIP() << "no private mount namespace here";
    // The reason differs from the locked folder's: the file system itself refuses writes, whatever
    // the user's rights, so no permission error is quoted.
    EXPECT_EQ(said, "The workspace " + (dir / "pelvo.db").string() + " cannot be opened: the folder " + dir.string() +
                        " is on a read-only file system, so it cannot be created");

}
