// An editor whose open read fails empties what it could not read, says so,
// and cannot save it: each editor of a started window opened while a
// temporary table hides the one it reads, then saved once the table is back,
// says what could not be read and leaves every stored row byte-identical.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "main/navigation/pages.h"
#include "operational/inventory_save.h"
#include "operational/server_endpoints.h"
#include "storage/app_settings.h"
#include "storage/asset_context.h"
#include "storage/backup.h"
#include "storage/servers.h"
#include "storage/work_save.h"
#include "storage/workspace_page.h"
#include "support/fakes.h"
#include "support/session_fixture.h"
#include "support/stored_rows.h"
#include "topology/resource_links.h"
#include "topology/topology_store.h"

using namespace pelvo;
using pelvo::test::SessionTest;

namespace {

struct Seeded {
    std::int64_t server = 0;
    std::int64_t service = 0;
    std::int64_t business = 0;
    std::int64_t link = 0;
    std::int64_t work = 0;
};

class ReadFailures : public SessionTest {
protected:
    void SetUp() override
    {
        Workspace ws = open_fresh();
        sqlite3* db = ws.db();
        const ServerInput web{.name = "web-1", .tags = {}, .ip_address = "10.0.0.1", .ports = "22",
                              .environment = "production", .status = "active", .purpose = ""};
        ids.server = *save_server(db, false, 0, web, ResponsibilityInfo{.owner = "Ana", .backup_contact = "Bo"});
        ASSERT_TRUE(save_endpoint(db, ids.server, 0, "443", "TCP", "HTTPS", "web"));
        Details api;
        api.name = "api";
        api.ports = "443";
        api.protocol = "HTTPS";
        ids.service = *save_inventory_record(db, 0, 0, api, {ids.server}, CredentialChange::keep(),
                                             ResponsibilityInfo{.owner = "Cy"});
        ids.business = *save_business(db, 0, "Shop", "retail", "the shop", ResponsibilityInfo{.owner = "Di"});
        ids.link = *save_resource_link(db, 0, "business", ids.business, "server", ids.server, "owns", "runs on");
        ASSERT_TRUE(db::exec(db, "INSERT INTO projects(name) VALUES('Rollout')"));
        const WorkItemInput patch{.title = "Patch", .priority = "P2", .owner = "Ed"};
        ids.work = *save_work_with_scope(db, false, 0, patch, {{sqlite3_last_insert_rowid(db)}, {ids.server}, {}});
        ASSERT_TRUE(save_workspace_page(db, Pages::Servers));
        start(std::move(ws));
        ASSERT_TRUE(wait_page_loaded());
        ASSERT_EQ(window().servers()->serverRows().size(), 1);
    }

    void run(const std::string& sql) { ASSERT_TRUE(db::exec(db(), sql)) << sql; }
    std::string rows() { return test::stored_rows(session->cells.workspace->path.value().string()); }
    std::string status() { return test::status_text(window()); }

    Seeded ids;
};

struct EditorCase {
    const char* name;
    const char* hidden;  // the table the open reads, hidden by a temporary one
    const char* what;    // what the editor says it could not read
    std::function<void(AppWindowInterface&, const Seeded&)> open;
    std::function<void(AppWindowInterface&)> save;
    // The line the editor says it on.
    std::function<QString(AppWindowInterface&)> shown;
};

QString status_line(AppWindowInterface& w) { return w.status()->statusMessage(); }
QString business_line(AppWindowInterface& w) { return w.map()->businessMessage(); }
QString map_line(AppWindowInterface& w) { return w.map()->mapStatusMessage(); }

void open_server(AppWindowInterface& w, const Seeded& s) { w.servers()->editServer(static_cast<int>(s.server)); }
void save_server_editor(AppWindowInterface& w) { w.servers()->saveServer(); }
void open_service(AppWindowInterface& w, const Seeded& s) { w.records()->openRecord(s.service); }
void save_record_editor(AppWindowInterface& w) { w.records()->saveRecord(); }
void open_business(AppWindowInterface& w, const Seeded& s) { w.map()->selectBusiness(static_cast<int>(s.business)); }
void save_business_editor(AppWindowInterface& w) { w.map()->saveBusiness(); }
void open_work(AppWindowInterface& w, const Seeded& s) { w.work()->selectWork(s.work); }
void save_work_editor(AppWindowInterface& w) { w.work()->saveWork(); }

}  // namespace

TEST_F(ReadFailures, AnEditorWhoseReadFailedSaysSoAndSavesNothing)
{
    const EditorCase cases[] = {
        {"server context", "asset_context", "server's responsibility details", open_server, save_server_editor,
         status_line},
        {"record fields", "operational_inventory", "record", open_service, save_record_editor, status_line},
        {"record context", "asset_context", "record", open_service, save_record_editor, status_line},
        {"record's host choices", "operational_relations", "record's hosting servers", open_service,
         save_record_editor, status_line},
        {"record marked checked", "asset_context", "record", open_service,
         [](AppWindowInterface& w) { w.records()->markRecordChecked(); }, status_line},
        {"business fields", "businesses", "business", open_business, save_business_editor, business_line},
        {"business context", "asset_context", "business's responsibility details", open_business,
         save_business_editor, business_line},
        {"link", "resource_links", "link",
         [](AppWindowInterface& w, const Seeded& s) { w.map()->selectResourceLink(static_cast<int>(s.link)); },
         [](AppWindowInterface& w) { w.map()->saveResourceLink(); }, map_line},
        {"work fields", "work_items", "work item", open_work, save_work_editor, status_line},
        {"work scope", "projects", "work item", open_work, save_work_editor, status_line},
        {"work checklist", "checklist_items", "work item", open_work, save_work_editor, status_line},
        {"ports", "server_endpoints", "server's ports",
         [](AppWindowInterface& w, const Seeded& s) { w.ports()->openPortsDialog(static_cast<int>(s.server)); },
         [](AppWindowInterface& w) {
             w.ports()->setEndpointPort("8443");
             w.ports()->saveEndpoint();
         },
         status_line},
    };
    for (const EditorCase& c : cases) {
        SCOPED_TRACE(c.name);
        AppWindowInterface& w = window();
        // The editor showed its item whole before: nothing of it may stand
        // in for what the next read could not read.
        c.open(w, ids);
        const std::string before = rows();
        run(std::string("CREATE TEMP TABLE ") + c.hidden + "(x)");
        c.open(w, ids);
        std::string what = c.what;
        what.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(what.front())));
        const std::string said = c.shown(w).toStdString();
        EXPECT_TRUE(said.starts_with(what + " could not be read: ")) << said;
        run(std::string("DROP TABLE temp.") + c.hidden);

        c.save(w);
        EXPECT_EQ(c.shown(w).toStdString(),
                  std::string("Nothing was saved, because the ") + c.what + " could not be read; open it again");
        EXPECT_EQ(test::row_changes(before, rows()), "");
        // Opened whole again, it saves.
        c.open(w, ids);
        c.save(w);
        EXPECT_FALSE(c.shown(w).startsWith("Nothing was saved")) << c.shown(w).toStdString();
    }
}

// A stored context with a member the format does not have (another program's
// or an older copy's): each editor says it could not read it and stores
// nothing over it, not even what was typed; the details panel says so too
// instead of showing an empty context.
TEST_F(ReadFailures, ADamagedStoredContextIsSaidAndNeverStoredOver)
{
    run(R"(UPDATE asset_context SET data='{"owner":"Cy","backup_contact":"Di","unknown_key":"x"}' )"
        "WHERE resource_type IN ('server','business')");
    const struct {
        const char* name;
        const char* what;
        std::function<void(AppWindowInterface&, const Seeded&)> open;
        std::function<ResponsibilityForm*(AppWindowInterface&)> form;
        std::function<void(AppWindowInterface&)> save;
        std::function<QString(AppWindowInterface&)> shown;
    } cases[] = {
        {"server", "server's responsibility details", open_server,
         [](AppWindowInterface& w) { return w.servers()->serverContext(); }, save_server_editor, status_line},
        {"business", "business's responsibility details", open_business,
         [](AppWindowInterface& w) { return w.map()->businessContext(); }, save_business_editor, business_line},
    };
    const std::string before = rows();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppWindowInterface& w = window();
        c.open(w, ids);
        std::string what = c.what;
        what.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(what.front())));
        EXPECT_EQ(c.shown(w).toStdString().rfind(what + " could not be read: JSON data is invalid", 0), 0u)
            << c.shown(w).toStdString();
        c.form(w)->setOwner(QStringLiteral("Eve"));
        c.save(w);
        EXPECT_EQ(c.shown(w).toStdString(),
                  std::string("Nothing was saved, because the ") + c.what + " could not be read; open it again");
        EXPECT_EQ(test::row_changes(before, rows()), "");
    }

    DirectoryController& dir = *window().directory();
    dir.selectAsset(QString("server:%1").arg(ids.server));
    // Asked for from the page, the page's line says it; from the panel, the
    // panel's, which keeps the asset it showed.
    const std::string said = "JSON data is invalid: maintenance context of server " + std::to_string(ids.server);
    EXPECT_EQ(dir.directoryError().toStdString(), said);
    EXPECT_FALSE(dir.assetDetailsOpen());
    dir.selectAsset(QString("service:%1").arg(ids.service));
    ASSERT_TRUE(dir.assetDetailsOpen());
    dir.selectAsset(QString("server:%1").arg(ids.server));
    EXPECT_EQ(dir.assetDetailsError().toStdString(), said);
    EXPECT_EQ(dir.assetDetailTitle(), QStringLiteral("api"));
}

namespace {

// The user's settings, none of them a default.
constexpr const char* kUserSettings =
    "INSERT OR REPLACE INTO app_settings(key,value,updated_at) VALUES"
    "('theme_index','4','2026-01-02 03:04:05'),('font_size_step','3','2026-01-02 03:04:05'),"
    "('table_density','2','2026-01-02 03:04:05'),('show_cell_tooltips','0','2026-01-02 03:04:05'),"
    "('fit_columns_on_open','0','2026-01-02 03:04:05'),('site_fit_columns_on_open','1','2026-01-02 03:04:05'),"
    "('server_default_sort','3','2026-01-02 03:04:05'),('site_default_sort','2','2026-01-02 03:04:05'),"
    "('server_visible_columns','[true,false,true,true,true,true,false]','2026-01-02 03:04:05'),"
    "('server_default_ports','80','2026-01-02 03:04:05'),('server_default_tags','edge','2026-01-02 03:04:05'),"
    "('site_default_tags','docs','2026-01-02 03:04:05'),('import_duplicate_policy','2','2026-01-02 03:04:05'),"
    "('backup_retention','30','2026-01-02 03:04:05')";

// A window whose start could not read the settings: it shows defaults in
// their place, so nothing it does may store or act on them.
class SettingsReadFailures : public SessionTest {
protected:
    void SetUp() override
    {
        Workspace ws = open_fresh();
        ASSERT_TRUE(db::exec(ws.db(), kUserSettings));
        ASSERT_TRUE(db::exec(ws.db(), "CREATE TEMP TABLE app_settings(x)"));
        start(std::move(ws));
        ASSERT_TRUE(wait_page_loaded());
        ASSERT_TRUE(db::exec(db(), "DROP TABLE temp.app_settings"));
    }
    std::string settings()
    {
        return test::stored_rows(session->cells.workspace->path.value().string(), {"app_settings"});
    }
    std::filesystem::path backups() { return session->cells.workspace->path.value().parent_path() / "backups"; }
    std::string status() { return test::status_text(window()); }
};

// A dump of the settings without the row of `key`.
std::string without(const std::string& dump, const std::string& key)
{
    const auto at = dump.find("'" + key + "'|");
    return at == std::string::npos ? dump : dump.substr(0, at) + dump.substr(dump.find('\n', at) + 1);
}

std::vector<std::string> files_in(const std::filesystem::path& folder)
{
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        out.push_back(e.path().filename().string());
    std::ranges::sort(out);
    return out;
}

}  // namespace

TEST_F(SettingsReadFailures, NothingStoresOrActsOnTheDefaultsShownInstead)
{
    PreferencesController& prefs = *window().preferences();
    EXPECT_TRUE(prefs.preferencesError());
    EXPECT_TRUE(prefs.preferencesMessage().startsWith("Settings could not be read: "))
        << prefs.preferencesMessage().toStdString();

    // Thirty automatic backups beside the one made now: the stored retention
    // keeps them all, the default would remove 24.
    const auto made = create_automatic_backup(session->cells.workspace->path.value(), 30);
    ASSERT_TRUE(made);
    for (int i = 0; i < 30; ++i)
        std::filesystem::copy_file(*made,
                                   backups() / (std::string(kAutomaticBackupPrefix) + std::to_string(1700000000 + i) + ".db"));
    const auto kept = files_in(backups());
    ASSERT_EQ(std::ranges::count_if(kept, [](const std::string& name) { return is_automatic_backup_name(name); }), 31);

    const struct {
        const char* name;
        std::function<void(PreferencesController&)> act;
        const char* said;
        // The one row the action may store: the switch the user moved.
        const char* own_key;
    } cases[] = {
        {"Save settings", [](PreferencesController& p) { p.commitPreferences(); },
         "Nothing was saved, because the settings could not be read; open it again", nullptr},
        {"the appearance popup's Apply",
         [](PreferencesController& p) {
             p.showAppearance();
             p.setThemeIndex(1);
             p.applyAppearance();
         },
         "Nothing was saved, because the settings could not be read; open it again", nullptr},
        {"the servers' fit switch",
         [](PreferencesController& p) { p.setFitColumnsOnOpen(true, p.siteFitColumnsOnOpen()); }, nullptr,
         "fit_columns_on_open"},
        {"Create backup now", [](PreferencesController& p) { p.createBackupNow(); },
         "No backup was made, because the settings could not be read; open them again", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each from the user's settings, whatever the case before stored.
        ASSERT_TRUE(db::exec(db(), kUserSettings));
        const std::string before = settings();
        c.act(prefs);
        EXPECT_FALSE(prefs.backupBusy());
        if (c.said) {
            EXPECT_EQ(status(), c.said);
        }
        if (c.own_key) {
            EXPECT_EQ(read_setting(db(), c.own_key), "1");
            EXPECT_EQ(test::row_changes(without(before, c.own_key), without(settings(), c.own_key)), "");
        } else {
            EXPECT_EQ(test::row_changes(before, settings()), "");
        }
        EXPECT_EQ(files_in(backups()), kept);
    }

    // Read whole as the settings page opens, they show and save again.
    window().navigation()->openPage(Pages::Settings);
    EXPECT_FALSE(prefs.preferencesError());
    EXPECT_EQ(prefs.backupRetention(), 30);
    EXPECT_EQ(prefs.themeIndex(), 4);
    EXPECT_TRUE(prefs.siteFitColumnsOnOpen());
    const std::string before = settings();
    prefs.commitPreferences();
    EXPECT_EQ(status(), "Preferences saved");
    EXPECT_EQ(test::row_changes(before, settings()), "");
}

namespace {

// Another program holds the workspace file's lock and lets it go as the
// window's connection starts its next statement after one that read the
// settings: that read is refused, what follows finds the file free.
class LockOverOneSettingsRead {
public:
    LockOverOneSettingsRead(sqlite3* window, const std::filesystem::path& file) : m_window(window)
    {
        EXPECT_EQ(sqlite3_open_v2(file.c_str(), &m_other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
        m_locked = sqlite3_exec(m_other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
        EXPECT_TRUE(m_locked);
        EXPECT_EQ(sqlite3_trace_v2(m_window, SQLITE_TRACE_STMT, &LockOverOneSettingsRead::on_statement, this),
                  SQLITE_OK);
    }
    ~LockOverOneSettingsRead()
    {
        sqlite3_trace_v2(m_window, 0, nullptr, nullptr);
        release();
        sqlite3_close(m_other);
    }
    LockOverOneSettingsRead(const LockOverOneSettingsRead&) = delete;
    LockOverOneSettingsRead& operator=(const LockOverOneSettingsRead&) = delete;
    [[nodiscard]] bool settings_read() const { return m_read; }

private:
    void release()
    {
        if (m_locked) {
            EXPECT_EQ(sqlite3_exec(m_other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
        }
        m_locked = false;
    }
    static int on_statement(unsigned, void* self, void* statement, void*)
    {
        auto* me = static_cast<LockOverOneSettingsRead*>(self);
        if (me->m_read)
            me->release();
        else if (std::string_view(sqlite3_sql(static_cast<sqlite3_stmt*>(statement))).contains("app_settings"))
            me->m_read = true;
        return 0;
    }

    sqlite3* m_window;
    sqlite3* m_other = nullptr;
    bool m_locked = false;
    bool m_read = false;
};

}  // namespace

// "Auto-fit on open" while another program's lock refuses the read of the
// settings and then goes: the switch stores its own key or nothing, never
// the defaults of what it could not read.
TEST_F(SessionTest, TheFitSwitchUnderALockStoresOnlyItsOwnKey)
{
    Workspace ws = open_fresh();
    ASSERT_TRUE(db::exec(ws.db(), kUserSettings));
    ASSERT_TRUE(save_workspace_page(ws.db(), Pages::Servers));
    start(std::move(ws));
    ASSERT_TRUE(wait_page_loaded());
    const std::string file = session->cells.workspace->path.value().string();
    const auto settings = [&] { return test::stored_rows(file, {"app_settings"}); };
    PreferencesController& prefs = *window().preferences();
    ASSERT_FALSE(prefs.fitColumnsOnOpen());
    const std::string before = settings();
    {
        LockOverOneSettingsRead lock(db(), session->cells.workspace->path.value());
        prefs.setFitColumnsOnOpen(true, prefs.siteFitColumnsOnOpen());
        EXPECT_TRUE(lock.settings_read());
    }
    EXPECT_EQ(test::row_changes(without(before, "fit_columns_on_open"), without(settings(), "fit_columns_on_open")),
              "");
    // The switch shows what is stored; a refusal says why.
    const auto stored = read_setting(db(), "fit_columns_on_open");
    EXPECT_EQ(prefs.fitColumnsOnOpen(), stored == "1");
    if (stored != "1") {
        EXPECT_TRUE(window().status()->statusIsError());
    }
}
