#pragma once

#include <QObject>

#include "main/window/property.h"
#include <QtQml/qqmlregistration.h>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "table_import/table_apply.h"
#include "table_import/table_file.h"

#include "main/window/joined_workers.h"
#include "main/window/row_list_model.h"
#include "main/window/rows.h"
#include "main/window/app_cells.h"

namespace pelvo {

class AppWindowInterface;
namespace platform {
class FileChooser;
}

// What the import's worker runs: the reader and the two applies (tests put
// stand-ins here).
struct TableImportWork {
    std::function<TableResult<ImportTable>(const std::filesystem::path&, const ReadLimits&)> read =
        [](const std::filesystem::path& path, const ReadLimits& limits) { return import_table_file(path, limits); };
    std::function<Result<std::int64_t>(sqlite3*, const ImportTable&, const std::vector<ServerImportField>&,
                                       const ServerImportDefaults&, ImportProgress*)>
        servers = apply_server_import;
    std::function<Result<std::int64_t>(sqlite3*, const ImportTable&, const std::vector<unsigned>&,
                                       const SiteImportDefaults&, ImportProgress*)>
        sites = apply_site_import;
};

// The table import dialog for servers and bookmarks. Loading a file and
// applying it run on a worker thread (an apply with a connection of its
// own), so the window stays responsive; the dialog shows how far it has
// come. Only the newest request counts: a new load, a changed path, a new
// opening or the dialog's closing stops the one running and drops its result.
class TableImportController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the window")
    Q_PROPERTY(pelvo::RowListModelBase* importMappingRows READ importMappingRowsModel CONSTANT)
    Q_PROPERTY(QString importDefaultEnvironment READ importDefaultEnvironment WRITE setImportDefaultEnvironment NOTIFY importDefaultEnvironmentChanged)
    Q_PROPERTY(QString importDefaultIpAddress READ importDefaultIpAddress WRITE setImportDefaultIpAddress NOTIFY importDefaultIpAddressChanged)
    Q_PROPERTY(QString importDefaultName READ importDefaultName WRITE setImportDefaultName NOTIFY importDefaultNameChanged)
    Q_PROPERTY(QString importDefaultPort READ importDefaultPort WRITE setImportDefaultPort NOTIFY importDefaultPortChanged)
    Q_PROPERTY(QString importDefaultStatus READ importDefaultStatus WRITE setImportDefaultStatus NOTIFY importDefaultStatusChanged)
    Q_PROPERTY(QString importDefaultTags READ importDefaultTags WRITE setImportDefaultTags NOTIFY importDefaultTagsChanged)
    Q_PROPERTY(bool importDialogOpen READ importDialogOpen WRITE setImportDialogOpen NOTIFY importDialogOpenChanged)
    Q_PROPERTY(QString importMessage READ importMessage WRITE setImportMessage NOTIFY importMessageChanged)
    // The saved template's confirmation, shown in the dialog the user is in.
    Q_PROPERTY(QString importTemplateMessage READ importTemplateMessage NOTIFY importTemplateMessageChanged)
    Q_PROPERTY(QString importFilePath READ importFilePath WRITE setImportFilePath NOTIFY importFilePathChanged)
    Q_PROPERTY(QStringList importColumnChoices READ importColumnChoices WRITE setImportColumnChoices NOTIFY importColumnChoicesChanged)
    Q_PROPERTY(bool importFileLoaded READ importFileLoaded WRITE setImportFileLoaded NOTIFY importFileLoadedChanged)
    Q_PROPERTY(int importRowCount READ importRowCount WRITE setImportRowCount NOTIFY importRowCountChanged)
    Q_PROPERTY(bool importSites READ importSites WRITE setImportSites NOTIFY importSitesChanged)
    // A file is being read or an import applied on the worker.
    Q_PROPERTY(bool importBusy READ importBusy NOTIFY importBusyChanged)
    // "Reading… 4000 rows", "Importing… 1200 of 4000"; empty while idle.
    Q_PROPERTY(QString importProgressText READ importProgressText NOTIFY importProgressTextChanged)

public:
    explicit TableImportController(AppWindowInterface& app);
    // Stops the work still running and waits for it: an apply rolls back.
    ~TableImportController() override;
    Q_DISABLE_COPY_MOVE(TableImportController)

    void attach(WorkspaceDb db, platform::FileChooser* files, std::shared_ptr<ServerImportState> server,
                std::shared_ptr<SiteImportState> site, TableImportWork work = {});

    [[nodiscard]] RowListModel<ImportColumnRow>& importMappingRows() { return m_importMappingRows; }
    [[nodiscard]] RowListModelBase* importMappingRowsModel() { return &m_importMappingRows; }
    [[nodiscard]] const QString& importDefaultEnvironment() const { return m_importDefaultEnvironment; }
    void setImportDefaultEnvironment(const QString& value) { assign_property(this, m_importDefaultEnvironment, value, &TableImportController::importDefaultEnvironmentChanged); }
    [[nodiscard]] const QString& importDefaultIpAddress() const { return m_importDefaultIpAddress; }
    void setImportDefaultIpAddress(const QString& value) { assign_property(this, m_importDefaultIpAddress, value, &TableImportController::importDefaultIpAddressChanged); }
    [[nodiscard]] const QString& importDefaultName() const { return m_importDefaultName; }
    void setImportDefaultName(const QString& value) { assign_property(this, m_importDefaultName, value, &TableImportController::importDefaultNameChanged); }
    [[nodiscard]] const QString& importDefaultPort() const { return m_importDefaultPort; }
    void setImportDefaultPort(const QString& value) { assign_property(this, m_importDefaultPort, value, &TableImportController::importDefaultPortChanged); }
    [[nodiscard]] const QString& importDefaultStatus() const { return m_importDefaultStatus; }
    void setImportDefaultStatus(const QString& value) { assign_property(this, m_importDefaultStatus, value, &TableImportController::importDefaultStatusChanged); }
    [[nodiscard]] const QString& importDefaultTags() const { return m_importDefaultTags; }
    void setImportDefaultTags(const QString& value) { assign_property(this, m_importDefaultTags, value, &TableImportController::importDefaultTagsChanged); }
    [[nodiscard]] bool importDialogOpen() const { return m_importDialogOpen; }
    void setImportDialogOpen(bool value) { assign_property(this, m_importDialogOpen, value, &TableImportController::importDialogOpenChanged); }
    [[nodiscard]] const QString& importMessage() const { return m_importMessage; }
    void setImportMessage(const QString& value) { assign_property(this, m_importMessage, value, &TableImportController::importMessageChanged); }
    [[nodiscard]] const QString& importTemplateMessage() const { return m_importTemplateMessage; }
    [[nodiscard]] const QString& importFilePath() const { return m_importFilePath; }
    // A path that names another file unloads the loaded table: "Import"
    // acts only on the file the field names.
    void setImportFilePath(const QString& value);
    [[nodiscard]] const QStringList& importColumnChoices() const { return m_importColumnChoices; }
    void setImportColumnChoices(const QStringList& value) { assign_property(this, m_importColumnChoices, value, &TableImportController::importColumnChoicesChanged); }
    [[nodiscard]] bool importFileLoaded() const { return m_importFileLoaded; }
    void setImportFileLoaded(bool value) { assign_property(this, m_importFileLoaded, value, &TableImportController::importFileLoadedChanged); }
    [[nodiscard]] int importRowCount() const { return m_importRowCount; }
    void setImportRowCount(int value) { assign_property(this, m_importRowCount, value, &TableImportController::importRowCountChanged); }
    [[nodiscard]] bool importSites() const { return m_importSites; }
    void setImportSites(bool value) { assign_property(this, m_importSites, value, &TableImportController::importSitesChanged); }
    [[nodiscard]] bool importBusy() const { return m_phase != Phase::Idle; }
    // An apply is writing to the workspace on its worker.
    [[nodiscard]] bool importApplying() const { return m_phase == Phase::Applying; }
    [[nodiscard]] const QString& importProgressText() const { return m_importProgressText; }
    // "Import" on the server and bookmark pages: the dialog opens reset.
    Q_INVOKABLE virtual void openServerImport();
    Q_INVOKABLE virtual void openSiteImport();
    void openImport(bool sites);
    // "Browse": the chosen path goes into the path field.
    Q_INVOKABLE virtual void chooseImportFile();
    // "Load file": reads the table on the worker and suggests a field for
    // every column. The earlier table goes at once, and a failed or
    // cancelled load leaves nothing loaded, so "Import" never applies an
    // earlier file than the one named.
    Q_INVOKABLE virtual void loadImportFile(const QString& path);
    // "Auto match": the suggestion again, from the stored table.
    Q_INVOKABLE virtual void suggestImportMapping();
    // One row's choice; the row shows what will be applied.
    Q_INVOKABLE virtual void setImportMapping(int sourceColumn, int field);
    // "Import": every row or none, in one transaction on the worker's own
    // connection (the in-memory sample's on the window's). A committed
    // import is never applied twice: the state is emptied before the lists
    // are read again.
    Q_INVOKABLE virtual void applyImport();
    Q_INVOKABLE virtual void saveCsvTemplate();

signals:
    void importDefaultEnvironmentChanged();
    void importDefaultIpAddressChanged();
    void importDefaultNameChanged();
    void importDefaultPortChanged();
    void importDefaultStatusChanged();
    void importDefaultTagsChanged();
    void importDialogOpenChanged();
    void importMessageChanged();
    void importTemplateMessageChanged();
    void importFilePathChanged();
    void importColumnChoicesChanged();
    void importFileLoadedChanged();
    void importRowCountChanged();
    void importSitesChanged();
    void importBusyChanged();
    void importProgressTextChanged();

private:
    enum class Phase { Idle, Reading, Applying };
    // What a read hands back: the table and what the dialog shows of it.
    struct LoadedTable {
        ImportTable table;
        std::vector<unsigned> mapping;
        std::vector<ImportMappingRow> rows;
    };

    // Starts `body` on a new worker as the newest request, in `phase`.
    // False, with the dialog's error line said, when no worker could start.
    bool startJob(Phase phase, std::function<void(const std::shared_ptr<ImportProgress>&, std::uint64_t)> body);
    // Stops the running work and forgets it; its late result is dropped.
    void dropWork();
    void finishLoad(std::uint64_t generation, bool sites, ImportCustomColumns columns,
                    TableResult<LoadedTable> loaded);
    void finishApply(std::uint64_t generation, bool sites, std::shared_ptr<ImportTable> table,
                     Result<std::int64_t> imported);
    void showProgress();
    void setPhase(Phase phase);
    void setImportProgressText(const QString& value) { assign_property(this, m_importProgressText, value, &TableImportController::importProgressTextChanged); }
    void setImportTemplateMessage(const QString& value) { assign_property(this, m_importTemplateMessage, value, &TableImportController::importTemplateMessageChanged); }
    void applyServerImport();
    void applySiteImport();
    // The import's rows with its choices, into a workspace connection.
    using ApplyBody = std::function<Result<std::int64_t>(sqlite3*, const ImportTable&, ImportProgress*)>;
    // Both imports' end: applied here for the in-memory sample, else on a
    // worker that holds `slot`'s table until it answers.
    void runApply(bool sites, std::optional<ImportTable>& slot, ApplyBody apply);
    // The applied import's outcome: the dialog closes and the list shows it.
    void confirmImport(bool sites, std::int64_t imported, bool current);
    // Drops the current target's table after a failed load or a new path.
    void unload();
    void showMapping(const std::vector<unsigned>& mapping, const ImportTable& table);

    AppWindowInterface& m_app;
    WorkspaceDb m_db;
    platform::FileChooser* m_files = nullptr;
    // Empty states until attached, so every handler has one to read.
    std::shared_ptr<ServerImportState> m_server = std::make_shared<ServerImportState>();
    std::shared_ptr<SiteImportState> m_site = std::make_shared<SiteImportState>();
    RowListModel<ImportColumnRow> m_importMappingRows{this};
    QString m_importDefaultEnvironment{QStringLiteral("Production")};
    QString m_importDefaultIpAddress;
    QString m_importDefaultName;
    QString m_importDefaultPort{QStringLiteral("443")};
    QString m_importDefaultStatus{QStringLiteral("Active")};
    QString m_importDefaultTags{QStringLiteral("imported")};
    bool m_importDialogOpen{false};
    QString m_importMessage;
    QString m_importTemplateMessage;
    QString m_importFilePath;
    QStringList m_importColumnChoices;
    bool m_importFileLoaded{false};
    int m_importRowCount{0};
    bool m_importSites{false};

    TableImportWork m_work;
    Phase m_phase = Phase::Idle;
    QString m_importProgressText;
    // Counts the requests: a worker's result counts only while it is the newest.
    std::uint64_t m_generation = 0;
    std::shared_ptr<ImportProgress> m_progress;  // the newest request's
    JoinedWorkers m_workers;
    QTimer m_progressTimer;
};

}  // namespace pelvo
