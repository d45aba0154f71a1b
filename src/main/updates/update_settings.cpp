#include "main/updates/update_settings.h"

#include <string>
#include <utility>
#include <vector>

#include "main/window/app_window.h"
#include "main/window/status_line.h"
#include "storage/app_settings.h"
#include "storage/workspace.h"
#include "updates/build_settings.h"

namespace pelvo {

namespace {

bool stored_on(sqlite3* db, std::string_view key) { return read_setting(db, key).value_or("") == "1"; }

std::string flag(bool on) { return on ? "1" : "0"; }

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
    std::vector<std::pair<std::string_view, std::string>> settings{
        {"update_auto_check", flag(u->updateAutoCheck())},
        {"update_reports", flag(u->updateReports())},
    };
    // Turning reports off drops the ones not sent yet.
    if (!u->updateReports())
        settings.emplace_back("update_pending_events", "[]");
    if (auto r = write_settings(db, settings); !r) {
        // Reports turned off drop the unsent ones even when the switches could not be stored.
        if (!u->updateReports())
            (void)write_setting(db, "update_pending_events", "[]");
        show_error_status(window, r.error());
        // The switches show what is stored, not a choice that was lost.
        load_update_settings(window, db);
    }
}

}  // namespace pelvo
