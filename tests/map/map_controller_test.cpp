// The map area's handlers through its controller, against an in-memory
// workspace: what each one publishes, the texts on the map's message line
// and what the database holds afterwards.

#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

#include "main/map/map_controller.h"
#include "main/navigation/navigation_controller.h"
#include "main/navigation/pages.h"
#include "main/servers/servers_controller.h"
#include "main/window/app_window.h"
#include "storage/inventory_details.h"
#include "storage/sqlite.h"
#include "support/session_fixture.h"

using namespace pelvo;

namespace {

// Drives the map controller as the user interface would: set editor fields or a search, call a
// handler, then read the published lists, the message line and the database. The fixture seeds
// five assets in an in-memory workspace and attaches it, and the tests load the map themselves
// with reloadMap. Editor choices are positions in the last published key list, so that list and
// the database can drift apart between a reload and a save. Since a rebuild overwrites the map's
// message, several tests plant a marker text there to tell whether one took place. The last test
// runs a full session window and follows a node to its editor.
constexpr const char* kFiveAssets =
    "5 assets in scope. Select a node to trace links; + / - expands or collapses its branch.";

// Kind 0 becomes a service and kind 1 a domain in the published keys. The helper returns void
// because the ASSERT macros need that; a failed assertion leaves this helper, not the test that
// called it.
void add_record(sqlite3* db, int id, int kind, const std::string& name, const std::string& protocol = "",
                const std::string& ports = "")
{
    Details d;
    d.name = name;
    d.protocol = protocol;
    d.ports = ports;
    auto json = serialize_details(d);
    ASSERT_TRUE(json.has_value());
    ASSERT_TRUE(db::execute(db, "INSERT INTO operational_inventory(id,kind,data) VALUES(?1,?2,?3)", id, kind, *json)
                    .has_value());
}

// These rows become business:1, domain:10, server:1, server:2 and service:20. Many expected lists
// and counts below rest on them, so a row added here shifts those results.
void seed(sqlite3* db)
{
    ASSERT_TRUE(db::exec(db,
                         "INSERT INTO server_records(id,name,purpose,ip_address,ports,environment,status,tags,position) VALUES"
                         "(1,'web','frontend','10.0.0.1','22','Production','Active','edge, public',0),"
                         "(2,'db','database','10.0.0.2','5432','Production','Active','',1);"
                         "INSERT INTO businesses(id,name,tags) VALUES(1,'Shop','retail');")
                    .has_value());
    add_record(db, 10, 1, "shop.test");
    add_record(db, 20, 0, "nginx", "tcp", "443");
}

class MapArea : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto ws = open_demo_database();
        ASSERT_TRUE(ws.has_value());
        workspace = std::make_shared<Workspace>(std::move(*ws));
        // The rows are in place before the controller gets the workspace, but the map is still
        // loaded by the reloadMap call in the test.
        seed(db());
        map()->attach(workspace);
    }
    sqlite3* db() { return workspace->db(); }
    MapController* map() { return window->map(); }
    std::string one(const char* sql)
    {
        auto st = db::Statement::prepare(db(), sql);
        EXPECT_TRUE(st.has_value());
        auto row = st->step();
        return row && *row ? st->text(0) : std::string("<none>");
    }
    std::string message() { return map()->mapStatusMessage().toStdString(); }
    std::string business_message() { return map()->businessMessage().toStdString(); }
    // Gives -1 for a key that is not published. The result holds until the next rebuild, so tests
    // ask again after a save.
    int position(const char* key) { return static_cast<int>(map()->mapResourceKeys().indexOf(key)); }
    // Kind is a position in the editor's relationship list; the tests below use 0 for "owns" and 3
    // for "hosted on".
    void choose_link(const char* source, const char* target, int kind)
    {
        map()->setLinkSourceIndex(position(source));
        map()->setLinkTargetIndex(position(target));
        map()->setLinkKindIndex(kind);
    }

    std::unique_ptr<AppWindowInterface> window = new_app_window();
    WorkspaceDb workspace;
};

TEST_F(MapArea, ReloadPublishesTheMapAndItsChoices)
{
    // The testers are attached before the first load so that they also check the row signals sent
    // while the models fill. Fatal mode ends the run at the first broken model rule.
    QAbstractItemModelTester nodes(map()->mapDiagramNodesModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QAbstractItemModelTester links(map()->mapDiagramLinksModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    map()->reloadMap();
    // Businesses come first, then domains, servers and services. The keys below have the same
    // order, since a position chosen in one list is looked up in the other.
    EXPECT_EQ(map()->mapResourceChoices(),
              (QStringList{"business: Shop", "domain: shop.test", "server: web", "server: db", "service: nginx"}));
    EXPECT_EQ(map()->mapResourceKeys(), (QStringList{"business:1", "domain:10", "server:1", "server:2", "service:20"}));
    EXPECT_EQ(map()->mapGroupChoices(), (QStringList{"All businesses", "Shop"}));
    EXPECT_EQ(map()->mapDiagramNodes().size(), 5);
    EXPECT_EQ(map()->mapSummary().toStdString(), "1-5 of 5 assets | 0 context assets");
    EXPECT_EQ(message(), kFiveAssets);
    // Three rows give 404.
    EXPECT_DOUBLE_EQ(map()->mapHeight(), 80.0 + 108.0 * 3);  // the unhosted service below two server rows
    ASSERT_EQ(map()->mapGridRows().size(), 1);
    EXPECT_EQ(map()->mapGridRows().at(0).cells,
              (QStringList{"Shop", "retail", "Contact: Not recorded | Not checked"}));
    EXPECT_EQ(map()->mapBusinessRows().at(0).detail.toStdString(), "Contact: Not recorded | Not checked");
    // The map writes to its own message line and leaves the window's status line empty.
    EXPECT_EQ(window->status()->statusMessage(), QString());
}

// The steps build on one another: each row gives the whole view state after its action, including
// what earlier steps left behind, so moving a row changes the expectations after it.
TEST_F(MapArea, ViewActionsChangeTheViewStateAndRebuild)
{
    struct Step {
        int kind;
        const char* value;
        const char* focus;
        const char* filter;
        const char* hidden;
        const char* collapsed;
        const char* revealed;
        int page;
        bool rebuilt;
    };
    // Hiding (4) and collapsing (2) add a key to their lists, and collapsing twice keeps it once.
    // Focusing (1) also sets the filter to "all". Expanding (3) moves domain:10 from collapsed to
    // revealed. The unknown filter "servers" changes nothing, while "server" clears focus and
    // revealed keys but keeps server:2 hidden until step 5 removes it. Action 0 empties the state,
    // and the unknown action 42 leaves it alone without a rebuild.
    const Step steps[] = {
        {4, "server:2", "", "", "server:2", "", "", 0, true},
        {2, "domain:10", "", "", "server:2", "domain:10", "", 0, true},
        {2, "domain:10", "", "", "server:2", "domain:10", "", 0, true},  // once only
        {1, "server:1", "server:1", "all", "server:2", "domain:10", "", 0, true},
        {3, "domain:10", "server:1", "all", "server:2", "", "domain:10", 0, true},
        {10, "", "server:1", "all", "server:2", "", "domain:10", 0, true},  // clamped: one page
        {9, "", "server:1", "all", "server:2", "", "domain:10", 0, true},
        {8, "servers", "server:1", "all", "server:2", "", "domain:10", 0, false},
        {8, "server", "", "server", "server:2", "", "", 0, true},
        {5, "server:2", "", "server", "", "", "", 0, true},
        {7, "", "", "all", "", "", "", 0, true},
        {6, "domain:10", "domain:10", "all", "", "", "", 0, true},
        {0, "", "", "", "", "", "", 0, true},
        {42, "", "", "", "", "", "", 0, false},
    };
    map()->reloadMap();
    for (const auto& s : steps) {
        SCOPED_TRACE(testing::Message() << s.kind << " " << s.value);
        // A rebuild writes its own hint over this marker, which is how the last check of the loop
        // tells a rebuild from an ignored action.
        map()->setMapStatusMessage("before");
        map()->focusMapResource(s.kind, s.value);
        EXPECT_EQ(map()->mapFocusKey().toStdString(), s.focus);
        EXPECT_EQ(map()->mapKindFilter().toStdString(), s.filter);
        EXPECT_EQ(map()->mapHiddenKeys().toStdString(), s.hidden);
        EXPECT_EQ(map()->mapCollapsedKeys().toStdString(), s.collapsed);
        EXPECT_EQ(map()->mapRevealedKeys().toStdString(), s.revealed);
        EXPECT_EQ(map()->mapPageIndex(), s.page);
        EXPECT_EQ(message() != "before", s.rebuilt);
    }
}

TEST_F(MapArea, SavingALinkStoresTheResourcesTheUserSaw)
{
    map()->reloadMap();
    // Shop is at position 0 and the domain at 1 in the list published now; the save has to go by
    // this list.
    choose_link("business:1", "domain:10", 0);  // owns
    map()->setLinkNotes("billing");
    // Another business appears before Shop; positions read again now would
    // name other resources.
    ASSERT_TRUE(db::exec(db(), "INSERT INTO businesses(id,name) VALUES(2,'Alpha')").has_value());
    map()->saveResourceLink();

    EXPECT_EQ(one("SELECT source_type||':'||source_id||' '||relation_type||' '||target_type||':'||target_id||' '||notes "
                  "FROM resource_links"),
              "business:1 owns domain:10 billing");
    // Saving an "owns" link to a domain also records the business on the domain's own row.
    EXPECT_EQ(one("SELECT business_id FROM operational_inventory WHERE id=10"), "1");
    // After the save the editor is ready for a new link: no link is selected and the notes are
    // empty, but both ends stay chosen.
    EXPECT_EQ(map()->selectedLinkId(), 0);
    EXPECT_EQ(map()->linkNotes(), QString());
    // The choices still name the same resources in the rebuilt list.
    EXPECT_EQ(map()->mapResourceKeys().at(0), "business:2");
    // Position is asked again against the rebuilt list, where Alpha has pushed Shop from 0 to 1,
    // so the stored index has to move with its resource.
    EXPECT_EQ(map()->linkSourceIndex(), position("business:1"));
    EXPECT_EQ(map()->linkTargetIndex(), position("domain:10"));
    EXPECT_EQ(message(), "6 assets in scope. Select a node to trace links; + / - expands or collapses its branch.");
}

}  // namespace

namespace {

TEST_F(MapArea, LinkEditorRefusalsStoreNothing)
{
    map()->reloadMap();
    struct Case {
        const char* name;
        int source;
        int target;
        int kind;
        const char* text;
    };
    const int shop = position("business:1"), domain = position("domain:10"), web = position("server:1");
    // Each case has one thing wrong, which ties it to one message. Valid kinds are 0 to 9, so 10
    // is the first past the end. In the last case the indexes are valid, but a server cannot own a
    // domain.
    const Case cases[] = {
        {"no source", -1, domain, 0, "Choose a source resource"},
        {"source past the list", 99, domain, 0, "Choose a source resource"},
        {"no target", shop, -1, 0, "Choose a target resource"},
        {"kind past the ten", shop, domain, 10, "Choose a relationship type"},
        {"a pair the kind does not connect", web, domain, 0,
         "This relationship does not apply to the selected resource types"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All three indexes are set afresh in each pass, so nothing carries over from the case
        // before.
        map()->setLinkSourceIndex(c.source);
        map()->setLinkTargetIndex(c.target);
        map()->setLinkKindIndex(c.kind);
        map()->saveResourceLink();
        EXPECT_EQ(message(), c.text);
        EXPECT_EQ(one("SELECT count(*) FROM resource_links"), "0");
    }
    // A resource hidden since the list was shown is refused, not replaced.
    choose_link("business:1", "domain:10", 0);
    // The map is not reloaded here: the index still points into the published list, but the
    // resource behind it is gone when the save looks it up.
    ASSERT_TRUE(db::exec(db(), "UPDATE operational_inventory SET hidden=1 WHERE id=10").has_value());
    map()->saveResourceLink();
    EXPECT_EQ(message(), "The chosen target no longer exists; choose it again");
    EXPECT_EQ(one("SELECT count(*) FROM resource_links"), "0");
    EXPECT_EQ(window->status()->statusMessage(), QString());
}

TEST_F(MapArea, SelectingAndDeletingALink)
{
    map()->reloadMap();
    choose_link("service:20", "server:2", 3);  // hosted on
    map()->setLinkNotes("primary");
    map()->saveResourceLink();
    const int id = std::stoi(one("SELECT id FROM resource_links WHERE relation_type='hosted_on'"));

    // Moves the editor away from the saved link, so that the values checked below must come from
    // the selection and not from what was typed before.
    map()->setLinkSourceIndex(0);
    map()->setLinkKindIndex(0);
    map()->selectResourceLink(id);
    EXPECT_EQ(map()->selectedLinkId(), id);
    EXPECT_EQ(map()->linkSourceIndex(), position("service:20"));
    EXPECT_EQ(map()->linkTargetIndex(), position("server:2"));
    EXPECT_EQ(map()->linkKindIndex(), 3);
    EXPECT_EQ(map()->linkNotes(), "primary");

    // A refused selection leaves no link selected, so nothing acts on the old one.
    map()->selectResourceLink(id + 100);
    EXPECT_EQ(message(), "Relationship no longer exists");
    EXPECT_EQ(map()->selectedLinkId(), 0);
    // With no link selected, deleting reports the same message as an unknown link, and the stored
    // link stays.
    map()->deleteResourceLink();
    EXPECT_EQ(message(), "Relationship no longer exists");
    EXPECT_EQ(one("SELECT count(*) FROM resource_links"), "1");

    // Archiving the server keeps the link's row in the database, but the link cannot be selected
    // until its target is shown again.
    ASSERT_TRUE(db::exec(db(), "UPDATE server_records SET archived_at=CURRENT_TIMESTAMP WHERE id=2").has_value());
    map()->selectResourceLink(id);
    EXPECT_EQ(message(), "Target is hidden");
    ASSERT_TRUE(db::exec(db(), "UPDATE server_records SET archived_at=NULL WHERE id=2").has_value());

    // Selected again first, because the refused selection above left nothing to delete.
    map()->selectResourceLink(id);
    map()->deleteResourceLink();
    EXPECT_EQ(one("SELECT count(*) FROM resource_links"), "0");
    // A "hosted on" link also concerns the host table, so deleting it must leave no row there
    // either.
    EXPECT_EQ(one("SELECT count(*) FROM operational_hosts"), "0");
    EXPECT_EQ(map()->selectedLinkId(), 0);
    EXPECT_EQ(message(), kFiveAssets);
}

TEST_F(MapArea, BusinessEditorSavesHidesAndRestores)
{
    map()->reloadMap();
    // The length is checked after trimming, so two spaces count as an empty name and nothing is
    // selected.
    map()->setBusinessName("  ");
    map()->saveBusiness();
    EXPECT_EQ(business_message(), "Business name must contain 1 to 160 characters");
    EXPECT_EQ(map()->selectedBusinessId(), 0);

    map()->setBusinessName(" Warehouse ");
    map()->setBusinessTags("logistics");
    map()->saveBusiness();
    const int id = std::stoi(one("SELECT id FROM businesses WHERE name='Warehouse'"));
    // The editor stays on the new business and shows the trimmed name, so a further save would
    // concern that row.
    EXPECT_EQ(map()->selectedBusinessId(), id);
    EXPECT_EQ(map()->businessName(), "Warehouse");
    EXPECT_EQ(business_message(),
              "Business saved. Assign it in a domain or service, or add an Owns link in Connections.");
    // The businesses' messages have a line of their own: the map's keeps the hint of its build.
    EXPECT_EQ(message(), "6 assets in scope. Select a node to trace links; + / - expands or collapses its branch.");
    EXPECT_EQ(map()->mapGroupChoices(), (QStringList{"All businesses", "Shop", "Warehouse"}));

    // Selecting shows the newest history entry on the businesses' line.
    map()->selectBusiness(id);
    EXPECT_EQ(map()->businessTags(), "logistics");
    // The separator tells a history entry from other texts: it must be on the businesses' line and
    // not on the map's.
    EXPECT_NE(business_message().find(" | "), std::string::npos) << business_message();
    EXPECT_EQ(message().find(" | "), std::string::npos) << message();
    // A business without history shows nothing of the one before.
    ASSERT_TRUE(db::exec(db(), "DELETE FROM resource_history WHERE resource_type='business' AND resource_id=1").has_value());
    map()->selectBusiness(1);
    EXPECT_EQ(business_message(), "");
    // Hiding acts on the selected business, so Warehouse has to be selected again after the visit
    // to Shop.
    map()->selectBusiness(id);

    map()->toggleBusinessHidden();
    EXPECT_NE(one("SELECT archived_at IS NULL FROM businesses WHERE name='Warehouse'"), "1");
    // Hiding also ends the selection, which is why the second toggle below is refused and does not
    // bring the business back.
    EXPECT_EQ(map()->selectedBusinessId(), 0);
    EXPECT_EQ(map()->businessName(), "Warehouse");  // the editor keeps its texts
    EXPECT_EQ(map()->mapGroupChoices(), (QStringList{"All businesses", "Shop"}));

    map()->toggleBusinessHidden();
    EXPECT_EQ(business_message(), "Select an existing business");

    map()->setShowHiddenBusinesses(true);
    map()->reloadMap();
    // The switch lists hidden businesses in place of active ones, so Warehouse stands there alone
    // and Shop is absent.
    ASSERT_EQ(map()->mapGridRows().size(), 1);
    map()->selectBusiness(map()->mapGridRows().at(0).id);
    map()->toggleBusinessHidden();
    EXPECT_EQ(one("SELECT count(*) FROM businesses WHERE archived_at IS NULL"), "2");
    // Restoring it empties the list, because the switch is still on and no hidden business
    // remains.
    EXPECT_EQ(map()->mapGridRows().size(), 0);
    EXPECT_EQ(window->status()->statusMessage(), QString());
}

// Every reload lists the businesses by the search and the switch; the map
// follows its view, and each reload writes the map's message and clears the
// diagram's selection, also when nothing but the business list moved.
TEST_F(MapArea, ReloadListsBusinessesBySearchAndShowsTheMapOfItsView)
{
    // Warehouse makes the sixth asset on the map; the archived business is not drawn. The
    // searchable words are spread over name, tags, notes and the contact in a separate table, so
    // each search below hits one source.
    ASSERT_TRUE(db::exec(db(), "INSERT INTO businesses(id,name,tags,notes) VALUES(2,'Warehouse','logistics','Ünit North');"
                               "INSERT INTO businesses(id,name,notes,archived_at) VALUES(3,'Old shop','closed','2024-01-01');"
                               "INSERT INTO asset_context(resource_type,resource_id,data) "
                               "VALUES('business',1,json_object('owner','Jo Keeper'))")
                    .has_value());
    map()->reloadMap();
    struct Step {
        const char* search;
        bool hidden;
        int focus_kind;  // -1: a plain reload
        const char* focus;
        QStringList names;
        qsizetype nodes;
    };
    const QStringList active{"Shop", "Warehouse"};
    // The search and the switch narrow the business list, not the diagram: "nothing" empties the
    // list but keeps 6 nodes. "ÜNIT north" needs case folding beyond ASCII. Focusing server:1
    // leaves 1 node, which the next plain reload keeps, and action 0 brings back 6.
    const Step steps[] = {
        {"  ", false, -1, "", active, 6},
        {"SHOP", false, -1, "", {"Shop"}, 6},
        {"logistics", false, -1, "", {"Warehouse"}, 6},
        {"ÜNIT north", false, -1, "", {"Warehouse"}, 6},
        {"jo keeper", false, -1, "", {"Shop"}, 6},  // the contact only
        {"nothing", false, -1, "", {}, 6},
        {"", true, -1, "", {"Old shop"}, 6},
        {"shop", true, -1, "", {"Old shop"}, 6},
        {"", false, 1, "server:1", active, 1},
        {"ware", false, -1, "", {"Warehouse"}, 1},
        {"", false, 0, "", active, 6},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << step.search << " " << step.hidden << " " << step.focus);
        map()->setMapStatusMessage("before");
        // Sets a selection in each pass, so that the empty key checked at the end shows that this
        // reload cleared it.
        map()->pageState()->setSelectedMapKey("server:2");
        map()->setMapBusinessSearch(step.search);
        map()->setShowHiddenBusinesses(step.hidden);
        // Both ways in must update the business list, so a view action is checked against the same
        // expectations as a plain reload.
        if (step.focus_kind < 0)
            map()->reloadMap();
        else
            map()->focusMapResource(step.focus_kind, step.focus);
        QStringList names;
        for (const auto& row : map()->mapGridRows().rows())
            names.append(row.cells.at(0));
        EXPECT_EQ(names, step.names);
        EXPECT_EQ(map()->mapDiagramNodes().size(), step.nodes);
        // The group choices list the active businesses whatever the search or the switch says.
        EXPECT_EQ(map()->mapGroupChoices(), (QStringList{"All businesses", "Shop", "Warehouse"}));
        EXPECT_NE(message(), "before");
        EXPECT_EQ(map()->pageState()->selectedMapKey(), QString());
    }
}

// A reload with the view unchanged still shows what changed in the
// workspace: a new business on the map and in the list, a new contact in
// the list.
TEST_F(MapArea, ReloadWithTheSameViewShowsWorkspaceChanges)
{
    // Two reloads in a row leave the view settled, so a later difference can come only from the
    // database and not from a changed view.
    map()->reloadMap();
    map()->reloadMap();
    ASSERT_TRUE(db::exec(db(), "INSERT INTO businesses(id,name) VALUES(2,'Warehouse')").has_value());
    map()->reloadMap();
    ASSERT_EQ(map()->mapGridRows().size(), 2);
    EXPECT_EQ(map()->mapGroupChoices(), (QStringList{"All businesses", "Shop", "Warehouse"}));
    EXPECT_EQ(map()->mapDiagramNodes().size(), 6);

    // The contact is kept outside the businesses table, so a reload that looked for changes in
    // that table alone would miss it.
    ASSERT_TRUE(db::exec(db(), "INSERT INTO asset_context(resource_type,resource_id,data) "
                               "VALUES('business',2,json_object('owner','Jo Keeper'))")
                    .has_value());
    map()->reloadMap();
    ASSERT_EQ(map()->mapBusinessRows().size(), 2);
    // Warehouse is listed after Shop, hence position 1.
    EXPECT_EQ(map()->mapBusinessRows().at(1).detail.toStdString(), "Contact: Jo Keeper | Not checked");
}

TEST_F(MapArea, SearchRefreshRebuildsOnlyWhenTheWorkspaceChanged)
{
    map()->reloadMap();
    // Spaces and letter case in the query do not matter: this finds "nginx".
    map()->setMapSearch("  NGINX ");
    map()->setMapStatusMessage("kept");
    // The database is unchanged, so this call updates the search results but leaves the map and
    // the marker message as they are.
    map()->refreshMapIfChanged();
    EXPECT_EQ(map()->resourceSearchLabels(), (QStringList{"service: nginx"}));
    EXPECT_EQ(map()->resourceSearchKeys(), (QStringList{"service:20"}));
    EXPECT_EQ(message(), "kept");  // no rebuild

    // Written straight to the database, so the refresh has to notice the change by itself; the
    // sixth node and the replaced message show that it rebuilt.
    add_record(db(), 21, 0, "nginx-2");
    map()->refreshMapIfChanged();
    // Unhosted services in inventory order, newest first.
    EXPECT_EQ(map()->resourceSearchLabels(), (QStringList{"service: nginx-2", "service: nginx"}));
    EXPECT_EQ(map()->mapDiagramNodes().size(), 6);
    EXPECT_NE(message(), "kept");
}

// Each step's labels as the picker reads them, also after the page was
// left and shown again: results of the same count must not keep the
// labels of the last ones.
TEST_F(MapArea, SearchLabelsFollowEveryQuery)
{
    map()->reloadMap();
    struct Step {
        const char* query;
        bool leave_first;
        QStringList labels;
        QStringList keys;
    };
    const QStringList all{"business: Shop", "domain: shop.test", "server: web", "server: db", "service: nginx"};
    // "nginx" and "SHOP." both give one result, so the labels must change although the count does
    // not. "10.0.0." matches server addresses, which are not part of the labels, and a blank query
    // lists all five assets.
    const Step steps[] = {
        {"nginx", false, {"service: nginx"}, {"service:20"}},
        {"SHOP.", false, {"domain: shop.test"}, {"domain:10"}},
        {"10.0.0.2", true, {"server: db"}, {"server:2"}},
        {"10.0.0.", false, {"server: web", "server: db"}, {"server:1", "server:2"}},
        {"  ", true, all, {"business:1", "domain:10", "server:1", "server:2", "service:20"}},
        {"nothing", false, {}, {}},
        {"web", true, {"server: web"}, {"server:1"}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.query);
        // Goes to another page and back before the query is set, so the labels must be right for a
        // picker that is shown anew.
        if (step.leave_first) {
            window->navigation()->setCurrentPage(Pages::Servers);
            window->navigation()->setCurrentPage(Pages::AssetMap);
        }
        map()->setMapSearch(step.query);
        map()->refreshMapIfChanged();
        EXPECT_EQ(map()->resourceSearchCount(), step.labels.size());
        EXPECT_EQ(map()->resourceSearchLabels(), step.labels);
        // Read a second time because the first read may leave a list to reuse, and both must
        // agree.
        EXPECT_EQ(map()->resourceSearchLabels(), step.labels);  // the kept list
        EXPECT_EQ(map()->resourceSearchKeys(), step.keys);
    }
}

class MapSession : public test::SessionTest {};

TEST_F(MapSession, OpeningANodeOpensItsEditor)
{
    // The rows are added after the session has started and the map is not reloaded, so the values
    // checked below have to be read from the database after that point.
    start(open_fresh());
    seed(db());
    auto& w = window();
    // A server node leads to page 0 with its editor open and filled in from the stored row,
    // without any earlier selection.
    w.map()->openMapNode("server", 1);
    EXPECT_EQ(w.navigation()->currentPage(), 0);
    EXPECT_TRUE(w.servers()->serverEditorOpen());
    EXPECT_EQ(w.servers()->editingServerId(), 1);
    EXPECT_EQ(w.servers()->serverName(), "web");
    EXPECT_EQ(w.servers()->serverTags(), "edge, public");
    EXPECT_EQ(w.servers()->serverPorts(), "22");

    // Id 99 does not exist, so the message shows which way the call went.
    w.map()->openMapNode("Server", 99);  // another letter case goes the server way
    EXPECT_EQ(w.map()->mapStatusMessage(), "Server no longer exists");
    w.map()->openMapNode("service", 20);
    EXPECT_EQ(w.navigation()->currentPage(), 4);

    // Shop is active and would be missing from a list of hidden businesses, so opening its node
    // has to turn the switch off before the business can be shown as selected.
    w.map()->setShowHiddenBusinesses(true);
    w.map()->openMapNode("business", 1);
    EXPECT_EQ(w.navigation()->currentPage(), 6);
    EXPECT_FALSE(w.map()->showHiddenBusinesses());
    EXPECT_EQ(w.map()->selectedBusinessId(), 1);
    EXPECT_EQ(w.map()->businessName(), "Shop");
}

}  // namespace
