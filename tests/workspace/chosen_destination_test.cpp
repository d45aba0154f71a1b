// Files written at a path the user chose never land on the workspace: the
// CSV export, the handover document and the full backup aimed at the live
// database, its journal names and the backups folder.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "operational/inventory_export.h"
#include "storage/sqlite.h"
#include "support/temp_dir.h"
#include "workspace/full_backup.h"
#include "workspace/handover_review.h"

namespace fs = std::filesystem;
using pelvo::test::bytes_of;
using namespace pelvo;

namespace {

struct Writer {
    const char* name;
    std::function<Status(const Workspace&, const fs::path&)> write;
};

const Writer kWriters[] = {
    {"CSV export",
     [](const Workspace& ws, const fs::path& p) -> Status {
         auto n = export_inventory_csv(ws.db(), p, InventoryFilter{});
         if (!n)
             return fail(n.error());
         return {};
     }},
    {"handover", [](const Workspace&, const fs::path& p) { return write_new_document(p, "# Handover\n"); }},
    {"full backup", [](const Workspace& ws, const fs::path& p) { return save_full_backup(ws, p); }},
};

}  // namespace

TEST(ChosenDestination, NoWriterReachesTheWorkspace)
{
    pelvo::test::TempDir tmp;
    const fs::path data = tmp.path() / "data";
    auto opened = open_workspace_in(data);
    ASSERT_TRUE(opened.has_value()) << opened.error().debug();
    Workspace ws = std::move(*opened);
    ASSERT_TRUE(db::exec(ws.db(), "INSERT INTO sites(name, url) VALUES ('Kept', 'https://kept.example')").has_value());
    fs::create_directories(data / "backups");
    std::ofstream(data / "backups" / "pre-restore.db") << "recovery";
    fs::create_symlink(data / "pelvo.db-journal", tmp.path() / "note.md");

    const std::string live = bytes_of(data / "pelvo.db");
    const fs::path targets[] = {
        data / "pelvo.db",
        data / "pelvo.db-journal",
        tmp.path() / "note.md",
        data / "backups" / "pre-restore.db",
        data / "backups" / "pelvo-inventory.csv",
    };
    for (const auto& writer : kWriters) {
        for (const auto& target : targets) {
            SCOPED_TRACE(std::string(writer.name) + " to " + target.string());
            EXPECT_FALSE(writer.write(ws, target).has_value());
        }
    }
    EXPECT_EQ(bytes_of(data / "pelvo.db"), live);
    EXPECT_FALSE(fs::exists(data / "pelvo.db-journal"));
    EXPECT_FALSE(fs::exists(data / "backups" / "pelvo-inventory.csv"));
    EXPECT_EQ(bytes_of(data / "backups" / "pre-restore.db"), "recovery");

    // The workspace still saves and opens again with its data.
    EXPECT_TRUE(db::exec(ws.db(), "INSERT INTO sites(name, url) VALUES ('Later', 'https://later.example')").has_value());
    ws = Workspace{};
    auto again = open_workspace_in(data);
    ASSERT_TRUE(again.has_value()) << again.error().debug();
    auto sites = db::query_int64(again->db(), "SELECT COUNT(*) FROM sites WHERE name IN ('Kept', 'Later')");
    ASSERT_TRUE(sites.has_value());
    EXPECT_EQ(sites->value_or(0), 2);

    // Beside the workspace, outside the backups, each writer still writes.
    for (const auto& writer : kWriters) {
        SCOPED_TRACE(writer.name);
        const fs::path file = data / (std::string(writer.name) + ".out");
        EXPECT_TRUE(writer.write(*again, file).has_value());
        EXPECT_TRUE(fs::exists(file));
    }
}
