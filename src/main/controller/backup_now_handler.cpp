/*
 * Creates a backup on request and reports its path or the error in the status line.
 */
#include "main/controller/preference_handlers.h"

#include "main/controller/status_line.h"
#include "main/window/app_window.h"
#include "storage/backup.h"

namespace pelvo {

void install_create_backup_handler(AppWindowInterface& window, WorkspaceDb db)
{
    auto* prefs = window.preferences();
    const WeakWindow weak = downgrade_app_window(window);
    prefs->onCreateBackupNow(guarded(weak, [db](AppWindowInterface& w) {
        // Read at the time of the request. Clamped before the cast, since a bare -1 would turn
        // into 18446744073709551615.
        const auto retention = static_cast<std::uint64_t>(clamp_backup_retention(w.preferences()->backupRetention()));
        auto path = create_automatic_backup(*db, retention);
        if (!path) {
            show_error_status(w, path.error());
            return;
        }
        show_status(w, "Backup created: " + path->string());
    }));
}

}  // namespace pelvo
