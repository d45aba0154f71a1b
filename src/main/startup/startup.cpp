#include "main/startup/startup.h"

#include "main/navigation/page_table.h"
#include "main/startup/load_steps.h"
#include "main/startup/startup_trace.h"
#include "main/window/status_line.h"
#include "storage/sites.h"
#include "storage/workspace_page.h"

namespace pelvo {

AppSession::~AppSession()
{
    window.reset();
    cells.work_list.reset();
    cells.site_import.reset();
    cells.server_import.reset();
    cells.site_list.reset();
    cells.server_list.reset();
    cells.stashed.reset();
    cells.workspace.reset();
}

namespace {

// Gives each controller the workspace and the platform it works on.
void attach_controllers(AppWindowInterface& w, const AppCells& cells, const PlatformServices& platform)
{
    w.attachPlatform(platform);
    w.servers()->attach(cells.workspace, cells.server_list);
    w.sites()->attach(cells.workspace, cells.site_list);
    w.records()->attach(cells.workspace, platform);
    w.directory()->attach(cells.workspace, platform);
    w.handover()->attach(cells.workspace, w.fileChooser());
    w.map()->attach(cells.workspace);
    w.restore()->attach(cells.workspace, w.fileChooser());
    w.collection()->attach(cells.workspace, w.fileChooser());
    w.tableImport()->attach(cells.workspace, w.fileChooser(), cells.server_import, cells.site_import);
    // A running port check or discovery commits from its worker thread; a
    // restore must not land underneath it.
    w.restore()->setWorkersBusy([weak = downgrade_app_window(w)] {
        auto* window = weak.upgrade();
        return window != nullptr && (window->portCheck()->portCheckRunning() || window->discovery()->discoveryRunning() ||
                                      window->tableImport()->importApplying());
    });
    w.ports()->attach(cells.workspace, platform);
    w.work()->attach(cells.workspace, cells.work_list);
    w.checklist()->attach(cells.workspace);
    w.impact()->attach(cells.workspace);
    w.discovery()->attach(cells.workspace);
    w.navigation()->attach(cells.workspace);
    w.preferences()->attach(cells.workspace);
    w.updates()->attach(cells.workspace);
    w.navigation()->attachDemo(
        DemoCells{cells.workspace, cells.stashed, cells.server_list, cells.site_list},
        sample_data_seeder());
}

}  // namespace

Result<std::unique_ptr<AppSession>> start_session(Workspace workspace)
{
    auto session = open_session(std::move(workspace));
    if (session) {
        (*session)->window->navigation()->finishPageLoad();
        say_workspace_notes(**session);
    }
    return session;
}

Result<std::unique_ptr<AppSession>> open_session(Workspace workspace, const EarlyServerListSource& earlyServerList,
                                                 std::optional<int> storedPage)
{
    auto session = std::make_unique<AppSession>();
    session->services = system_platform_services();
    AppCells& cells = session->cells;
    cells.workspace = std::make_shared<Workspace>(std::move(workspace));
    sqlite3* db = cells.workspace->db();
    // The window's connection waits for no other program's lock; start-up's
    // own reads, before the window shows, wait for one as a save does: once,
    // the busy timeout in all.
    db::LockPatience starting;
    if (auto r = starting.attempt([&] { return db::read_schema(db); }); !r)
        return fail(r.error());

    session->window = new_app_window();
    AppWindowInterface& w = *session->window;
    attach_controllers(w, cells, session->services);
    startup_mark("controllers attached");
    const int page = storedPage ? *storedPage : read_workspace_page(db);
    w.navigation()->setCurrentPage(page);

    step_load_preferences(w, db);
    startup_mark("preferences");
    if (auto r = starting.attempt([&] { return step_load_server_column_widths(w, db); }); !r)
        return fail(r.error());
    if (auto r = starting.attempt([&] { return step_refresh_managed_choices(w, db); }); !r)
        return fail(r.error());
    startup_mark("managed choices");
    // Each page reads its own lists when it is shown (openPage below); only
    // the servers page takes the read made beside the session.
    if (opens_on_server_list(page)) {
        if (auto r = step_refresh_server_list(w, earlyServerList ? earlyServerList() : std::nullopt); !r)
            return fail(r.error());
        startup_mark("server list");
        // Fitted for this run only; the stored widths stay as they are.
        if (w.preferences()->fitColumnsOnOpen())
            step_fit_server_columns(w, db);
    }

    // The pages that show the directory read it when they open; the guide
    // only needs to know whether there is anything.
    w.directory()->checkWorkspaceHasAssets();
    // A workspace without assets and bookmarks starts with the guide.
    const auto sites = any_active_site(db);
    w.navigation()->setGuideOpen(!w.directory()->workspaceHasAssets() && sites && !*sites);

    // A page with lists of its own reads them once the window has shown
    // (run_app), or right away for a session without a window.
    w.navigation()->restorePage(w.navigation()->currentPage());
    startup_mark("page opened");
    // Last: the first check may start two seconds from now.
    w.updates()->startUpdates();

    return session;
}

void say_workspace_notes(AppSession& session, const std::function<void(WorkspaceNotes&)>& finishNotes)
{
    WorkspaceNotes& notes = session.cells.workspace->notes;
    if (finishNotes)
        finishNotes(notes);
    startup_mark("stored values checked");
    if (auto notice = startup_notice(notes))
        show_startup_notice(*session.window, notice->text, notice->is_error);
}

}  // namespace pelvo
