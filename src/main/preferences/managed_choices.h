#pragma once

// Managed vocabularies in the window: environment and status choices, tag
// suggestions, custom field names, priority and media values. The settings
// page's calls that add to them are PreferencesController's, in the .cpp.

#include <QList>
#include <QStringList>

#include "main/window/rows.h"
#include "main/window/workspace_cells.h"
#include "storage/app_error.h"

struct sqlite3;

namespace pelvo {

class AppWindowInterface;

// Loads choices, tag catalog and custom field names into the window and
// gives editors of new records the default environment and status. Stops at
// the first failed load; what was set before stays.
Status refresh_managed_choices(AppWindowInterface& window, sqlite3* db);

// Projects, operations, priority and media values as the window shows them;
// made on any thread with a connection of its own.
struct ProjectsAndOptions {
    QList<ProjectRow> projects;
    QList<OperationRow> operations;
    QStringList priorities;
    QStringList media;
};
Result<ProjectsAndOptions> read_projects_and_options(sqlite3* db);
void show_projects_and_options(AppWindowInterface& window, ProjectsAndOptions read);

// Both in one (start-up).
Status load_projects_and_options(AppWindowInterface& window, sqlite3* db);

}  // namespace pelvo
