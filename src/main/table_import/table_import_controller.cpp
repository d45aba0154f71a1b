#include "main/table_import/table_import_controller.h"

#include "main/window/app_window.h"
#include "main/window/status_line.h"

namespace pelvo {

namespace {
constexpr std::string_view kTableImport = "Importing a table";
}  // namespace

TableImportController::TableImportController(AppWindowInterface& app) : QObject(&app), m_app(app) {}

void TableImportController::openServerImport() { openImport(false); }

void TableImportController::openSiteImport() { openImport(true); }

void TableImportController::openImport(bool sites)
{
    setImportMessage(QString());
    setImportFileLoaded(false);
    setImportSites(sites);
    setImportDefaultName(QString());
    setImportDefaultIpAddress(QString());
    setImportDefaultPort(QString());
    setImportDefaultPurpose(QString());
    setImportDefaultEnvironment(QStringLiteral("Production"));
    setImportDefaultStatus(QStringLiteral("Active"));
    setImportDefaultTags(sites ? QString() : QStringLiteral("imported"));
    setImportDialogOpen(true);
}

void TableImportController::chooseImportFile() { show_unavailable(m_app, kTableImport); }

void TableImportController::loadImportFile(const QString& /*path*/) { show_unavailable(m_app, kTableImport); }

void TableImportController::suggestImportMapping() { show_unavailable(m_app, kTableImport); }

void TableImportController::setImportMapping(int /*sourceColumn*/, int /*field*/)
{
    show_unavailable(m_app, kTableImport);
}

void TableImportController::applyImport() { show_unavailable(m_app, kTableImport); }

void TableImportController::saveCsvTemplate() { show_unavailable(m_app, kTableImport); }

}  // namespace pelvo
