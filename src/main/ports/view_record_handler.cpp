/*
 * Registers the callback that builds a record's hosting text from the workspace database and shows
 * it in the details dialog, or reports the error on the status line.
 */
#include "main/ports/view_record_handler.h"

#include <QString>

#include "main/ports/hosting_details.h"
#include "main/window/app_window.h"

namespace pelvo {

void install_view_record_handler(AppWindowInterface& window, WorkspaceDb workspace)
{
    window.records()->onViewRecord(
        guarded(downgrade_app_window(window), [workspace](AppWindowInterface& w, int record_id) {
            auto text = build_hosting_details(workspace->db(), record_id);
            if (!text) {
                const AppError& e = text.error();
                // A refusal's text is already a full message and is shown as it stands; other
                // kinds go through message().
                const std::string message = e.kind == ErrorKind::Refused ? e.text : e.message();
                w.status()->setStatusMessage(QString::fromStdString(message));
                w.status()->setStatusIsError(true);
                return;
            }
            w.records()->setHostingServerDetails(QString::fromStdString(*text));
            w.records()->setHostingServerDialogOpen(true);
        }));
}

}  // namespace pelvo
