// Files written at a path the user chose never land on the workspace: every
// such writer (the CSV export, both CSV templates, the handover document and
// the full backup) aimed at the live database, its journal names and the
// backups folder, by every path form, with the file workspace or the sample
// workspace open. A writer the window asks a save path for and that is
// missing from kWriters fails the second test.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>

#include "operational/inventory_export.h"
#include "storage/sqlite.h"
#include "support/temp_dir.h"
#include "table_import/csv_templates.h"
#include "workspace/full_backup.h"
#include "workspace/handover_review.h"

namespace fs = std::filesystem;
using pelvo::test::bytes_of;
using namespace pelvo;

namespace {

struct Writer {
    const char* name;
    // The controller that asks the user where to write (under src/).
    const char* asked_in;
    // `active` is the workspace the window shows (the file one or the
    // sample); `file` is the workspace file a worker reads.
    std::function<Status(const Workspace& active, const fs::path& file, const fs::path& destination)> write;
};

const Writer kWriters[] = {
    {"CSV export", "main/records/records_controller.cpp",
     [](const Workspace& ws, const fs::path&, const fs::path& p) -> Status {
         auto n = export_inventory_csv(ws.db(), p, InventoryFilter{});
         if (!n)
             return fail(n.error());
         return {};
     }},
    {"server CSV template", "main/table_import/table_import_controller.cpp",
     [](const Workspace&, const fs::path&, const fs::path& p) {
         return write_csv_template(p, server_csv_template().bytes);
     }},
    {"site CSV template", "main/table_import/table_import_controller.cpp",
     [](const Workspace&, const fs::path&, const fs::path& p) {
         return write_csv_template(p, site_csv_template().bytes);
     }},
    {"handover", "main/handover/handover_controller.cpp",
     [](const Workspace&, const fs::path&, const fs::path& p) { return write_new_document(p, "# Handover\n"); }},
    {"full backup", "main/restore/restore_controller.cpp",
     [](const Workspace& ws, const fs::path&, const fs::path& p) { return save_full_backup(ws, p); }},
    {"full backup on a worker", "main/restore/restore_controller.cpp",
     [](const Workspace&, const fs::path& file, const fs::path& p) { return save_full_backup(file, p); }},
};

// Every file and link under `dir`: a file by its size and a hash of its
// bytes, a link by its target.
std::map<fs::path, std::string> contents(const fs::path& dir)
{
    std::map<fs::path, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        if (e.is_symlink()) {
            out[e.path()] = "-> " + fs::read_symlink(e.path()).string();
        } else if (e.is_regular_file()) {
            const std::string bytes = bytes_of(e.path());
            out[e.path()] = std::to_string(bytes.size()) + " bytes, " + std::to_string(std::hash<std::string>{}(bytes));
        } else {
            out[e.path()] = "folder";
        }
    }
    return out;
}

class ChosenDestination : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto opened = open_workspace_in(data());
        ASSERT_TRUE(opened.has_value()) << opened.error().debug();
        ws = std::move(*opened);
        ASSERT_TRUE(
            db::exec(ws.db(), "INSERT INTO sites(name, url) VALUES ('Kept', 'https://kept.example')").has_value());
        fs::create_directories(data() / "backups");
        std::ofstream(data() / "backups" / "pre-restore.db") << "recovery";
        fs::create_directories(outside());
        fs::create_symlink(db_file(), outside() / "link.csv");
        fs::create_symlink(data() / "pelvo.db-journal", outside() / "note.md");
        fs::create_symlink(data(), outside() / "data-link");
        fs::create_symlink(data() / "backups", outside() / "backups-link");
        fs::create_hard_link(db_file(), outside() / "hard.csv");
        fs::create_hard_link(data() / "backups" / "pre-restore.db", outside() / "hard-copy.db");
    }
    fs::path data() const { return tmp.path() / "data"; }
    fs::path outside() const { return tmp.path() / "elsewhere"; }
    fs::path db_file() const { return data() / "pelvo.db"; }

    pelvo::test::TempDir tmp;
    Workspace ws;
};

struct Forbidden {
    const char* name;
    fs::path path;
    fs::path from;  // the current folder for a relative path, else empty
};

}  // namespace

TEST_F(ChosenDestination, NoWriterReachesTheWorkspace)
{
    const Forbidden forbidden[] = {
        {"the workspace", db_file(), {}},
        {"up and down again", data() / ".." / "data" / "pelvo.db", {}},
        {"relative", "pelvo.db", data()},
        {"relative, up a folder", "../data/pelvo.db", outside()},
        {"rollback journal, not there yet", data() / "pelvo.db-journal", {}},
        {"write-ahead log", data() / "pelvo.db-wal", {}},
        {"shared memory", data() / "pelvo.db-shm", {}},
        {"relative journal name", "../pelvo.db-wal", data() / "backups"},
        {"symbolic link", outside() / "link.csv", {}},
        {"dangling link to the journal", outside() / "note.md", {}},
        {"linked folder", outside() / "data-link" / "pelvo.db", {}},
        {"hard link", outside() / "hard.csv", {}},
        {"a recovery copy", data() / "backups" / "pre-restore.db", {}},
        {"a new file among the backups", data() / "backups" / "pelvo-inventory.csv", {}},
        {"a new folder among the backups", data() / "backups" / "new" / "full.db", {}},
        {"relative, into the backups", "../data/backups/x.csv", outside()},
        {"linked backups folder", outside() / "backups-link" / "x.csv", {}},
        {"hard link to a recovery copy", outside() / "hard-copy.db", {}},
    };
    auto sample = open_demo_database();
    ASSERT_TRUE(sample.has_value()) << sample.error().debug();
    const auto before = contents(tmp.path());
    const fs::path cwd = fs::current_path();
    for (const Workspace* active : {&ws, &*sample}) {
        for (const auto& writer : kWriters) {
            for (const auto& f : forbidden) {
                SCOPED_TRACE(std::string(writer.name) + " to " + f.name + (active == &ws ? "" : ", sample open"));
                if (!f.from.empty())
                    fs::current_path(f.from);
                const Status written = writer.write(*active, db_file(), f.path);
                fs::current_path(cwd);
                EXPECT_FALSE(written.has_value());
            }
        }
    }
    EXPECT_EQ(contents(tmp.path()), before);

    // The workspace still saves and opens again with its data.
    EXPECT_TRUE(db::exec(ws.db(), "INSERT INTO sites(name, url) VALUES ('Later', 'https://later.example')").has_value());
    ws = Workspace{};
    auto again = open_workspace_in(data());
    ASSERT_TRUE(again.has_value()) << again.error().debug();
    auto sites = db::query_int64(again->db(), "SELECT COUNT(*) FROM sites WHERE name IN ('Kept', 'Later')");
    ASSERT_TRUE(sites.has_value());
    EXPECT_EQ(sites->value_or(0), 2);

    // Beside the workspace, outside the backups, each writer still writes.
    for (const auto& writer : kWriters) {
        SCOPED_TRACE(writer.name);
        const fs::path file = data() / (std::string(writer.name) + ".out");
        EXPECT_TRUE(writer.write(*again, db_file(), file).has_value());
        EXPECT_TRUE(fs::exists(file));
    }
}

// The backups folder kept on another disk: `backups` is a symbolic link, so
// retention prunes in the folder it leads to. No writer creates or replaces
// a file there, whether the path goes through the link or through the
// folder's real path.
TEST(ChosenDestinationLinkedBackups, NoWriterReachesTheFolderTheLinkLeadsTo)
{
    pelvo::test::TempDir tmp;
    const fs::path data = tmp.path() / "data";
    const fs::path disk = tmp.path() / "disk" / "kept-backups";
    const fs::path outside = tmp.path() / "elsewhere";
    fs::create_directories(data);
    fs::create_directories(disk);
    fs::create_directories(outside);
    // A relative link, as one made beside the workspace by hand would be.
    fs::create_symlink(fs::path("..") / "disk" / "kept-backups", data / "backups");
    auto ws = open_workspace_in(data);
    ASSERT_TRUE(ws.has_value()) << ws.error().debug();
    std::ofstream(disk / "pre-restore.db") << "recovery";
    fs::create_symlink(disk, outside / "disk-link");

    const Forbidden forbidden[] = {
        {"a new file through the link", data / "backups" / "pelvo-inventory.csv", {}},
        {"an automatic backup's name through the link", data / "backups" / "pelvo-backup-1000.db", {}},
        {"a new folder through the link", data / "backups" / "new" / "full.db", {}},
        {"relative, through the link", "../data/backups/x.csv", outside},
        {"a new file in the real folder", disk / "pelvo-backup-1000.db", {}},
        {"a recovery copy in the real folder", disk / "pre-restore.db", {}},
        {"a new folder in the real folder", disk / "new" / "full.db", {}},
        {"relative, in the real folder", "x.csv", disk},
        {"another link to the real folder", outside / "disk-link" / "x.csv", {}},
    };
    const auto before = contents(tmp.path());
    const fs::path cwd = fs::current_path();
    for (const auto& writer : kWriters) {
        for (const auto& f : forbidden) {
            SCOPED_TRACE(std::string(writer.name) + " to " + f.name);
            if (!f.from.empty())
                fs::current_path(f.from);
            const Status written = writer.write(*ws, data / "pelvo.db", f.path);
            fs::current_path(cwd);
            EXPECT_FALSE(written.has_value());
            // What a write let through is taken away again, so that each
            // case meets the folder as it was.
            const auto now = contents(tmp.path());
            for (auto it = now.rbegin(); it != now.rend(); ++it)
                if (!before.contains(it->first))
                    fs::remove(it->first);
        }
    }
    EXPECT_EQ(contents(tmp.path()), before);

    // Beside the real folder, each writer still writes.
    for (const auto& writer : kWriters) {
        SCOPED_TRACE(writer.name);
        const fs::path file = disk.parent_path() / (std::string(writer.name) + ".out");
        EXPECT_TRUE(writer.write(*ws, data / "pelvo.db", file).has_value());
        EXPECT_TRUE(fs::exists(file));
    }
}

// A save path the window asks for is written by a writer of kWriters: each
// controller that makes a save request is named there. A request that does
// not name its mode would be a save by default, so it counts as unnamed.
TEST(ChosenDestinationWriters, EveryControllerThatAsksForASavePathIsInTheTable)
{
    const fs::path src = PELVO_PROGRAM_SOURCE_DIR;
    ASSERT_TRUE(fs::is_directory(src / "main"));
    std::set<std::string> asking;
    std::set<std::string> unnamed;
    for (const auto& e : fs::recursive_directory_iterator(src)) {
        const std::string rel = fs::relative(e.path(), src).generic_string();
        if (!e.is_regular_file() || rel.starts_with("main/platform/"))
            continue;
        const std::string text = bytes_of(e.path());
        if (text.find("FileRequest") == std::string::npos)
            continue;
        if (text.find("Mode::Save") != std::string::npos)
            asking.insert(rel);
        else if (text.find("Mode::Open") == std::string::npos)
            unnamed.insert(rel);
    }
    std::set<std::string> listed;
    for (const auto& w : kWriters)
        listed.insert(w.asked_in);
    EXPECT_EQ(asking, listed);
    EXPECT_EQ(unnamed, std::set<std::string>{});
}
