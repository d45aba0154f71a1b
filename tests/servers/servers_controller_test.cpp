#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <cmath>
#include <functional>

#include "main/servers/server_list_fetch.h"
#include "main/tables/drawn_width.h"
#include "main/widgets/grid_geometry.h"
#include "main/window/qt_text.h"
#include "storage/change_detector.h"
#include "storage/sqlite.h"
#include "support/editor_forms.h"
#include "support/list_after_lock.h"
#include "support/list_fixture.h"
#include "support/lock_after_commit.h"
#include "support/server_lists.h"
#include "support/sql_rows.h"
#include "support/temp_dir.h"

using namespace pelvo;
using test::status_text;

namespace {

class ServerHandlers : public test::ListFixture {
protected:

    void save(int id, const QString& name, const QString& ports = "443", const QString& tags = "")
    {
        test::save_server_form(*w().servers(), id, name, "10.0.0.7", ports, "production", "active", "web", tags);
    }
    std::string stored(std::int64_t id, const char* column)
    {
        return db::query_text(db(), std::string("SELECT ") + column + " FROM server_records WHERE id=?1", id)
            .value()
            .value_or("?");
    }
};

class ServerHandlersInAFile : public ServerHandlers {
protected:
    void SetUp() override { use_workspace_file(dir.path()); }
    test::TempDir dir;
};

}  // namespace

TEST_F(ServerHandlers, NewServerGetsSshThenUpdatesInPlace)
{
    QAbstractItemModelTester tester(&w().servers()->serverRows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    save(0, "web-1", "8080", "a,, b");
    ASSERT_FALSE(w().status()->statusIsError()) << status_text(w());
    EXPECT_EQ(status_text(w()), "Server added. Review the pending SSH service in Services.");
    const int id = w().servers()->editingServerId();
    ASSERT_GT(id, 0);
    EXPECT_EQ(stored(id, "ports"), "22");
    EXPECT_EQ(stored(id, "tags"), "a, b");
    EXPECT_EQ(server_ids(), std::vector<int>{id});
    EXPECT_EQ(w().servers()->serverRows().rowCount(), 1);
    EXPECT_FALSE(w().navigation()->guideOpen());

    // The editor's ports text is not a field: the stored ports stay.
    save(id, "web-1", "22, 8080");
    EXPECT_EQ(status_text(w()), "Server saved");
    EXPECT_EQ(stored(id, "ports"), "22");
    EXPECT_EQ(w().servers()->serverPorts().toStdString(), "22");
    EXPECT_EQ(db::query_int64(db(), "SELECT COUNT(*) FROM server_records").value(), 1);
}

TEST_F(ServerHandlers, RefusalsChangeNothing)
{
    save(0, "   ");
    EXPECT_TRUE(w().status()->statusIsError());
    EXPECT_EQ(status_text(w()), "Server name is required");
    EXPECT_EQ(w().servers()->editingServerId(), 0);
    EXPECT_EQ(db::query_int64(db(), "SELECT COUNT(*) FROM server_records").value(), 0);
}

// A failed list rebuild after a new server was stored must still leave the
// editor on that server, so a second save does not add it twice.
TEST_F(ServerHandlers, FailedRebuildAfterSaveKeepsTheNewId)
{
    // A custom value whose column id is text makes the rebuild after the save fail.
    ASSERT_TRUE(db::exec(db(), "INSERT INTO server_custom_columns(name,value_type,default_value,position) "
                               "VALUES('Rack','text','',0); PRAGMA foreign_keys=OFF; "
                               "INSERT INTO server_custom_values(server_id,column_id,value) VALUES(1,'x','v'); "
                               "PRAGMA foreign_keys=ON;"));
    save(0, "web-1");
    EXPECT_TRUE(w().status()->statusIsError());
    // The re-read's clause is the save's; the hint follows it.
    EXPECT_EQ(status_text(w()), "Server added, but it could not be read again: database operation failed. Review "
                                "the pending SSH service in Services.");
    const int id = w().servers()->editingServerId();
    EXPECT_GT(id, 0);
    save(id, "web-1", "22");
    EXPECT_EQ(db::query_int64(db(), "SELECT COUNT(*) FROM server_records").value(), 1);
}

TEST_F(ServerHandlers, HideRestoreAndTheHiddenSwitch)
{
    const auto a = add_server("alpha", {"prod"});
    const auto b = add_server("beta", {"dev"});
    auto* s = w().servers();
    s->setEditingServerId(static_cast<int>(a));
    s->setServerName("alpha");
    s->setHideServerId(static_cast<int>(a));

    test::hide_server(*s, static_cast<int>(a));
    EXPECT_EQ(status_text(w()), "Server hidden");
    EXPECT_EQ(s->hideServerId(), 0);
    EXPECT_EQ(s->editingServerId(), 0);
    EXPECT_EQ(s->serverName(), "");
    // The new-server form takes the first managed choices, as the editor's New does.
    w().preferences()->setEnvironmentChoices({"Staging", "Production"});
    w().preferences()->setStatusChoices({"Planned", "Active"});
    s->setHideServerId(static_cast<int>(b));
    test::hide_server(*s, static_cast<int>(b));
    EXPECT_EQ(s->serverEnvironment(), "Staging");
    EXPECT_EQ(s->serverStatus(), "Planned");
    s->restoreServer(static_cast<int>(b));
    EXPECT_EQ(server_ids(), std::vector<int>{static_cast<int>(b)});
    EXPECT_EQ(s->hiddenServerCount(), 1);

    // Hiding it again still says so and changes nothing.
    const auto before = db::query_text(db(), "SELECT archived_at FROM server_records WHERE id=?1", a).value();
    test::hide_server(*s, static_cast<int>(a));
    EXPECT_EQ(status_text(w()), "Server hidden");
    EXPECT_EQ(db::query_text(db(), "SELECT archived_at FROM server_records WHERE id=?1", a).value(), before);

    s->filterServersByTag("dev");
    s->setEditingServerId(static_cast<int>(b));
    s->setShowHiddenServers(true);
    EXPECT_TRUE(s->showHiddenServers());
    EXPECT_EQ(s->serverTagFilter(), "");
    EXPECT_EQ(server_state->tag_filter, "");
    EXPECT_EQ(s->editingServerId(), 0);
    EXPECT_EQ(server_ids(), std::vector<int>{static_cast<int>(a)});
    EXPECT_EQ(s->serverTagChoices(), QStringList{"prod"});
    EXPECT_EQ(s->serverRows().rowCount(), s->hiddenServerCount());

    s->restoreServer(static_cast<int>(a));
    EXPECT_EQ(status_text(w()), "Server restored");
    EXPECT_TRUE(server_ids().empty());
    EXPECT_TRUE(s->serverListHasRows());
}

// Hiding or restoring a server that is gone (removed since the list was
// read, as by a restore elsewhere) says so; one already in the asked state
// still counts as done (above).
TEST_F(ServerHandlers, HideAndRestoreOfAServerThatIsGoneSayWhatHappened)
{
    const auto a = add_server("alpha", {"prod"});
    const auto b = add_server("beta", {"dev"});
    const int gone = static_cast<int>(b) + 100;
    auto* s = w().servers();
    s->setHideServerId(gone);
    test::hide_server(*s, gone);
    EXPECT_EQ(status_text(w()), "Server no longer exists");
    EXPECT_TRUE(w().status()->statusIsError());
    s->restoreServer(gone);
    EXPECT_EQ(status_text(w()), "Server no longer exists");
    EXPECT_TRUE(w().status()->statusIsError());
    EXPECT_EQ(db::query_int64(db(), "SELECT COUNT(*) FROM server_records WHERE archived_at IS NULL AND id IN "
                                    "(?1,?2)", a, b)
                  .value(),
              2);
}

// A server another program deleted since the list was read: its Hide
// confirmation closes and the list and its counts no longer show it.
TEST_F(ServerHandlers, AHideOrRestoreOfAServerDeletedMeanwhileReadsTheListAgain)
{
    const auto a = add_server("alpha", {"prod"});
    const auto b = add_server("beta", {"dev"});
    const auto c = add_server("gamma", {"dev"});
    auto* s = w().servers();
    s->setHideServerId(static_cast<int>(c));
    test::hide_server(*s, static_cast<int>(c));
    ASSERT_TRUE(s->refresh());
    ASSERT_EQ(s->hiddenServerCount(), 1);

    // As another program would: the services' host links go with them.
    const auto remove = [&](const std::string& which) {
        ASSERT_TRUE(db::exec(db(), "DELETE FROM operational_hosts WHERE server_id IN (SELECT id FROM server_records "
                                   "WHERE " + which + "); DELETE FROM server_records WHERE " + which));
    };
    remove("name IN ('beta','gamma')");
    s->setHideServerId(static_cast<int>(b));
    test::hide_server(*s, static_cast<int>(b));
    EXPECT_EQ(status_text(w()), "Server no longer exists");
    EXPECT_TRUE(w().status()->statusIsError());
    EXPECT_EQ(s->hideServerId(), 0);
    EXPECT_EQ(server_ids(), std::vector<int>{static_cast<int>(a)});
    EXPECT_EQ(s->hiddenServerCount(), 0);

    ASSERT_TRUE(db::exec(db(), "UPDATE server_records SET archived_at=CURRENT_TIMESTAMP"));
    s->setShowHiddenServers(true);
    ASSERT_EQ(server_ids(), std::vector<int>{static_cast<int>(a)});
    remove("1");
    s->restoreServer(static_cast<int>(a));
    EXPECT_EQ(status_text(w()), "Server no longer exists");
    EXPECT_TRUE(w().status()->statusIsError());
    EXPECT_TRUE(server_ids().empty());
    EXPECT_EQ(s->hiddenServerCount(), 0);
}

TEST_F(ServerHandlers, SearchFilterAndSortState)
{
    const auto a = add_server("alpha", {"PROD"}, "10.0.0.10");
    const auto b = add_server("beta", {"prod-eu"}, "10.0.0.9");
    auto* s = w().servers();
    s->setProperty("serverSort", 5);
    s->sortServers(-3);
    EXPECT_EQ(server_state->sort, 0);
    EXPECT_EQ(s->serverSort(), 0);
    EXPECT_EQ(server_ids(), (std::vector<int>{static_cast<int>(a), static_cast<int>(b)}));
    s->sortServers(2);
    EXPECT_EQ(s->serverSort(), 2);
    EXPECT_EQ(server_ids(), (std::vector<int>{static_cast<int>(b), static_cast<int>(a)}));
    s->filterServersByTag(" prod ");
    EXPECT_EQ(s->serverTagFilter(), " prod ");
    EXPECT_EQ(server_ids(), std::vector<int>{static_cast<int>(a)});
    s->filterServersByTag("");
    s->searchServers("BET");
    EXPECT_EQ(server_ids(), std::vector<int>{static_cast<int>(b)});
    EXPECT_EQ(server_state->query, "BET");
}

TEST_F(ServerHandlers, CellEditsAndTheirRefusals)
{
    const auto a = add_server("alpha");
    auto* cell = w().cellEdit();
    test::save_cell(*cell, false, static_cast<int>(a), 0, "renamed");
    EXPECT_EQ(status_text(w()), "Cell saved");
    // The servers page has no status line: the window shows it a while.
    EXPECT_TRUE(w().status()->statusIsNotice());
    EXPECT_EQ(cell->editCellColumn(), -1);
    EXPECT_EQ(w().servers()->serverRows().at(0).record().name(), "renamed");

    // The dialog's closed marker must never rename a server.
    test::save_cell(*cell, false, static_cast<int>(a), -1, "oops");
    EXPECT_TRUE(w().status()->statusIsError());
    EXPECT_EQ(status_text(w()), "Unknown server column");
    EXPECT_EQ(stored(a, "name"), "renamed");

    // A refused value keeps the dialog open.
    test::save_cell(*cell, false, static_cast<int>(a), 1, "not-an-ip");
    EXPECT_TRUE(w().status()->statusIsError());
    EXPECT_EQ(cell->editCellColumn(), 1);
}

TEST_F(ServerHandlers, ResponsibilityFormLoadsStoredContext)
{
    const auto a = add_server("alpha");
    ResponsibilityInfo info;
    info.owner = "Ana";
    info.documentation_state = 1;
    w().servers()->serverContext()->assign(info);
    test::save_server_form(*w().servers(), static_cast<int>(a), "alpha", "10.0.0.1", "22", "production", "active", "",
                           "");
    ASSERT_FALSE(w().status()->statusIsError()) << status_text(w());
    EXPECT_EQ(w().servers()->serverContext()->owner(), "Ana");
    EXPECT_EQ(w().servers()->serverContext()->checkStatus(), "Not checked");

    w().servers()->loadServerContext(0);
    EXPECT_EQ(w().servers()->serverContext()->snapshot(), ResponsibilityInfo{});
    w().servers()->loadServerContext(static_cast<int>(a));
    EXPECT_EQ(w().servers()->serverContext()->owner(), "Ana");

    // The owner is searchable through the context.
    w().servers()->searchServers("ana");
    EXPECT_EQ(server_ids(), std::vector<int>{static_cast<int>(a)});
}

TEST_F(ServerHandlers, RefreshNormalisesWidthsAndEmptiesRowsFirst)
{
    ASSERT_TRUE(db::exec(db(), "INSERT INTO server_custom_columns(name,value_type,default_value,position) "
                               "VALUES('Rack','text','',0),('Cost','number','',1)"));
    add_server("alpha");
    auto* s = w().servers();
    s->setProperty("serverColumnWidths", QVariant::fromValue(QList<qreal>{50, 500, 30}));
    QSignalSpy resets(&s->serverRows(), &QAbstractItemModel::modelReset);
    ASSERT_TRUE(w().servers()->refresh());
    EXPECT_EQ(resets.count(), 2);
    EXPECT_EQ(s->serverColumnWidths(), (QList<qreal>{96, 420, 0, 130, 110, 220, 170, 160, 160}));
    EXPECT_FLOAT_EQ(s->serverColumnsWidth(), 1466);
    EXPECT_FLOAT_EQ(s->serverTableWidth(), 1654);
    EXPECT_EQ(s->serverColumnTitles(), (QStringList{"Rack", "Cost"}));
    EXPECT_EQ(s->serverCustomColumnCount(), 2);
    EXPECT_EQ(s->serverRows().at(0).record().custom_values().strings(), (std::vector<std::string>{"", ""}));
}

// The header makes a header for every column that takes no room: columns
// shown before their widths made all of them at once.
TEST_F(ServerHandlers, NewColumnsComeWithTheirWidths)
{
    auto* s = w().servers();
    add_server("alpha");
    ASSERT_TRUE(s->refresh());
    ASSERT_TRUE(db::exec(db(), "INSERT INTO server_custom_columns(name,value_type,default_value,position) "
                               "VALUES('Rack','text','',0),('Cost','number','',1),('Room','text','',2)"));
    std::vector<std::pair<qsizetype, qsizetype>> seen;  // (columns, widths) at each change
    const auto look = [&] { seen.emplace_back(s->serverCustomColumnCount(), s->serverColumnWidths().size()); };
    QObject::connect(s, &ServersController::serverColumnTitlesChanged, look);
    QObject::connect(s, &ServersController::serverCustomColumnCountChanged, look);
    ASSERT_TRUE(s->refresh());
    ASSERT_FALSE(seen.empty());
    for (const auto& [columns, widths] : seen)
        EXPECT_EQ(widths, 7 + 3) << "with " << columns << " custom columns shown";
}

TEST(ServerListEmpty, EmptyWorkspace)
{
    auto window = new_app_window();
    window->servers()->attach(std::make_shared<Workspace>(test::memory_workspace()), nullptr);
    ASSERT_TRUE(window->servers()->refresh());
    auto* s = window->servers();
    EXPECT_FALSE(s->serverListHasRows());
    EXPECT_EQ(s->serverRows().rowCount(), 0);
    EXPECT_EQ(s->hiddenServerCount(), 0);
    EXPECT_TRUE(s->serverTagChoices().isEmpty());
    EXPECT_EQ(s->serverColumnWidths(), (QList<qreal>{160, 140, 0, 130, 110, 220, 170}));
    EXPECT_FLOAT_EQ(s->serverColumnsWidth(), 930);
    EXPECT_FLOAT_EQ(s->serverTableWidth(), 1118);
}

// A save, hide, restore or cell edit changes the rows it touched: the list
// is never reset, so the table keeps its scroll position and focus.
TEST_F(ServerHandlers, SingleRowChangesDoNotResetTheList)
{
    add_server("alpha");
    const auto b = add_server("bravo");
    add_server("charlie");
    auto* s = w().servers();
    ASSERT_TRUE(s->refresh());
    auto& model = s->serverRows();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    save(0, "delta");
    EXPECT_EQ(inserted.count(), 1);
    const int delta = s->editingServerId();
    save(delta, "delta", "443", "edge");
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.at(0).at(0).value<QModelIndex>().row(), 3);
    test::hide_server(*s, static_cast<int>(b));
    EXPECT_EQ(removed.count(), 1);
    s->setShowHiddenServers(true);  // the other list: its rows replace these, by ranges
    EXPECT_EQ(server_ids(), std::vector<int>{static_cast<int>(b)});
    s->restoreServer(static_cast<int>(b));
    EXPECT_EQ(removed.count(), 3);
    s->setShowHiddenServers(false);
    test::save_cell(*w().cellEdit(), false, delta, 5, "cache");
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(resets.count(), 0);
    EXPECT_FALSE(w().status()->statusIsError()) << status_text(w());
}

// A new search, filter or sort works on the rows in memory and changes the
// list by rows, so the table keeps its rows, scroll position and focus.
TEST_F(ServerHandlers, ViewChoicesChangeRowsNotTheWholeList)
{
    for (const char* name : {"delta", "alpha", "charlie", "bravo", "alpine"})
        add_server(name);
    auto* s = w().servers();
    ASSERT_TRUE(s->refresh());
    auto& model = s->serverRows();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy layouts(&model, &QAbstractItemModel::layoutChanged);
    const auto names = [&] {
        std::vector<std::string> out;
        for (const auto& r : model.rows())
            out.emplace_back(r.record().name());
        return out;
    };

    struct Step {
        const char* name;
        std::function<void()> act;
        std::vector<std::string> shown;
        int layouts;
    };
    const Step steps[] = {
        {"search", [&] { s->searchServers("al"); }, {"alpha", "alpine"}, 0},
        {"sort descending", [&] { s->sortServers(1); }, {"alpine", "alpha"}, 1},
        {"search cleared", [&] { s->searchServers(""); }, {"delta", "charlie", "bravo", "alpine", "alpha"}, 1},
        {"sort ascending", [&] { s->sortServers(0); }, {"alpha", "alpine", "bravo", "charlie", "delta"}, 2},
        {"tag filter", [&] { s->filterServersByTag("none"); }, {}, 2},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(names(), step.shown);
        EXPECT_EQ(layouts.count(), step.layouts);
        EXPECT_EQ(s->serverRows().rowCount(), static_cast<int>(step.shown.size()));
    }
    EXPECT_EQ(resets.count(), 0);
}

// The rows in memory are used only while the database is as they were read:
// a change made past the list's own handlers shows on the next search.
TEST_F(ServerHandlers, ViewChoicesSeeChangesMadeElsewhere)
{
    const auto a = add_server("alpha");
    auto* s = w().servers();
    ASSERT_TRUE(s->refresh());
    s->searchServers("renamed");
    EXPECT_TRUE(server_ids().empty());
    ASSERT_TRUE(db::exec(db(), "UPDATE server_records SET name='renamed' WHERE id=" + std::to_string(a)));
    s->searchServers("renamed");
    EXPECT_EQ(server_ids(), std::vector<int>{static_cast<int>(a)});
    EXPECT_EQ(s->serverRows().at(0).record().name(), "renamed");
}

// Fit columns measures at the page's text size: at the smallest and the
// largest step each column is as wide as its widest value drawn at that
// size with the cell's padding (10 px in, 28 px for the copy mark).
TEST_F(ServerHandlers, FitColumnsMeasureAtThePagesTextSize)
{
    ASSERT_TRUE(db::exec(db(), "INSERT INTO server_custom_columns(name, value_type, position) "
                               "VALUES ('Rack','text',0);"));
    // Each value longer than its column's least and its caption's need.
    const std::vector<std::string> wide = {"mail-gateway-primary-west-07", "2001:db8:85a3::8a2e:370:7334", "",
                                           "Disaster recovery standby site", "Scheduled maintenance window",
                                           "Relays outbound mail for billing", "edge, mail, billing, west",
                                           "Room 4 cage 12 rack 7 unit 33"};
    ServerInput in{.name = wide[0],
                   .tags = {"edge", "mail", "billing", "west"},
                   .ip_address = wide[1],
                   .ports = "25",
                   .environment = wide[3],
                   .status = wide[4],
                   .purpose = wide[5]};
    const auto id = save_server(db(), false, 0, in, std::nullopt);
    ASSERT_TRUE(id.has_value()) << id.error().debug();
    const auto rack = db::exec(db(), "INSERT INTO server_custom_values(server_id, column_id, value) SELECT " +
                                         std::to_string(*id) + ", id, '" + wide[7] + "' FROM server_custom_columns;");
    ASSERT_TRUE(rack.has_value()) << rack.error().debug();
    add_server("db-1", {"a"}, "10.0.0.2");
    auto* s = w().servers();
    ASSERT_TRUE(s->refresh());
    for (const int step : {1, 3}) {
        SCOPED_TRACE("text step " + std::to_string(step));
        w().preferences()->writeFontSizeStep(step);
        s->fitServerColumns();
        const QList<qreal> got = s->serverColumnWidths();
        ASSERT_EQ(got.size(), static_cast<qsizetype>(wide.size()));
        const TextMeasure cell = drawn_width(static_cast<int>(widgets::base_font_size(step)), QFont::Normal);
        for (std::size_t c = 0; c < wide.size(); ++c) {
            if (wide[c].empty())
                continue;
            const qreal fitted = got[static_cast<qsizetype>(c)];
            const qreal needed = std::ceil(cell.width(wide[c])) + 38;
            EXPECT_EQ(fitted, needed) << wide[c];
        }
    }
}

// The rows hold the records as read; a view gets each role made from them.
// A refresh that reads what the list holds tells the view nothing, and one
// that finds a server changed reports that row's changed roles only.
TEST_F(ServerHandlers, RowsShowTheReadAndReportOnlyWhatARefreshChanged)
{
    ASSERT_TRUE(db::exec(db(), "INSERT INTO server_custom_columns(name, value_type, position) "
                               "VALUES ('Rack','text',0), ('Room','text',1);"));
    save(0, "web-1", "", "b, a");
    const int id = w().servers()->editingServerId();
    const auto done = db::exec(db(), "INSERT INTO server_custom_values(server_id, column_id, value) "
                                         "SELECT " + std::to_string(id) + ", id, 'R1' FROM server_custom_columns "
                                         "WHERE name='Room';");
    ASSERT_TRUE(done.has_value()) << done.error().debug();
    auto* s = w().servers();
    ASSERT_TRUE(s->refresh());
    auto& model = s->serverRows();
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(model.rowCount(), 1);
    const auto value = [&](const char* role) { return model.data(model.index(0), model.roleOf(role)); };
    struct Case {
        const char* role;
        QVariant shown;
    };
    const Case cases[] = {
        {"rowId", id},
        {"name", "web-1"},
        {"ipAddress", "10.0.0.7"},
        {"ports", "22"},
        {"tags", "b, a"},
        {"customValues", QStringList{"", "R1"}},
        {"extraValues", QStringList{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.role);
        EXPECT_EQ(value(c.role), c.shown);
    }
    EXPECT_FALSE(model.setData(model.index(0), "x", model.roleOf("name")));

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QSignalSpy layouts(&model, &QAbstractItemModel::layoutChanged);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    const ServerRecord before = model.at(0).record();
    ASSERT_TRUE(s->refresh());
    EXPECT_EQ(changed.count() + layouts.count() + removed.count(), 0);
    EXPECT_TRUE(model.at(0).record().is(before));

    ASSERT_TRUE(db::exec(db(), "UPDATE server_records SET purpose='cache', tags='a' WHERE id=" + std::to_string(id)));
    ASSERT_TRUE(s->refresh());
    ASSERT_EQ(changed.count(), 1);
    auto roles = changed.at(0).at(2).value<QList<int>>();
    std::sort(roles.begin(), roles.end());
    EXPECT_EQ(roles, (QList<int>{model.roleOf("purpose"), model.roleOf("tags")}));
    EXPECT_EQ(value("tags"), "a");
    EXPECT_EQ(removed.count(), 0);
}

// A row's values as the view gets them, made from the record: the id kept
// within the view's integer, ports counted past blank pieces, tags joined.
TEST(ServerRowValues, MadeFromTheRecord)
{
    const auto list = test::shared_server_list(
        {{.id = 5'000'000'000LL, .name = "big", .tags = {"a", "b"}, .ports = " 22, ,443 ,", .custom_values = {"x", "y"}}});
    const ServerRow row = server_row(list, *list, 0);
    const auto value = [&](RowTraits<ServerRow>::Field f) { return RowTraits<ServerRow>::value(row, f); };
    EXPECT_EQ(value(RowTraits<ServerRow>::RowId), 2147483647);
    EXPECT_EQ(value(RowTraits<ServerRow>::Ports), " 22, ,443 ,");
    EXPECT_EQ(value(RowTraits<ServerRow>::Tags), "a, b");
    EXPECT_EQ(value(RowTraits<ServerRow>::CustomValues), (QStringList{"x", "y"}));
}

// Start-up reads the list on a connection of its own while the window loads.
// That read stands for the workspace only while nothing was written since the
// workspace was stamped; otherwise, or without one, the list is read again.
TEST(ServerListEarly, TakenOnlyWhileTheWorkspaceIsUnchanged)
{
    struct Case {
        const char* name;
        bool have_early;
        bool write_after_counters;
        std::vector<std::string> shown;  // names, in list order
    };
    const Case cases[] = {
        // The early read is shown as it is: its record was renamed to tell it apart.
        {"unchanged", true, false, {"early alpha"}},
        {"written since", true, true, {"alpha", "bravo"}},
        {"no early read", false, false, {"alpha"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto workspace = std::make_shared<Workspace>(test::memory_workspace());
        auto window = new_app_window();
        auto* s = window->servers();
        s->attach(workspace, nullptr);
        const auto add = [&](const char* name) {
            ServerInput in{
                .name = name, .ip_address = "10.0.0.1", .ports = "22", .environment = "production", .status = "active"};
            ASSERT_TRUE(save_server(workspace->db(), false, 0, in, std::nullopt).has_value());
        };
        add("alpha");

        std::optional<EarlyServerList> early;
        if (c.have_early) {
            auto stamp = db::stamp_connection(workspace->db());
            auto fetched = fetch_server_list(workspace->db());
            ASSERT_TRUE(stamp && fetched);
            fetched->read.active = test::with_name(fetched->read.active, 0, "early alpha");
            early = EarlyServerList{std::move(*stamp), std::move(*fetched)};
        }
        if (c.write_after_counters)
            add("bravo");
        ASSERT_TRUE(s->refreshFromEarlyRead(std::move(early)).has_value());
        std::vector<std::string> shown;
        for (const auto& r : s->serverRows().rows())
            shown.emplace_back(r.record().name());
        EXPECT_EQ(shown, c.shown);
    }
}

// The early read comes with the order and tag chips of a window's first view,
// made on its thread; the list shows them as it would have made them.
TEST(ServerListEarly, TakesTheOrderAndChipsMadeWithTheRead)
{
    auto workspace = std::make_shared<Workspace>(test::memory_workspace());
    auto window = new_app_window();
    auto* s = window->servers();
    s->attach(workspace, nullptr);
    for (const auto& [name, tag] : {std::pair{"charlie", "rack"}, {"alpha", "edge"}, {"bravo", "rack"}}) {
        ServerInput in{.name = name,
                       .tags = {tag},
                       .ip_address = "10.0.0.1",
                       .ports = "22",
                       .environment = "production",
                       .status = "active"};
        ASSERT_TRUE(save_server(workspace->db(), false, 0, in, std::nullopt).has_value());
    }
    auto stamp = db::stamp_connection(workspace->db());
    auto fetched = fetch_server_list(workspace->db());
    ASSERT_TRUE(stamp && fetched);
    const auto order = server_sort_order(fetched->read.active, ServerListState{}.sort, fetched->read.column_names.size());
    const auto chips = server_tag_chips(fetched->read.active);
    EarlyServerList early = early_server_list(std::move(*stamp), std::move(*fetched));
    ASSERT_TRUE(early.view.has_value());
    EXPECT_EQ(early.view->sort, ServerListState{}.sort);
    EXPECT_EQ(early.view->order, order);
    EXPECT_EQ(early.view->chips, chips);

    ASSERT_TRUE(s->refreshFromEarlyRead(std::move(early)).has_value());
    std::vector<std::string> shown;
    for (const auto& r : s->serverRows().rows())
        shown.emplace_back(r.record().name());
    EXPECT_EQ(shown, (std::vector<std::string>{"alpha", "bravo", "charlie"}));
    EXPECT_EQ(s->serverTagChoices(), to_qstring_list(chips));
}

// The list a stored change could not read again under another program's
// lock shows what is stored at the change check's first tick once the lock
// went: no hidden server as active, no old name.
TEST_F(ServerHandlersInAFile, AListThatCouldNotBeReadAgainFollowsTheStoreOnTheNextCheck)
{
    auto* s = w().servers();
    const int web = static_cast<int>(add_server("web"));
    const int data = static_cast<int>(add_server("data"));
    ASSERT_TRUE(s->showPage());
    const auto names = [&] {
        QStringList out;
        for (const auto& r : s->serverRows().rows())
            out.append(to_qstring(r.record().name()));
        out.sort();
        return out;
    };
    struct Case {
        const char* name;
        std::function<void()> act;
        QStringList after;
    };
    const Case cases[] = {
        {"hide", [&] { test::hide_server(*s, web); }, {"data"}},
        {"restore", [&] { s->restoreServer(web); }, {"data", "web"}},
        {"a cell", [&] { s->saveServerCell(data, 0, "data-2"); }, {"data-2", "web"}},
        {"an edit", [&] { save(web, "web-2"); }, {"data-2", "web-2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::expect_list_follows_the_store(
            db(), *workspace->path, w(), c.act, [&] { return names(); }, [&] { s->refreshWaitingView(); }, c.after);
    }
}

// A change stored just before another program takes the lock, so that the
// list cannot be read again, says it was stored; the editor holds the stored
// server with its responsibility, and the next save updates it.
TEST_F(ServerHandlersInAFile, AChangeThatCannotBeReadAgainSaysItWasStored)
{
    auto* s = w().servers();
    const int kept = static_cast<int>(add_server("kept"));
    const std::string of_kept = " FROM server_records WHERE id=" + std::to_string(kept);
    struct Case {
        const char* name;
        const char* done;
        std::function<void()> act;
        std::string stored;  // a query whose one row reads "1" once the change is stored
        bool editor;         // a save from the editor: saved again after
    };
    const Case cases[] = {
        {"a new server", "Server added", [&] { save(0, "web-1"); },
         "SELECT count(*) FROM server_records WHERE name='web-1'", true},
        {"an existing server", "Server saved", [&] { save(kept, "renamed"); }, "SELECT name='renamed'" + of_kept,
         true},
        {"hide", "Server hidden", [&] { test::hide_server(*s, kept); }, "SELECT archived_at IS NOT NULL" + of_kept, false},
        {"restore", "Server restored", [&] { s->restoreServer(kept); }, "SELECT archived_at IS NULL" + of_kept, false},
        {"a cell", "Cell saved", [&] { s->saveServerCell(kept, 0, "from a cell"); },
         "SELECT name='from a cell'" + of_kept, false},
    };
    const auto rows = [&] { return test::read_texts(db(), "SELECT count(*) FROM server_records")[0]; };
    const auto owner = [&](int id) {
        return test::read_texts(db(), "SELECT json_extract(data,'$.owner') FROM asset_context WHERE "
                                      "resource_type='server' AND resource_id=" + std::to_string(id));
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        s->serverContext()->setOwner("Ana");
        const std::string before = rows();
        {
            test::LockAfterCommit lock(db(), *workspace->path);
            c.act();
            ASSERT_TRUE(lock.locked());
            EXPECT_TRUE(status_text(w()).starts_with(std::string(c.done) + ", but it could not be read again: "))
                << status_text(w());
            EXPECT_TRUE(w().status()->statusIsError());
        }
        EXPECT_EQ(test::read_texts(db(), c.stored), std::vector<std::string>{"1"});
        if (!c.editor)
            continue;
        const int id = s->editingServerId();
        EXPECT_GT(id, 0);
        EXPECT_EQ(owner(id), std::vector<std::string>{"Ana"});

        // The lock gone, saving again updates the server the editor holds.
        const std::string stored = rows();
        save(id, QString::fromUtf8(c.name) + " again");
        EXPECT_EQ(status_text(w()), "Server saved");
        EXPECT_EQ(rows(), stored);
        EXPECT_EQ(test::read_texts(db(), "SELECT name FROM server_records WHERE id=" + std::to_string(id)),
                  std::vector<std::string>{std::string(c.name) + " again"});
        EXPECT_EQ(owner(id), std::vector<std::string>{"Ana"});
    }
}
