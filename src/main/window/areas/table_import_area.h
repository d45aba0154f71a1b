/*
 * Keeps the state of an import dialog for QML and forwards the user's actions to handlers
 * installed from C++. State passes through setters that store a changed value and then notify. The
 * invokable methods change no property themselves; each hands its arguments to a Callback member,
 * so a visible result has to come from a handler that calls the setters or fills the preview rows.
 * Handlers go in through the on... methods before the action is of use, and collectCallbacks lists
 * the slots with their names for code that walks them.
 */
#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>
#include <QString>
#include <QStringList>

#include "main/window/callback.h"
#include "main/window/row_list_model.h"
#include "main/window/rows.h"
#include "main/window/areas/forms.h"

namespace pelvo {

class TableImportArea final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the window")
    Q_PROPERTY(pelvo::RowListModelBase* importPreviewRows READ importPreviewRowsModel CONSTANT)
    Q_PROPERTY(QString importDefaultEnvironment READ importDefaultEnvironment WRITE setImportDefaultEnvironment NOTIFY importDefaultEnvironmentChanged)
    Q_PROPERTY(QString importDefaultIpAddress READ importDefaultIpAddress WRITE setImportDefaultIpAddress NOTIFY importDefaultIpAddressChanged)
    Q_PROPERTY(QString importDefaultName READ importDefaultName WRITE setImportDefaultName NOTIFY importDefaultNameChanged)
    Q_PROPERTY(QString importDefaultPort READ importDefaultPort WRITE setImportDefaultPort NOTIFY importDefaultPortChanged)
    Q_PROPERTY(QString importDefaultPurpose READ importDefaultPurpose WRITE setImportDefaultPurpose NOTIFY importDefaultPurposeChanged)
    Q_PROPERTY(QString importDefaultStatus READ importDefaultStatus WRITE setImportDefaultStatus NOTIFY importDefaultStatusChanged)
    Q_PROPERTY(QString importDefaultTags READ importDefaultTags WRITE setImportDefaultTags NOTIFY importDefaultTagsChanged)
    Q_PROPERTY(bool importDialogOpen READ importDialogOpen WRITE setImportDialogOpen NOTIFY importDialogOpenChanged)
    Q_PROPERTY(QString importMessage READ importMessage WRITE setImportMessage NOTIFY importMessageChanged)
    Q_PROPERTY(QString importFilePath READ importFilePath WRITE setImportFilePath NOTIFY importFilePathChanged)
    Q_PROPERTY(QStringList importColumnChoices READ importColumnChoices WRITE setImportColumnChoices NOTIFY importColumnChoicesChanged)
    Q_PROPERTY(bool importFileLoaded READ importFileLoaded WRITE setImportFileLoaded NOTIFY importFileLoadedChanged)
    Q_PROPERTY(int importRowCount READ importRowCount WRITE setImportRowCount NOTIFY importRowCountChanged)
    Q_PROPERTY(bool importSites READ importSites WRITE setImportSites NOTIFY importSitesChanged)

public:
    // The parent has no default argument, so each creator has to decide on ownership. With a
    // non-null parent, Qt deletes this object along with it.
    explicit TableImportArea(QObject* parent) : QObject(parent) {}
    // The model and the callbacks are built with this object's address, and collectCallbacks hands
    // out pointers to the callbacks, so an instance has to stay where it was created.
    Q_DISABLE_COPY_MOVE(TableImportArea)

    [[nodiscard]] RowListModel<ImportPreviewRow>& importPreviewRows() { return m_importPreviewRows; }
    // Returns the same model as importPreviewRows(), but as the base pointer that the QML property
    // declares. C++ uses the typed accessor to work with rows. The address stays the same for the
    // life of the area, which is what CONSTANT promises, so row changes have to be announced by
    // the model and not by this property.
    [[nodiscard]] RowListModelBase* importPreviewRowsModel() { return &m_importPreviewRows; }
    [[nodiscard]] const QString& importDefaultEnvironment() const { return m_importDefaultEnvironment; }
    void setImportDefaultEnvironment(const QString& value)
    {
        if (m_importDefaultEnvironment == value)
            return;
        // The store has to come before the signal: a directly connected slot runs inside the emit
        // and would otherwise read the old value through the getter.
        m_importDefaultEnvironment = value;
        emit importDefaultEnvironmentChanged();
    }
    [[nodiscard]] const QString& importDefaultIpAddress() const { return m_importDefaultIpAddress; }
    void setImportDefaultIpAddress(const QString& value)
    {
        if (m_importDefaultIpAddress == value)
            return;
        m_importDefaultIpAddress = value;
        emit importDefaultIpAddressChanged();
    }
    [[nodiscard]] const QString& importDefaultName() const { return m_importDefaultName; }
    void setImportDefaultName(const QString& value)
    {
        if (m_importDefaultName == value)
            return;
        m_importDefaultName = value;
        emit importDefaultNameChanged();
    }
    [[nodiscard]] const QString& importDefaultPort() const { return m_importDefaultPort; }
    void setImportDefaultPort(const QString& value)
    {
        // The port is compared and kept as plain text, with no parsing or range check. "443" and
        // "0443" therefore count as different values, and "abc" is stored as well; whoever uses
        // the default has to convert it.
        if (m_importDefaultPort == value)
            return;
        m_importDefaultPort = value;
        emit importDefaultPortChanged();
    }
    [[nodiscard]] const QString& importDefaultPurpose() const { return m_importDefaultPurpose; }
    void setImportDefaultPurpose(const QString& value)
    {
        if (m_importDefaultPurpose == value)
            return;
        m_importDefaultPurpose = value;
        emit importDefaultPurposeChanged();
    }
    [[nodiscard]] const QString& importDefaultStatus() const { return m_importDefaultStatus; }
    void setImportDefaultStatus(const QString& value)
    {
        if (m_importDefaultStatus == value)
            return;
        m_importDefaultStatus = value;
        emit importDefaultStatusChanged();
    }
    [[nodiscard]] const QString& importDefaultTags() const { return m_importDefaultTags; }
    void setImportDefaultTags(const QString& value)
    {
        if (m_importDefaultTags == value)
            return;
        m_importDefaultTags = value;
        emit importDefaultTagsChanged();
    }
    [[nodiscard]] bool importDialogOpen() const { return m_importDialogOpen; }
    void setImportDialogOpen(bool value)
    {
        // Only the flag changes here. Closing the dialog leaves the file path, message, column
        // choices and preview rows as they were, so a fresh start needs those to be reset
        // separately.
        if (m_importDialogOpen == value)
            return;
        m_importDialogOpen = value;
        emit importDialogOpenChanged();
    }
    [[nodiscard]] const QString& importMessage() const { return m_importMessage; }
    void setImportMessage(const QString& value)
    {
        if (m_importMessage == value)
            return;
        m_importMessage = value;
        emit importMessageChanged();
    }
    [[nodiscard]] const QString& importFilePath() const { return m_importFilePath; }
    void setImportFilePath(const QString& value)
    {
        // Storing a path does not load the file. Loading is requested through loadImportFile(),
        // which in turn passes its path to the handler without writing this property.
        if (m_importFilePath == value)
            return;
        m_importFilePath = value;
        emit importFilePathChanged();
    }
    [[nodiscard]] const QStringList& importColumnChoices() const { return m_importColumnChoices; }
    void setImportColumnChoices(const QStringList& value)
    {
        // Lists are equal only with the same entries in the same order. Going from {"Name",
        // "Port"} to {"Port", "Name"} is a change and emits the signal.
        if (m_importColumnChoices == value)
            return;
        m_importColumnChoices = value;
        emit importColumnChoicesChanged();
    }
    [[nodiscard]] bool importFileLoaded() const { return m_importFileLoaded; }
    void setImportFileLoaded(bool value)
    {
        if (m_importFileLoaded == value)
            return;
        m_importFileLoaded = value;
        emit importFileLoadedChanged();
    }
    [[nodiscard]] int importRowCount() const { return m_importRowCount; }
    void setImportRowCount(int value)
    {
        // The count is not derived from the preview model. Code that fills or clears the rows has
        // to set it too, or QML shows a number that does not match.
        if (m_importRowCount == value)
            return;
        m_importRowCount = value;
        emit importRowCountChanged();
    }
    [[nodiscard]] bool importSites() const { return m_importSites; }
    void setImportSites(bool value)
    {
        // Neither openServerImport() nor openSiteImport() writes this flag; it changes only when
        // something calls this setter.
        if (m_importSites == value)
            return;
        m_importSites = value;
        emit importSitesChanged();
    }
    // suggest-import-mapping; installed by on_suggest_import_mapping
    Q_INVOKABLE void suggestImportMapping() { m_suggestImportMapping.invoke(); }
    // The handler is taken by value and moved into the slot, so a caller can pass a temporary
    // lambda without an extra copy here. The same pattern holds for the other on... methods.
    void onSuggestImportMapping(Callback<>::Handler handler) { m_suggestImportMapping.install(std::move(handler)); }
    // choose-import-file; installed by on_choose_import_file
    Q_INVOKABLE void chooseImportFile() { m_chooseImportFile.invoke(); }
    void onChooseImportFile(Callback<>::Handler handler) { m_chooseImportFile.install(std::move(handler)); }
    // apply-import; installed by on_apply_import
    Q_INVOKABLE void applyImport() { m_applyImport.invoke(); }
    void onApplyImport(Callback<>::Handler handler) { m_applyImport.install(std::move(handler)); }
    // set-import-mapping; installed by on_set_import_mapping
    Q_INVOKABLE void setImportMapping(int sourceColumn, int field) { m_setImportMapping.invoke(sourceColumn, field); }
    // Both arguments are plain ints, so swapping them compiles without complaint. The source
    // column comes first and the field second: setImportMapping(2, 0) reaches the slot as column
    // 2, field 0. Neither value is range checked on the way.
    void onSetImportMapping(Callback<int, int>::Handler handler) { m_setImportMapping.install(std::move(handler)); }
    // load-import-file; installed by on_load_import_file
    Q_INVOKABLE void loadImportFile(const QString& path) { m_loadImportFile.invoke(path); }
    void onLoadImportFile(Callback<QString>::Handler handler) { m_loadImportFile.install(std::move(handler)); }
    // open-server-import; installed by window
    Q_INVOKABLE void openServerImport() { m_openServerImport.invoke(); }
    // Opening does not set importDialogOpen here. The handler has to do so if the dialog is to
    // appear through that property.
    void onOpenServerImport(Callback<>::Handler handler) { m_openServerImport.install(std::move(handler)); }
    // open-site-import; installed by window
    Q_INVOKABLE void openSiteImport() { m_openSiteImport.invoke(); }
    void onOpenSiteImport(Callback<>::Handler handler) { m_openSiteImport.install(std::move(handler)); }
    // save-csv-template; installed by on_save_csv_template
    Q_INVOKABLE void saveCsvTemplate() { m_saveCsvTemplate.invoke(); }
    void onSaveCsvTemplate(Callback<>::Handler handler) { m_saveCsvTemplate.install(std::move(handler)); }

    // Every callback slot of this object, in table order.
    void collectCallbacks(std::vector<CallbackEntry>& out)
    {
        // Entries are appended and the vector is not cleared, so several areas can add to one
        // list, but a second call on the same area would list its slots twice. The pointers lead
        // to members of this object and become invalid when it is destroyed.
        out.push_back({"suggest-import-mapping", "on_suggest_import_mapping", &m_suggestImportMapping});
        out.push_back({"choose-import-file", "on_choose_import_file", &m_chooseImportFile});
        out.push_back({"apply-import", "on_apply_import", &m_applyImport});
        out.push_back({"set-import-mapping", "on_set_import_mapping", &m_setImportMapping});
        out.push_back({"load-import-file", "on_load_import_file", &m_loadImportFile});
        // This slot and the next carry "window" in the second field where the others have an
        // on_... name, matching the installer notes at their invokables.
        out.push_back({"open-server-import", "window", &m_openServerImport});
        out.push_back({"open-site-import", "window", &m_openSiteImport});
        out.push_back({"save-csv-template", "on_save_csv_template", &m_saveCsvTemplate});
    }

signals:
    // Each signal is the NOTIFY of one property and carries no value, so a listener calls the
    // getter to learn the new state.
    void importDefaultEnvironmentChanged();
    void importDefaultIpAddressChanged();
    void importDefaultNameChanged();
    void importDefaultPortChanged();
    void importDefaultPurposeChanged();
    void importDefaultStatusChanged();
    void importDefaultTagsChanged();
    void importDialogOpenChanged();
    void importMessageChanged();
    void importFilePathChanged();
    void importColumnChoicesChanged();
    void importFileLoadedChanged();
    void importRowCountChanged();
    void importSitesChanged();

private:
    RowListModel<ImportPreviewRow> m_importPreviewRows{this};
    // Initial texts set here emit nothing; QML gets them from the getter when a binding is first
    // evaluated. Writing "Production" to a new object is therefore silent, while writing ""
    // signals.
    QString m_importDefaultEnvironment{QStringLiteral("Production")};
    QString m_importDefaultIpAddress;
    QString m_importDefaultName;
    QString m_importDefaultPort{QStringLiteral("443")};
    QString m_importDefaultPurpose;
    QString m_importDefaultStatus{QStringLiteral("Active")};
    QString m_importDefaultTags{QStringLiteral("imported")};
    bool m_importDialogOpen{false};
    QString m_importMessage;
    QString m_importFilePath;
    QStringList m_importColumnChoices;
    bool m_importFileLoaded{false};
    int m_importRowCount{0};
    bool m_importSites{false};
    // The template arguments fix what a handler receives and have to agree in number and order
    // with what the invokable passes to invoke().
    Callback<> m_suggestImportMapping{this};
    Callback<> m_chooseImportFile{this};
    Callback<> m_applyImport{this};
    Callback<int, int> m_setImportMapping{this};
    Callback<QString> m_loadImportFile{this};
    Callback<> m_openServerImport{this};
    Callback<> m_openSiteImport{this};
    Callback<> m_saveCsvTemplate{this};
};

}  // namespace pelvo
