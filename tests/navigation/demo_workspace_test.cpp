/*
 * Moves a window between a real workspace on disk and an in-memory demo, and checks that the real
 * one comes back byte for byte. The fixture saves one server in a temporary workspace and attaches
 * the controllers to shared cells, which the navigation controller then receives together with a
 * seeder. A test installs its seeder first and goes on to open, reset or leave the demo. Whether
 * the active workspace has a path tells the two apart, and a counter records how often the seeder
 * ran.
 */
#include <gtest/gtest.h>

#include "main/navigation/demo_workspace.h"
#include "main/preferences/managed_choices.h"
#include "main/window/app_window.h"
#include "storage/servers.h"
#include "storage/sqlite.h"
#include "support/fakes.h"
#include "support/editor_forms.h"
#include "support/temp_dir.h"

using namespace pelvo;
using test::status_text;

namespace {

// The whole database image, page by page.
std::string image_of(sqlite3* db)
{
    sqlite3_int64 size = 0;
    // With no flags set, SQLite returns a separately allocated copy of the database, which the
    // caller must release with sqlite3_free(). The bytes are therefore copied into the string
    // first. Comparing images catches any stored change, not just one in the tables a test thinks
    // of.
    unsigned char* data = sqlite3_serialize(db, "main", &size, 0);
    std::string out(reinterpret_cast<const char*>(data), static_cast<std::size_t>(size));
    sqlite3_free(data);
    return out;
}

ServerInput server_input(std::string name)
{
    return {.name = std::move(name),
            .tags = {},
            .ip_address = "10.0.0.1",
            .ports = "22",
            .environment = "production",
            .status = "active",
            .purpose = ""};
}

class DemoWorkspace : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto ws = open_workspace_in(dir.path());
        ASSERT_TRUE(ws) << ws.error().debug();
        // The cell has to be filled before the attach calls below, since it starts out as a null
        // pointer and the controllers are handed this same shared workspace.
        cells.db = std::make_shared<Workspace>(std::move(*ws));
        real_id = save_server(cells.db->db(), false, 0, server_input("real-db"), std::nullopt).value_or(0);
        w().servers()->attach(cells.db, cells.servers);
        w().records()->attach(cells.db, {});
        w().sites()->attach(cells.db, cells.sites);
        w().preferences()->attach(cells.db);
        w().navigation()->attach(cells.db);
        ASSERT_TRUE(w().servers()->refresh());
    }

    void install(DemoSeeder seed) { w().navigation()->attachDemo(cells, std::move(seed)); }

    // Writes two fictional servers; refuses a workspace that has a file.
    DemoSeeder seeder()
    {
        // The count goes up before the path check, so even a refused run would show in seeds. The
        // lambda captures the fixture and must not be called after it is gone.
        return [this](Workspace& ws) -> Status {
            ++seeds;
            if (ws.path)
                return fail(AppError::refused("The demo seed only fills an in-memory workspace"));
            for (const char* name : {"demo-web", "demo-db"})
                if (auto r = save_server(ws.db(), false, 0, server_input(name), std::nullopt); !r)
                    return fail(r.error());
            return {};
        };
    }

    // Ids a stale editor could carry into the other workspace.
    void open_editors_on(int id)
    {
        // Gives each field a value other than its resting one, so that expect_no_stale_ids() can
        // tell a cleared field from one that was not set. A new editor id belongs in both methods.
        // The password is checked separately, by the test that opens the demo.
        w().servers()->setEditingServerId(id);
        w().servers()->setHideServerId(id);
        w().sites()->setEditingSiteId(id);
        w().sites()->setHideSiteId(id);
        w().cellEdit()->setEditCellColumn(1);
        w().cellEdit()->setEditCellRecordId(id);
        w().map()->setSelectedBusinessId(id);
        w().map()->setSelectedLinkId(id);
        w().work()->setSelectedWorkId(id);
        w().ports()->setPortsDialogServerId(id);
        w().expiry()->setExpiryReviewKey("domain:x:1");
        w().records()->setAccountPassword("pw");
    }

    void expect_no_stale_ids()
    {
        EXPECT_EQ(w().servers()->editingServerId(), 0);
        EXPECT_EQ(w().servers()->hideServerId(), 0);
        EXPECT_EQ(w().sites()->editingSiteId(), 0);
        EXPECT_EQ(w().sites()->hideSiteId(), 0);
        // For a column the resting value is -1, unlike the ids, which rest at 0.
        EXPECT_EQ(w().cellEdit()->editCellColumn(), -1);
        EXPECT_EQ(w().cellEdit()->editCellRecordId(), 0);
        EXPECT_EQ(w().map()->selectedBusinessId(), 0);
        EXPECT_EQ(w().map()->selectedLinkId(), 0);
        EXPECT_EQ(w().work()->selectedWorkId(), 0);
        EXPECT_EQ(w().ports()->portsDialogServerId(), 0);
        EXPECT_EQ(w().expiry()->expiryReviewKey(), "");
    }

    QStringList server_names()
    {
        // Keeps the order of the rows on screen, so comparisons also cover the sorting of the
        // list.
        QStringList names;
        for (const auto& r : w().servers()->serverRows().rows())
            names.append(QString::fromStdString(std::string(r.record().name())));
        return names;
    }

    AppWindowInterface& w() { return *window; }

    // Members are destroyed in reverse order: the window goes first, then the cells with their
    // workspaces, and the directory holding the database file last.
    test::TempDir dir;
    DemoCells cells{nullptr, std::make_shared<std::optional<Workspace>>(), std::make_shared<ServerListState>(),
                    std::make_shared<SiteListState>()};
    std::unique_ptr<AppWindowInterface> window = new_app_window();
    std::int64_t real_id = 0;
    int seeds = 0;
};

}  // namespace

TEST_F(DemoWorkspace, WithoutASeedOpeningSaysSo)
{
    // An empty seeder stands for a program without demo data; opening must then report an error
    // and leave the real workspace active.
    install({});
    w().navigation()->openDemoWorkspace();
    EXPECT_EQ(status_text(w()), kDemoUnavailable);
    EXPECT_TRUE(w().status()->statusIsError());
    EXPECT_FALSE(w().navigation()->sampleMode());
    EXPECT_FALSE(cells.stashed->has_value());
    EXPECT_TRUE(cells.db->path.has_value());
}

TEST_F(DemoWorkspace, OpenChangeReturnLeavesTheRealDatabaseUntouched)
{
    install(seeder());
    // Taken once the real server is saved and before anything else happens, as the reference for
    // the comparison after the return.
    const std::string before = image_of(cells.db->db());
    // Changes the theme in the window without saving it. The demo takes it over, but after the
    // return the index is 0 again, as the real workspace has it stored.
    w().preferences()->setThemeIndex(1);
    open_editors_on(static_cast<int>(real_id));

    w().navigation()->openDemoWorkspace();
    EXPECT_EQ(status_text(w()), "Demo workspace opened; real data is untouched");
    EXPECT_TRUE(w().navigation()->sampleMode());
    EXPECT_EQ(w().navigation()->currentPage(), 8);
    EXPECT_FALSE(cells.db->path.has_value());
    // demo-web is written first, yet the list shows demo-db first because it is sorted by name.
    EXPECT_EQ(server_names(), (QStringList{"demo-db", "demo-web"}));
    EXPECT_EQ(w().records()->accountPassword(), "");
    expect_no_stale_ids();
    EXPECT_EQ(w().preferences()->themeIndex(), 1);  // the demo keeps the user's appearance

    // Work in the demo: edit the server with the real server's id, save preferences.
    test::save_server_form(*w().servers(), static_cast<int>(real_id), "renamed-in-demo", "10.0.0.9", "22", "production",
                           "active", "", "");
    // The edit must really have succeeded, or an unchanged real database would prove nothing.
    ASSERT_FALSE(w().status()->statusIsError()) << status_text(w());
    w().preferences()->savePreferences(3, 3, 2, false, true, true, 2, 3);
    // Fills the editors again from within the demo, so the way back is tested for stale ids as
    // well as the way in.
    open_editors_on(1);

    w().navigation()->returnToWorkspace();
    EXPECT_EQ(status_text(w()), "Returned to your workspace");
    EXPECT_FALSE(w().navigation()->sampleMode());
    EXPECT_EQ(w().navigation()->currentPage(), 2);
    EXPECT_FALSE(cells.stashed->has_value());
    expect_no_stale_ids();
    EXPECT_EQ(server_names(), QStringList{"real-db"});
    EXPECT_EQ(image_of(cells.db->db()), before);
    // Neither the unsaved theme nor the preferences saved in the demo follow the user back.
    EXPECT_EQ(w().preferences()->themeIndex(), 0);
    EXPECT_EQ(w().preferences()->backupRetention(), 7);

    // A second visit starts from fresh demo data.
    w().navigation()->openDemoWorkspace();
    // The server renamed during the first visit has its seeded name again, so the earlier demo was
    // not kept.
    EXPECT_EQ(server_names(), (QStringList{"demo-db", "demo-web"}));
}

TEST_F(DemoWorkspace, ResetOnlyEverTouchesTheDemo)
{
    install(seeder());
    const std::string before = image_of(cells.db->db());

    // A window that claims sample mode while the real workspace is active.
    w().navigation()->setSampleMode(true);
    w().navigation()->resetDemoWorkspace();
    // The flag alone is not enough for a reset: the seeder has not run and the real image is the
    // same.
    EXPECT_EQ(seeds, 0);
    EXPECT_EQ(image_of(cells.db->db()), before);
    w().navigation()->returnToWorkspace();  // nothing stashed: nothing happens
    EXPECT_TRUE(cells.db->path.has_value());
    EXPECT_EQ(status_text(w()), "");

    w().navigation()->openDemoWorkspace();
    // Later counts build on this one: opening again leaves it at 1, and the reset raises it to 2.
    ASSERT_EQ(seeds, 1);
    w().navigation()->openDemoWorkspace();  // already open
    EXPECT_EQ(seeds, 1);
    open_editors_on(2);
    w().navigation()->resetDemoWorkspace();
    EXPECT_EQ(seeds, 2);
    EXPECT_EQ(status_text(w()), "Demo reset");
    expect_no_stale_ids();

    // The return after a reset still leads to the real workspace, so resetting replaced the demo
    // and not what was set aside.
    w().navigation()->returnToWorkspace();
    EXPECT_EQ(image_of(cells.db->db()), before);
}

TEST_F(DemoWorkspace, FailedSeedKeepsTheRealWorkspace)
{
    // The seeder fails before writing anything. Its message reaches the status line as it is, and
    // the switch is given up as a whole: no sample mode, nothing stashed, and the list still shows
    // the real server.
    install([](Workspace&) -> Status { return fail(AppError::refused("Demo host missing")); });
    w().navigation()->openDemoWorkspace();
    EXPECT_EQ(status_text(w()), "Demo host missing");
    EXPECT_FALSE(w().navigation()->sampleMode());
    EXPECT_FALSE(cells.stashed->has_value());
    EXPECT_TRUE(cells.db->path.has_value());
    EXPECT_EQ(server_names(), QStringList{"real-db"});
}
