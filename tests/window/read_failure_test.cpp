// An editor whose open read fails empties what it could not read, says so,
// and cannot save it: each editor of a started window opened while a
// temporary table hides the one it reads, then saved once the table is back,
// says what could not be read and leaves every stored row byte-identical.

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>

#include "main/navigation/pages.h"
#include "operational/inventory_save.h"
#include "operational/server_endpoints.h"
#include "storage/asset_context.h"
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
