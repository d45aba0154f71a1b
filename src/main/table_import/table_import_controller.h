#pragma once

#include <QObject>

#include "main/window/property.h"
#include <QtQml/qqmlregistration.h>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include "main/window/row_list_model.h"
#include "main/window/rows.h"
#include "main/window/app_cells.h"

namespace pelvo {

class AppWindowInterface;
namespace platform {
class FileChooser;
}

// The table import dialog for servers and bookmarks.
class TableImportController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the window")
    Q_PROPERTY(pelvo::RowListModelBase* importMappingRows READ importMappingRowsModel CONSTANT)
    Q_PROPERTY(QString importDefaultEnvironment READ importDefaultEnvironment WRITE setImportDefaultEnvironment NOTIFY importDefaultEnvironmentChanged)
    Q_PROPERTY(QString importDefaultIpAddress READ importDefaultIpAddress WRITE setImportDefaultIpAddress NOTIFY importDefaultIpAddressChanged)
    Q_PROPERTY(QString importDefaultName READ importDefaultName WRITE setImportDefaultName NOTIFY importDefaultNameChanged)
    Q_PROPERTY(QString importDefaultPort READ importDefaultPort WRITE setImportDefaultPort NOTIFY importDefaultPortChanged)
    Q_PROPERTY(QString importDefaultPurpose READ importDefaultPurpose WRITE setImportDefaultPurpose NOTIFY importDefaultPurposeChanged)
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

public:
    explicit TableImportController(AppWindowInterface& app);
    Q_DISABLE_COPY_MOVE(TableImportController)

    void attach(WorkspaceDb db, platform::FileChooser* files, std::shared_ptr<ServerImportState> server,
                std::shared_ptr<SiteImportState> site);

    [[nodiscard]] RowListModel<ImportColumnRow>& importMappingRows() { return m_importMappingRows; }
    [[nodiscard]] RowListModelBase* importMappingRowsModel() { return &m_importMappingRows; }
    [[nodiscard]] const ServerImportState& serverImportState() const { return *m_server; }
    [[nodiscard]] const SiteImportState& siteImportState() const { return *m_site; }
    [[nodiscard]] const QString& importDefaultEnvironment() const { return m_importDefaultEnvironment; }
    void setImportDefaultEnvironment(const QString& value) { assign_property(this, m_importDefaultEnvironment, value, &TableImportController::importDefaultEnvironmentChanged); }
    [[nodiscard]] const QString& importDefaultIpAddress() const { return m_importDefaultIpAddress; }
    void setImportDefaultIpAddress(const QString& value) { assign_property(this, m_importDefaultIpAddress, value, &TableImportController::importDefaultIpAddressChanged); }
    [[nodiscard]] const QString& importDefaultName() const { return m_importDefaultName; }
    void setImportDefaultName(const QString& value) { assign_property(this, m_importDefaultName, value, &TableImportController::importDefaultNameChanged); }
    [[nodiscard]] const QString& importDefaultPort() const { return m_importDefaultPort; }
    void setImportDefaultPort(const QString& value) { assign_property(this, m_importDefaultPort, value, &TableImportController::importDefaultPortChanged); }
    [[nodiscard]] const QString& importDefaultPurpose() const { return m_importDefaultPurpose; }
    void setImportDefaultPurpose(const QString& value) { assign_property(this, m_importDefaultPurpose, value, &TableImportController::importDefaultPurposeChanged); }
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
    // "Import" on the server and bookmark pages: the dialog opens reset.
    Q_INVOKABLE virtual void openServerImport();
    Q_INVOKABLE virtual void openSiteImport();
    void openImport(bool sites);
    // "Browse": the chosen path goes into the path field.
    Q_INVOKABLE virtual void chooseImportFile();
    // "Load file": reads the table and suggests a field for every column. A
    // failed load leaves nothing loaded, so "Import" never applies an
    // earlier file than the one named.
    Q_INVOKABLE virtual void loadImportFile(const QString& path);
    // "Auto match": the suggestion again, from the stored table.
    Q_INVOKABLE virtual void suggestImportMapping();
    // One row's choice; the row shows what will be applied.
    Q_INVOKABLE virtual void setImportMapping(int sourceColumn, int field);
    // "Import": every row or none. A committed import is never applied
    // twice: the state is emptied before the lists are read again.
    Q_INVOKABLE virtual void applyImport();
    Q_INVOKABLE virtual void saveCsvTemplate();

signals:
    void importDefaultEnvironmentChanged();
    void importDefaultIpAddressChanged();
    void importDefaultNameChanged();
    void importDefaultPortChanged();
    void importDefaultPurposeChanged();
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

private:
    void setImportTemplateMessage(const QString& value) { assign_property(this, m_importTemplateMessage, value, &TableImportController::importTemplateMessageChanged); }
    void applyServerImport();
    void applySiteImport();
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
    QString m_importDefaultPurpose;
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
};

}  // namespace pelvo
