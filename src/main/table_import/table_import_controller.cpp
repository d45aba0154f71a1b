#include "main/table_import/table_import_controller.h"

#include <QPointer>

#include <filesystem>

#include "main/platform/file_chooser.h"
#include "main/preferences/preferences.h"
#include "main/servers/servers_controller.h"
#include "main/sites/sites_controller.h"
#include "main/window/app_window.h"
#include "main/window/qt_text.h"
#include "main/window/status_line.h"
#include "storage/custom_columns.h"
#include "table_import/csv_templates.h"
#include "table_import/table_apply.h"
#include "table_import/table_file.h"

namespace pelvo {

namespace {

QList<ImportColumnRow> column_rows(const ImportTable& table, const std::vector<unsigned>& mapping)
{
    QList<ImportColumnRow> rows;
    for (const auto& r : build_import_mapping_rows(table, mapping))
        rows.append({to_outside_qstring(r.header), to_outside_qstring(r.sample), r.column, r.field, r.column});
    return rows;
}

}  // namespace

TableImportController::TableImportController(AppWindowInterface& app) : QObject(&app), m_app(app) {}

void TableImportController::attach(WorkspaceDb db, platform::FileChooser* files,
                                   std::shared_ptr<ServerImportState> server, std::shared_ptr<SiteImportState> site)
{
    m_db = std::move(db);
    m_files = files;
    m_server = std::move(server);
    m_site = std::move(site);
}

void TableImportController::openServerImport() { openImport(false); }

void TableImportController::openSiteImport() { openImport(true); }

void TableImportController::openImport(bool sites)
{
    // A fresh import: no table of an earlier opening can be applied.
    *m_server = {};
    *m_site = {};
    m_importMappingRows.clear();
    setImportMessage(QString());
    setImportTemplateMessage(QString());
    setImportFileLoaded(false);
    setImportSites(sites);
    setImportDefaultName(QString());
    setImportDefaultIpAddress(QString());
    setImportDefaultPort(QString());
    setImportDefaultPurpose(QString());
    // A bookmark's environments are lower case where a server's are not.
    setImportDefaultEnvironment(sites ? QStringLiteral("production") : QStringLiteral("Production"));
    setImportDefaultStatus(QStringLiteral("Active"));
    setImportDefaultTags(sites ? QString() : QStringLiteral("imported"));
    setImportDialogOpen(true);
}

void TableImportController::chooseImportFile()
{
    if (!m_files)
        return;
    platform::FileRequest request;
    request.mode = platform::FileRequest::Mode::Open;
    request.filter_name = "Tables";
    request.filter_extension = "xlsx";
    request.more_extensions = {"xls", "xlsb", "ods", "csv", "tsv"};
    m_files->choose(request, [self = QPointer<TableImportController>(this)](std::optional<std::filesystem::path> path) {
        // Bytes that are not UTF-8 show as U+FFFD.
        if (self && path)
            self->setImportFilePath(QString::fromUtf8(path->native().data(),
                                                      static_cast<qsizetype>(path->native().size())));
    });
}

void TableImportController::setImportFilePath(const QString& value)
{
    if (assign_property(this, m_importFilePath, value, &TableImportController::importFilePathChanged) &&
        m_importFileLoaded)
        unload();
}

void TableImportController::unload()
{
    if (m_importSites)
        *m_site = {};
    else
        *m_server = {};
    setImportFileLoaded(false);
    setImportRowCount(0);
    m_importMappingRows.clear();
}

void TableImportController::showMapping(const std::vector<unsigned>& mapping, const ImportTable& table)
{
    m_importMappingRows.resetRows(column_rows(table, mapping));
}

void TableImportController::loadImportFile(const QString& path)
{
    setImportMessage(QString());
    setImportTemplateMessage(QString());
    auto table = import_table_file(std::filesystem::path(to_utf8(path)));
    if (!table) {
        unload();
        setImportMessage(to_qstring(table.error().message()));
        return;
    }
    const int row_count = static_cast<int>(table->rows.size());
    if (m_importSites) {
        auto mapping = suggest_site_fields(table->headers);
        setImportColumnChoices(to_qstring_list(site_field_labels()));
        showMapping(mapping, *table);
        *m_site = SiteImportState{std::move(mapping), std::move(*table)};
    } else {
        if (!m_db) {
            unload();
            return;
        }
        auto columns = list_custom_columns(m_db->db());
        if (!columns) {
            unload();
            setImportMessage(to_qstring(columns.error().message()));
            return;
        }
        auto mapping = suggest_server_mapping(*table, *columns);
        setImportColumnChoices(to_qstring_list(server_field_labels(*columns)));
        showMapping(mapping, *table);
        *m_server = ServerImportState{std::move(mapping), std::move(*columns), std::move(*table)};
    }
    setImportRowCount(row_count);
    setImportFileLoaded(true);
}

void TableImportController::suggestImportMapping()
{
    if (m_importSites) {
        if (!m_site->table)
            return;
        m_site->mapping = suggest_site_fields(m_site->table->headers);
        showMapping(m_site->mapping, *m_site->table);
    } else {
        if (!m_server->table)
            return;
        m_server->mapping = suggest_server_mapping(*m_server->table, m_server->custom_columns);
        showMapping(m_server->mapping, *m_server->table);
    }
    setImportMessage(QString());
}

void TableImportController::setImportMapping(int sourceColumn, int field)
{
    auto& mapping = m_importSites ? m_site->mapping : m_server->mapping;
    const auto column = static_cast<std::size_t>(std::max(sourceColumn, 0));
    const auto value = static_cast<unsigned>(std::max(field, 0));
    if (column >= mapping.size())
        return;
    mapping[column] = value;
    // The row shows the choice that will be applied; the index is checked
    // when the import runs.
    QList<ImportColumnRow> rows = m_importMappingRows.rows();
    for (auto& r : rows)
        if (r.column == static_cast<int>(column))
            r.field = static_cast<int>(value);
    m_importMappingRows.syncRows(std::move(rows));
}

void TableImportController::applyImport()
{
    if (!m_db)
        return;
    if (m_importSites)
        applySiteImport();
    else
        applyServerImport();
}

void TableImportController::applyServerImport()
{
    if (!m_server->table) {
        setImportMessage(QStringLiteral("Load a file before importing"));
        return;
    }
    std::vector<ServerImportField> targets;
    for (std::size_t i = 0; i < m_server->mapping.size(); ++i) {
        auto f = resolve_server_import_field(&*m_server->table, m_server->custom_columns, i, m_server->mapping[i]);
        if (!f) {
            setImportMessage(QStringLiteral("A column mapping is no longer valid"));
            return;
        }
        targets.push_back(std::move(*f));
    }
    const Preferences prefs = load_preferences(m_db->db());
    const ServerImportDefaults defaults{
        .name = to_utf8(m_importDefaultName),
        .tags = to_utf8(m_importDefaultTags),
        .ip_address = to_utf8(m_importDefaultIpAddress),
        .ports = to_utf8(m_importDefaultPort),
        .environment = to_utf8(m_importDefaultEnvironment),
        .status = to_utf8(m_importDefaultStatus),
        .purpose = to_utf8(m_importDefaultPurpose),
        .duplicate_policy = duplicate_policy_of(prefs.import_duplicate_policy),
    };
    auto imported = apply_server_import(m_db->db(), *m_server->table, targets, defaults);
    if (!imported) {
        setImportMessage(to_qstring(imported.error().message()));
        return;
    }
    *m_server = {};
    m_importMappingRows.clear();
    setImportDialogOpen(false);
    setImportFileLoaded(false);
    if (auto r = m_app.servers()->refreshIfRead(); !r) {
        show_error_status(m_app, r.error());
        return;
    }
    show_confirmation(m_app, "Imported " + std::to_string(*imported) + " servers");
}

void TableImportController::applySiteImport()
{
    if (!m_site->table) {
        setImportMessage(QStringLiteral("Load a file before importing"));
        return;
    }
    for (unsigned f : m_site->mapping) {
        if (f > kSiteLastTarget) {
            setImportMessage(QStringLiteral("A column mapping is no longer valid"));
            return;
        }
    }
    const Preferences prefs = load_preferences(m_db->db());
    const SiteImportDefaults defaults{
        .environment = to_utf8(m_importDefaultEnvironment),
        .status = to_utf8(m_importDefaultStatus),
        .purpose = {},
        .tags = to_utf8(m_importDefaultTags),
        .duplicate_policy = duplicate_policy_of(prefs.import_duplicate_policy),
    };
    auto imported = apply_site_import(m_db->db(), *m_site->table, m_site->mapping, defaults);
    if (!imported) {
        setImportMessage(to_qstring(imported.error().message()));
        return;
    }
    *m_site = {};
    m_importMappingRows.clear();
    setImportDialogOpen(false);
    setImportFileLoaded(false);
    if (auto r = m_app.sites()->refreshIfRead(); !r) {
        show_error_status(m_app, r.error());
        return;
    }
    show_confirmation(m_app, "Imported " + std::to_string(*imported) + " sites");
}

void TableImportController::saveCsvTemplate()
{
    if (!m_files)
        return;
    const CsvTemplate& chosen = m_importSites ? site_csv_template() : server_csv_template();
    platform::FileRequest request;
    request.mode = platform::FileRequest::Mode::Save;
    request.filter_name = "CSV";
    request.filter_extension = "csv";
    request.suggested_name = std::string(chosen.file_name);
    m_files->choose(request, [self = QPointer<TableImportController>(this),
                              &chosen](std::optional<std::filesystem::path> path) {
        if (!self || !path)
            return;
        // The dialog stays open over the page, so it says the outcome too.
        if (auto written = write_csv_template(*path, chosen.bytes); !written) {
            self->setImportTemplateMessage(QString());
            self->setImportMessage(to_qstring(written.error().message()));
            show_error_status(self->m_app, written.error());
            return;
        }
        self->setImportMessage(QString());
        self->setImportTemplateMessage(to_qstring(chosen.saved_message));
        show_confirmation(self->m_app, chosen.saved_message);
    });
}

}  // namespace pelvo
