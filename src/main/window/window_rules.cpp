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
    im->setImportDialogOpen(true);
}

void install_window_rules(AppWindowInterface& window)
{
    const WeakWindow weak = downgrade_app_window(window);

    window.tableImport()->onOpenServerImport(guarded(weak, [](AppWindowInterface& w) { open_table_import(w, false); }));
    window.tableImport()->onOpenSiteImport(guarded(weak, [](AppWindowInterface& w) { open_table_import(w, true); }));

    // Any edit of what is checked asks for the permission again.
    auto* check = window.portCheck();
    const auto revoke = [check] { check->setPortCheckPermission(false); };
    QObject::connect(check, &PortCheckArea::portCheckPortsChanged, check, revoke);
    QObject::connect(check, &PortCheckArea::portCheckProfileChanged, check, revoke);
    QObject::connect(check, &PortCheckArea::portCheckTargetsChanged, check, revoke);

    // A changed directory layout waits for the debounced save.
    auto* dir = window.directory();
    const auto dirty = [dir] { dir->setDirectoryLayoutDirty(true); };
    QObject::connect(dir, &DirectoryArea::directoryColumnWidthsChanged, dir, dirty);
    QObject::connect(dir, &DirectoryArea::directoryLayoutFlagChanged, dir, dirty);
}

}  // namespace pelvo
