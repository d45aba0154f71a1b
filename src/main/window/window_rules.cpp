/*
 * Connects the two import callbacks to one function that resets the import form and opens its
 * dialog, for servers or for sites. The handlers capture a weak window handle, not the reference.
 */
#include "main/window/window_rules.h"

#include "main/window/app_window.h"

namespace pelvo {

void open_table_import(AppWindowInterface& window, bool sites)
{
    auto* im = window.tableImport();
    im->setImportMessage(QString());
    im->setImportFileLoaded(false);
    im->setImportSites(sites);
    im->setImportDefaultName(QString());
    im->setImportDefaultIpAddress(QString());
    im->setImportDefaultPort(QString());
    im->setImportDefaultPurpose(QString());
    im->setImportDefaultEnvironment(QStringLiteral("Production"));
    im->setImportDefaultStatus(QStringLiteral("Active"));
    im->setImportDefaultTags(sites ? QString() : QStringLiteral("imported"));
    // Comes last, so the dialog opens on the defaults set above and not on values left from an
    // earlier import.
    im->setImportDialogOpen(true);
}

void install_window_rules(AppWindowInterface& window)
{
    const WeakWindow weak = downgrade_app_window(window);

    window.tableImport()->onOpenServerImport(guarded(weak, [](AppWindowInterface& w) { open_table_import(w, false); }));
    window.tableImport()->onOpenSiteImport(guarded(weak, [](AppWindowInterface& w) { open_table_import(w, true); }));
}

}  // namespace pelvo
