/*
 * Builds the running session in a fixed order: shared cells, window, handlers, stored data, guide,
 * first page, update start-up and lastly the notice. Later steps read what earlier ones left in
 * the window or the cells, so they can't be reordered freely. When a checked load step fails, its
 * error is returned and the session's destructor releases what exists so far.
 */
#include "main/controller/startup.h"

#include "main/controller/grid_sort_handler.h"
#include "main/controller/load_steps.h"
#include "main/controller/navigation.h"
#include "main/controller/status_line.h"
#include "storage/workspace_page.h"

namespace pelvo {

// Spells out the release order, down to the single cells. The timers go first so that none fires
// into a released window, and the window goes before the cells its controllers were attached to.
// The workspace pointer is dropped last. Resetting an empty pointer does nothing, so a session
// abandoned halfway through start-up takes the same path.
AppSession::~AppSession()
{
    install_poll.reset();
    update_poll.reset();
    window.reset();
    shared = {};
    cells.work_list.reset();
    cells.site_import.reset();
    cells.server_import.reset();
    cells.site_list.reset();
    cells.server_list.reset();
    cells.stashed.reset();
    cells.workspace.reset();
}

Result<std::unique_ptr<AppSession>> start_session(Workspace workspace)
{
    return start_session(std::move(workspace), system_platform_services());
}

Result<std::unique_ptr<AppSession>> start_session(Workspace workspace, PlatformServices services)
{
    auto session = std::make_unique<AppSession>();
    session->services = std::move(services);
    // References into the session stay valid after the return, as only the owning pointer moves,
    // not the AppSession itself.
    const PlatformServices& platform = session->services;
    AppCells& cells = session->cells;
    cells.workspace = std::make_shared<Workspace>(std::move(workspace));
    sqlite3* db = cells.workspace->db();

    session->window = new_app_window();
    AppWindowInterface& w = *session->window;
    WiringShared& shared = session->shared;

    w.servers()->attach(cells.workspace, cells.server_list);
    w.sites()->attach(cells.workspace, cells.site_list);
    wire_record_callbacks(w, cells, platform, shared);
    wire_map_callbacks(w, cells, shared);
    wire_sort_table_callback(w);
    init_workspace_page(w, cells);
    wire_backup_and_handover_callbacks(w, cells);
    wire_port_check_callbacks(w, cells, shared);
    wire_host_collection_callbacks(w, cells);

    // Only records the stored page; openPage near the end opens it, once the lists are filled.
    w.navigation()->setCurrentPage(read_workspace_page(db));
    wire_ports_dialog_callbacks(w, cells, platform);

    step_load_preferences(w, db);
    if (auto r = step_load_server_column_widths(w, db); !r)
        return fail(r.error());
    if (auto r = step_load_projects_and_options(w, db); !r)
        return fail(r.error());
    if (auto r = step_refresh_work_list(w, db, *cells.work_list); !r)
        return fail(r.error());
    reset_work_form(w);
    if (auto r = step_refresh_server_list(w); !r)
        return fail(r.error());
    if (auto r = step_refresh_site_list(w); !r)
        return fail(r.error());
    if (auto r = step_refresh_managed_choices(w, db); !r)
        return fail(r.error());
    if (auto r = step_refresh_discovery_inbox(w, db); !r)
        return fail(r.error());
    if (w.preferences()->fitColumnsOnOpen())
        step_fit_server_columns(w, db);

    // Must come before the guide check, which asks the directory about assets and the site list,
    // refreshed above, for its row count.
    w.directory()->refreshAssetDirectory();
    // A workspace without assets and bookmarks starts with the guide.
    w.navigation()->setGuideOpen(!w.directory()->workspaceHasAssets() && w.sites()->siteRowCount() == 0);

    step_install_setters(w, cells, platform);
    w.navigation()->openPage(w.navigation()->currentPage());

    session->update_poll = check_for_updates(w, cells);
    session->install_poll = wire_update_callbacks(w, cells, shared);

    // What opening the workspace found (read-only file, unreadable values,
    // ports the upgrade left without a service), said once and last.
    if (auto notice = startup_notice(cells.workspace->notes)) {
        if (notice->is_error)
            show_error_message(w, notice->text);
        else
            show_status(w, notice->text);
    }
    return session;
}

}  // namespace pelvo
