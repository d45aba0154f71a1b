/*
 * Drives the servers page's handlers on a window without a database and checks the editor fields,
 * the status text, the captions and the calls made. Subclasses of two controllers replace the
 * methods that would load, fit or save with hooks, and the window is built with makers that create
 * those subclasses. The fixture's hooks write each call into one shared log, so a test can check
 * order as well as arguments. Handlers run directly on the controllers, and the list rows are put
 * in by hand.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "main/window/app_window.h"
#include "support/server_lists.h"

using namespace pelvo;

namespace {

ServerRow row(int id, const char* name, std::vector<std::string> tags)
{
    return {id, test::shared_server_list({{.id = id,
                                           .name = name,
                                           .tags = std::move(tags),
                                           .ip_address = "10.0.0." + std::to_string(id),
                                           .ports = "22, 443",
                                           .environment = "Staging",
                                           .status = "Active",
                                           .purpose = "purpose " + std::to_string(id)}}),
            0};
}

// The servers area with the storage calls its page handlers make replaced by hooks.
struct HookedServers final : ServersController {
    using ServersController::ServersController;
    std::function<void(int)> onLoad;
    std::function<void()> onFit;
    void loadServerContext(int id) override
    {
        // Calling an empty std::function throws, so a hook that was not set has to be skipped.
        if (onLoad)
            onLoad(id);
    }
    void fitServerColumns() override
    {
        if (onFit)
            onFit();
    }
};

// The preference switch with its save replaced by a hook.
struct HookedPreferences final : PreferencesController {
    using PreferencesController::PreferencesController;
    std::function<void(bool, bool)> onSetFit;
    void setFitColumnsOnOpen(bool server, bool site) override
    {
        if (onSetFit)
            onSetFit(server, site);
    }
};

struct HookedWindow : AppWindowInterface {
    HookedWindow() : AppWindowInterface(nullptr, hooked_servers()) {}
    // Static because it runs while the base class's arguments are being made, before there is a
    // window object to call it on.
    static Makers hooked_servers()
    {
        Makers make;
        make.servers = [](AppWindowInterface& app) { return new HookedServers(app); };
        make.preferences = [](AppWindowInterface& app) { return new HookedPreferences(app); };
        return make;
    }
    // The cast holds only because the maker above creates this very type; change the maker and the
    // cast must change with it.
    HookedServers* hooked() { return static_cast<HookedServers*>(servers()); }
    HookedPreferences* hookedPreferences() { return static_cast<HookedPreferences*>(preferences()); }
};

// A window with recording hooks for the calls the page's handlers make.
struct Fixture {
    std::unique_ptr<HookedWindow> window = std::make_unique<HookedWindow>();
    std::vector<std::string> calls;

    // The hooks keep a pointer to this fixture, so it must stay where it was built and not be
    // moved.
    Fixture()
    {
        auto* s = window->hooked();
        // The editor's id is read at the moment of the call, so the log shows whether it was
        // already set when the context load began.
        s->onLoad = [this, s](int id) {
            calls.push_back("load-server-context " + std::to_string(id) + " editing " +
                            std::to_string(s->editingServerId()));
        };
        s->onFit = [this] { calls.push_back("fit-server-columns"); };
        window->hookedPreferences()->onSetFit = [this](bool server, bool site) {
            calls.push_back(std::string("set-fit-columns-on-open ") + (server ? "true" : "false") +
                            (site ? " true" : " false"));
        };
        // The second row has no tags, which lets a test see that old tags are cleared and not left
        // standing.
        s->serverRows().resetRows({row(4, "web-01", {"web", "edge"}), row(9, "db-01", {})});
    }
};

}  // namespace

TEST(ServerPageHandlers, NewServerResetsTheEditorBeforeOpeningIt)
{
    struct Case {
        const char* name;
        QStringList environments;
        QStringList statuses;
        const char* environment;
        const char* status;
    };
    // Without any managed choices the new form has nothing to preselect, and both fields stay
    // empty.
    const Case cases[] = {
        {"first choices", {"Production", "Staging"}, {"Active", "Retired"}, "Production", "Active"},
        {"no choices", {}, {}, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        auto* s = f.window->servers();
        f.window->preferences()->setEnvironmentChoices(c.environments);
        f.window->preferences()->setStatusChoices(c.statuses);
        // Fills the editor and the status line with leftovers, so that each blank expected below
        // is the work of the reset.
        s->setEditingServerId(9);
        s->setServerName("old");
        s->setServerPorts("8080");
        s->setServerTags("a");
        f.window->status()->setStatusMessage("Server saved");
        // What the editor holds at the moment it opens.
        QString nameWhenOpened = "?";
        // Records the name as the open signal arrives. A reset done after opening would give "old"
        // here, and a signal that never came would leave "?", although the final fields would look
        // right in the first case.
        QObject::connect(s, &ServersController::serverEditorOpenChanged, [&] { nameWhenOpened = s->serverName(); });

        s->newServer();

        EXPECT_EQ(nameWhenOpened, "");
        EXPECT_TRUE(s->serverEditorOpen());
        EXPECT_EQ(s->editingServerId(), 0);
        EXPECT_EQ(s->serverName(), "");
        EXPECT_EQ(s->serverIpAddress(), "");
        EXPECT_EQ(s->serverPorts(), "");
        EXPECT_EQ(s->serverEnvironment(), c.environment);
        EXPECT_EQ(s->serverStatus(), c.status);
        EXPECT_EQ(s->serverPurpose(), "");
        EXPECT_EQ(s->serverTags(), "");
        EXPECT_EQ(f.window->status()->statusMessage(), "");
    }
}

TEST(ServerPageHandlers, EditCopiesTheListedRowAndLoadsItsContext)
{
    Fixture f;
    auto* s = f.window->servers();
    f.window->status()->setStatusIsError(true);
    f.window->status()->setStatusMessage("Server saved");

    s->editServer(4);
    EXPECT_TRUE(s->serverEditorOpen());
    EXPECT_EQ(s->editingServerId(), 4);
    EXPECT_EQ(s->serverName(), "web-01");
    EXPECT_EQ(s->serverIpAddress(), "10.0.0.4");
    EXPECT_EQ(s->serverPorts(), "22, 443");
    EXPECT_EQ(s->serverEnvironment(), "Staging");
    EXPECT_EQ(s->serverPurpose(), "purpose 4");
    EXPECT_EQ(s->serverTags(), "web, edge");
    EXPECT_EQ(f.window->status()->statusMessage(), "");
    EXPECT_TRUE(f.window->status()->statusIsError());  // only the text is cleared

    // Another row replaces every field, including the empty tags.
    s->editServer(9);
    EXPECT_EQ(s->editingServerId(), 9);
    EXPECT_EQ(s->serverName(), "db-01");
    EXPECT_EQ(s->serverTags(), "");
    // Each load finds the editor already on its new server, and it is asked for once per edit.
    EXPECT_EQ(f.calls, (std::vector<std::string>{"load-server-context 4 editing 4", "load-server-context 9 editing 9"}));

    // A server that is no longer listed changes nothing.
    s->editServer(77);
    EXPECT_EQ(s->editingServerId(), 9);
    EXPECT_EQ(f.calls.size(), 2u);
}

TEST(ServerPageHandlers, EditKeepsTheRowWhenTheContextLoadRebuildsTheList)
{
    Fixture f;
    auto* s = f.window->servers();
    // Replaces the fixture's logging hook with one that empties the list in the middle of the
    // edit. The handler must hold the row's data by itself across this call, as a reference into
    // the rows would no longer be valid.
    f.window->hooked()->onLoad = [s](int) { s->serverRows().resetRows({}); };
    s->editServer(4);
    EXPECT_EQ(s->serverName(), "web-01");
    EXPECT_EQ(s->serverTags(), "web, edge");
}

TEST(ServerPageHandlers, AutoFitSavesThePreferenceAndFitsOnlyWhenTurnedOn)
{
    Fixture f;
    auto* s = f.window->servers();
    auto* prefs = f.window->preferences();

    // Both preferences start as true, so turning the first off is a real change and the second
    // shows up in the log as passed along.
    prefs->writeFitColumnsOnOpen(true);
    prefs->setSiteFitColumnsOnOpen(true);
    s->autoFitServerColumns(false);
    // The bookmarks' own preference goes along unchanged.
    EXPECT_EQ(f.calls, std::vector<std::string>{"set-fit-columns-on-open false true"});
    // The replaced save stores nothing, so this value was set apart from the save.
    EXPECT_FALSE(prefs->fitColumnsOnOpen());

    f.calls.clear();
    s->autoFitServerColumns(true);
    // The preference is saved before the columns are fitted; turning the option off above asked
    // for no fit at all.
    EXPECT_EQ(f.calls, (std::vector<std::string>{"set-fit-columns-on-open true true", "fit-server-columns"}));
    EXPECT_TRUE(prefs->fitColumnsOnOpen());
}

TEST(ServerPageHandlers, TextsAndCaptionsFollowTheListState)
{
    Fixture f;
    auto* s = f.window->servers();
    // The spies are attached before the first change, so the counts at the end cover the whole
    // test.
    QSignalSpy titles(s, &ServersController::serverPageTitleChanged);
    QSignalSpy captions(s, &ServersController::serverCustomColumnCaptionsChanged);
    EXPECT_EQ(s->serverPageTitle(), "Servers");
    EXPECT_EQ(s->serverTagFilterCaption(), "Filter tags");
    EXPECT_EQ(s->serverHiddenToggleCaption(), "Hidden (0)");
    EXPECT_EQ(s->serverEmptyText(), "No servers yet. Choose New server or import an Excel/CSV table.");
    EXPECT_TRUE(s->serverCustomColumnCaptions().isEmpty());

    // Properties are set by name, and Qt does not stop on an unknown one: it adds a dynamic
    // property and the controller stays as it was. Keep the names in step with the controller.
    s->setProperty("serverTagFilter", "db");
    EXPECT_EQ(s->serverPageTitle(), "Servers tagged db");
    EXPECT_EQ(s->serverTagFilterCaption(), "db");
    s->setProperty("hiddenServerCount", 3);
    EXPECT_EQ(s->serverHiddenToggleCaption(), "Hidden (3)");
    s->setProperty("serverListHasRows", true);
    EXPECT_EQ(s->serverEmptyText(), "No servers match the current filters.");
    // The tag filter "db" is still set and the hidden count is still 3, yet the hidden view takes
    // precedence in the title, the toggle's caption and the empty text.
    s->setProperty("showHiddenServers", true);
    EXPECT_EQ(s->serverPageTitle(), "Hidden servers");
    EXPECT_EQ(s->serverHiddenToggleCaption(), "Back to active");
    EXPECT_EQ(s->serverEmptyText(), "No hidden servers.");
    // Only a text that changed tells the page: the count and rows left the title as it was.
    EXPECT_EQ(titles.count(), 2);

    // Titles alone give no custom captions while the column count is 0. With a count of 1 the last
    // of the seven titles, "Rack", becomes the caption, and that is the one change signalled.
    s->setProperty("serverColumnTitles", QStringList{"Name", "IP address", "Environment", "Status", "Purpose", "Tags", "Rack"});
    EXPECT_TRUE(s->serverCustomColumnCaptions().isEmpty());
    s->setProperty("serverCustomColumnCount", 1);
    EXPECT_EQ(s->serverCustomColumnCaptions(), QStringList{"Rack"});
    EXPECT_EQ(captions.count(), 1);
}
