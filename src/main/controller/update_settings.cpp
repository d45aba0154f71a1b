/*
 * Moves the update switches between the stored settings and the window. load_update_settings fills
 * them from storage; the save handler writes them back and loads them again when the write fails.
 * In sample mode both handlers return without doing anything.
 */
#include "main/controller/update_settings.h"

#include <string>
#include <utility>
#include <vector>

#include "main/controller/status_line.h"
#include "main/window/app_window.h"
#include "storage/app_settings.h"
#include "storage/workspace.h"

namespace pelvo {

namespace {

// A key without a value counts as off, as does any text other than "1".
bool stored_on(sqlite3* db, std::string_view key) { return read_setting(db, key).value_or("") == "1"; }

std::string flag(bool on) { return on ? "1" : "0"; }

}  // namespace

void load_update_settings(AppWindowInterface& window, sqlite3* db)
{
    auto* updates = window.updates();
    updates->setUpdateCurrentVersion(QStringLiteral(PELVO_VERSION));
    updates->setUpdateAutoCheck(stored_on(db, "update_auto_check"));
    updates->setUpdateReports(stored_on(db, "update_reports"));
}

void install_update_settings_handlers(AppWindowInterface& window, WorkspaceDb db)
{
    const WeakWindow weak = downgrade_app_window(window);
    auto* updates = window.updates();
    updates->onSaveUpdateSettings(guarded(weak, [db](AppWindowInterface& w) {
        if (w.navigation()->sampleMode())
            return;
        auto* u = w.updates();
        // Both switches go into one write, whichever of them changed. Automatic checks on and
        // reports off, for example, gives "1", "0" and the extra "[]".
        std::vector<std::pair<std::string_view, std::string>> settings{
            {"update_auto_check", flag(u->updateAutoCheck())},
            {"update_reports", flag(u->updateReports())},
        };
        // Turning reports off drops the ones not sent yet.
        if (!u->updateReports())
            settings.emplace_back("update_pending_events", "[]");
        if (auto r = write_settings(db->db(), settings); !r) {
            show_error_status(w, r.error());
            // The switches show what is stored, not a choice that was lost.
            load_update_settings(w, db->db());
        }
    }));
    // A request made while a check is marked as running is ignored, so the status text of that
    // check is not replaced.
    updates->onCheckForUpdates(guarded(weak, [](AppWindowInterface& w) {
        if (w.navigation()->sampleMode() || w.updates()->updateCheckRunning())
            return;
        w.updates()->setUpdateCheckStatus(QString::fromUtf8(kUpdateCheckUnavailable));
    }));
}

}  // namespace pelvo
