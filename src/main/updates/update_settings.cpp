/*
 * Carries the two update switches between the stored settings and the window's properties. Loading
 * fills the properties, and saving writes both back in one call, then loads again if that write
 * fails. In the demo workspace saving does nothing.
 */
#include "main/updates/update_settings.h"

#include "main/window/app_window.h"
#include "main/window/status_line.h"
#include "storage/app_settings.h"
#include "storage/workspace.h"
#include "updates/build_settings.h"
#include "updates/update_events.h"

namespace pelvo {

namespace {

// A key without a value counts as off, and so does other text such as "true".
bool stored_on(sqlite3* db, std::string_view key) { return read_setting(db, key).value_or("") == "1"; }

}  // namespace

void load_update_settings(AppWindowInterface& window, sqlite3* db)
{
    auto* updates = window.updates();
    updates->setUpdateCurrentVersion(QString::fromUtf8(kRunningVersion));
    updates->setUpdateAutoCheck(stored_on(db, "update_auto_check"));
    updates->setUpdateReports(stored_on(db, "update_reports"));
}

void save_update_settings(AppWindowInterface& window, sqlite3* db)
{
    if (window.navigation()->sampleMode())
        return;
    auto* u = window.updates();
    const bool check = u->updateAutoCheck();
    const bool reports = u->updateReports();
    if (auto r = db::save_when_unlocked([&] { return store_update_switches(db, check, reports); }); !r) {
        show_error_status(window, r.error());
        // The switches show what is stored, not a choice that was lost.
        load_update_settings(window, db);
    }
}

}  // namespace pelvo
