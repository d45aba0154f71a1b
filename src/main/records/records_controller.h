#pragma once

// The services and domains page and the record editor: the records table and
// its filters, the record in the form with its responsibility section, host
// choices, service relations and saved access account, the hosting-server
// details popup, the service connection and the CSV export. QML calls the
// invokable methods (`app.records.saveRecord()`); each is the whole handler.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "main/platform/platform_services.h"
#include "main/records/record_form.h"
#include "main/records/record_rows.h"
#include "main/responsibility/responsibility_form.h"
#include "main/tables/grid_rows.h"
#include "main/window/property.h"
#include "main/window/view_wait.h"
#include "main/window/read_failure.h"
#include "main/window/row_list_model.h"
#include "main/window/workspace_cells.h"
#include "operational/inventory_cache.h"
#include "operational/record_handlers.h"
#include "operational/inventory_view.h"
#include "operational/saved_account.h"
#include "workspace/change_polling.h"

struct sqlite3;

namespace pelvo {

class AppWindowInterface;

class RecordsController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the window")
    // The table: rows of the shown kind, their widths in characters, and the
    // filters that pick them.
    Q_PROPERTY(pelvo::RowListModelBase* recordGridRows READ recordGridRowsModel CONSTANT)
    Q_PROPERTY(QString recordSearchText MEMBER m_recordSearchText NOTIFY recordSearchTextChanged)
    Q_PROPERTY(int recordServerFilter MEMBER m_recordServerFilter NOTIFY recordServerFilterChanged)
    Q_PROPERTY(QString recordServerFilterLabel MEMBER m_recordServerFilterLabel NOTIFY recordServerFilterLabelChanged)
    Q_PROPERTY(bool showHiddenRecords MEMBER m_showHiddenRecords NOTIFY showHiddenRecordsChanged)
    // The sort key of each grid: its column (-1: unsorted) and direction.
    Q_PROPERTY(int serviceGridSortColumn READ serviceGridSortColumn NOTIFY serviceGridSortChanged)
    Q_PROPERTY(bool serviceGridSortDescending READ serviceGridSortDescending NOTIFY serviceGridSortChanged)
    Q_PROPERTY(int domainGridSortColumn READ domainGridSortColumn NOTIFY domainGridSortChanged)
    Q_PROPERTY(bool domainGridSortDescending READ domainGridSortDescending NOTIFY domainGridSortChanged)
    // The editor frame and the record in it. The editor shows the record's
    // details, or its form while `recordEditing`; a closed editor opens
    // again on the details.
    Q_PROPERTY(bool recordEditorOpen READ recordEditorOpen WRITE setRecordEditorOpen NOTIFY recordEditorOpenChanged)
    Q_PROPERTY(bool recordEditing MEMBER m_recordEditing NOTIFY recordEditingChanged)
    Q_PROPERTY(pelvo::RecordForm* recordForm READ recordForm CONSTANT)
    Q_PROPERTY(pelvo::ResponsibilityForm* recordContext READ recordContext CONSTANT)
    Q_PROPERTY(pelvo::RowListModelBase* recordHostChoices READ recordHostChoicesModel CONSTANT)
    // The record in the form is hidden: its view says so.
    Q_PROPERTY(bool recordHidden READ recordHidden NOTIFY recordHiddenChanged)
    // The caption of the connection action, from the same reading of the
    // protocol as the action itself.
    Q_PROPERTY(QString connectionActionCaption READ connectionActionCaption NOTIFY connectionActionCaptionChanged)
    // Service relations of the record in the form.
    Q_PROPERTY(pelvo::RowListModelBase* serviceRelationRows READ serviceRelationRowsModel CONSTANT)
    Q_PROPERTY(pelvo::RowListModelBase* relationTargetChoices READ relationTargetChoicesModel CONSTANT)
    Q_PROPERTY(QStringList relationTargetLabels READ relationTargetLabels NOTIFY relationTargetLabelsChanged)
    Q_PROPERTY(int relationTargetIndex MEMBER m_relationTargetIndex NOTIFY relationTargetIndexChanged)
    Q_PROPERTY(int relationKindIndex MEMBER m_relationKindIndex NOTIFY relationKindIndexChanged)
    Q_PROPERTY(QString relationNotes MEMBER m_relationNotes NOTIFY relationNotesChanged)
    // The saved access account section.
    Q_PROPERTY(QString accountUsername MEMBER m_accountUsername NOTIFY accountUsernameChanged)
    Q_PROPERTY(QString accountPassword MEMBER m_accountPassword NOTIFY accountPasswordChanged)
    // "Show account fields": both account fields in clear text.
    Q_PROPERTY(bool showAccountFields MEMBER m_showAccountFields NOTIFY showAccountFieldsChanged)
    // "Edit access account (optional)": the form's account section is open.
    // It stays open while the user stays on the services and domains pages.
    Q_PROPERTY(bool editAccessAccount READ editAccessAccount WRITE setEditAccessAccount NOTIFY editAccessAccountChanged)
    Q_PROPERTY(bool removeSavedAccount MEMBER m_removeSavedAccount NOTIFY removeSavedAccountChanged)
    Q_PROPERTY(bool credentialStorageAvailable READ credentialStorageAvailable CONSTANT)
    // The hosting-server details popup.
    Q_PROPERTY(bool hostingServerDialogOpen MEMBER m_hostingServerDialogOpen NOTIFY hostingServerDialogOpenChanged)
    Q_PROPERTY(QString hostingServerDetails MEMBER m_hostingServerDetails NOTIFY hostingServerDetailsChanged)

public:
    explicit RecordsController(AppWindowInterface& app);
    Q_DISABLE_COPY_MOVE(RecordsController)

    // What the page of one kind (0 services, 1 domains) reads of the
    // window's shared inventory: the servers' names and addresses, and only
    // that kind (the other is read and made when its page shows).
    static InventoryNeeds inventoryNeeds(int kind)
    {
        return {.servers = ServerDetail::Names, .record_kind = kind == kServiceKind ? kServiceKind : kDomainKind};
    }

    void attach(WorkspaceDb db, PlatformServices services);

    // Rebuilds the page from the database and the filters. Rows that stay
    // keep their place unless the view itself changed.
    enum class ListChange {
        SameView,  // a record saved, hidden, restored or checked, a search or sort: matched by id
        NewView,   // a new server filter, kind or hidden/visible switch: reset
    };
    // The records of the window's shared read are made ready once and kept
    // until that read moves (see InventoryCache); a search, sort or filter
    // only picks from them.
    Status refresh(ListChange change = ListChange::SameView);
    // The view a lock refused, read when it can be; silent while the lock
    // stays. For the change check's tick.
    void refreshWaitingView();

    // The form handlers. A form opened afresh starts without the message of
    // an earlier action; only what opening it meets is said.
    Q_INVOKABLE virtual void newRecord(int kind);
    Q_INVOKABLE virtual void openRecord(qint64 recordId);
    // An empty form of the kind, the status line left as it is: the page
    // that opens or a workspace read again says its own.
    void resetRecordForm(int kind);
    Q_INVOKABLE virtual void viewRecord(qint64 recordId);
    Q_INVOKABLE virtual void saveRecord();
    Q_INVOKABLE virtual void setRecordHidden(qint64 recordId, bool hidden);
    Q_INVOKABLE virtual void markRecordChecked();
    Q_INVOKABLE virtual void refreshRecords();
    // The table's filters: each is a new view.
    Q_INVOKABLE virtual void searchRecords(const QString& text);
    Q_INVOKABLE virtual void filterRecordsByServer(int serverId);
    Q_INVOKABLE virtual void setShowHiddenRecords(bool show);
    // Table 1 is the services grid, 2 the domains grid; a column outside the
    // grid is ignored.
    Q_INVOKABLE virtual void sortRecords(int table, int column, bool descending);
    // Lists one server's records (0: all) on the services page with an empty
    // service form.
    Q_INVOKABLE virtual void showRecords(int serverId);
    // Relations of the service in the form.
    Q_INVOKABLE virtual void addServiceRelation();
    Q_INVOKABLE virtual void deleteServiceRelation(qint64 relationId);
    // The saved access account.
    Q_INVOKABLE virtual void unlockCredentials();
    Q_INVOKABLE virtual void copyCredential(bool password);
    // The service in the form: browser, ssh command or host-port text.
    Q_INVOKABLE virtual void openServiceConnection();
    Q_INVOKABLE virtual void exportInventoryCsv();

    // Empties the account fields and masks them again (a page change, the
    // demo switch).
    void clearAccountFields();

    [[nodiscard]] RowListModel<RecordTableRow>& recordGridRows() { return m_recordGridRows; }
    [[nodiscard]] RowListModelBase* recordGridRowsModel() { return &m_recordGridRows; }
    // The form's choices are made the first time anything asks for them.
    [[nodiscard]] RowListModel<RecordChoiceRow>& recordHostChoices()
    {
        wantChoices();
        return m_recordHostChoices;
    }
    [[nodiscard]] RowListModelBase* recordHostChoicesModel() { return &recordHostChoices(); }
    [[nodiscard]] RowListModel<InventoryCardRow>& serviceRelationRows() { return m_serviceRelationRows; }
    [[nodiscard]] RowListModelBase* serviceRelationRowsModel() { return &m_serviceRelationRows; }
    [[nodiscard]] RowListModel<RecordChoiceRow>& relationTargetChoices()
    {
        wantChoices();
        return m_relationTargetChoices;
    }
    [[nodiscard]] RowListModelBase* relationTargetChoicesModel() { return &relationTargetChoices(); }
    [[nodiscard]] RecordForm* recordForm() { return &m_recordForm; }
    [[nodiscard]] ResponsibilityForm* recordContext() { return &m_recordContext; }

    [[nodiscard]] const QString& recordSearchText() const { return m_recordSearchText; }
    [[nodiscard]] int recordServerFilter() const { return m_recordServerFilter; }
    [[nodiscard]] const QString& recordServerFilterLabel() const { return m_recordServerFilterLabel; }
    [[nodiscard]] bool showHiddenRecords() const { return m_showHiddenRecords; }
    [[nodiscard]] int serviceGridSortColumn() const { return m_serviceGridSort ? m_serviceGridSort->column : -1; }
    [[nodiscard]] bool serviceGridSortDescending() const { return m_serviceGridSort && m_serviceGridSort->descending; }
    [[nodiscard]] int domainGridSortColumn() const { return m_domainGridSort ? m_domainGridSort->column : -1; }
    [[nodiscard]] bool domainGridSortDescending() const { return m_domainGridSort && m_domainGridSort->descending; }
    [[nodiscard]] bool recordEditorOpen() const { return m_recordEditorOpen; }
    [[nodiscard]] bool recordEditing() const { return m_recordEditing; }
    [[nodiscard]] QString connectionActionCaption() const;
    [[nodiscard]] bool recordHidden() const { return m_recordHidden; }
    [[nodiscard]] const QStringList& relationTargetLabels()
    {
        wantChoices();
        return m_relationTargetLabels;
    }
    [[nodiscard]] int relationTargetIndex() const { return m_relationTargetIndex; }
    [[nodiscard]] const QString& relationNotes() const { return m_relationNotes; }
    [[nodiscard]] const QString& accountUsername() const { return m_accountUsername; }
    [[nodiscard]] const QString& accountPassword() const { return m_accountPassword; }
    [[nodiscard]] bool showAccountFields() const { return m_showAccountFields; }
    [[nodiscard]] bool removeSavedAccount() const { return m_removeSavedAccount; }
    [[nodiscard]] bool editAccessAccount() const { return m_editAccessAccount; }
    // No protected store for account secrets on this platform.
    [[nodiscard]] static bool credentialStorageAvailable() { return false; }
    [[nodiscard]] bool hostingServerDialogOpen() const { return m_hostingServerDialogOpen; }
    [[nodiscard]] const QString& hostingServerDetails() const { return m_hostingServerDetails; }

    void setRecordSearchText(const QString& v) { assign_property(this, m_recordSearchText, v, &RecordsController::recordSearchTextChanged); }
    void setRecordServerFilter(int v) { assign_property(this, m_recordServerFilter, v, &RecordsController::recordServerFilterChanged); }
    void setRecordEditorOpen(bool v)
    {
        if (!v)
            setRecordEditing(false);
        assign_property(this, m_recordEditorOpen, v, &RecordsController::recordEditorOpenChanged);
    }
    void setRecordEditing(bool v) { assign_property(this, m_recordEditing, v, &RecordsController::recordEditingChanged); }
    void setRelationTargetIndex(int v) { assign_property(this, m_relationTargetIndex, v, &RecordsController::relationTargetIndexChanged); }
    void setRelationNotes(const QString& v) { assign_property(this, m_relationNotes, v, &RecordsController::relationNotesChanged); }
    void setAccountUsername(const QString& v) { assign_property(this, m_accountUsername, v, &RecordsController::accountUsernameChanged); }
    void setAccountPassword(const QString& v) { assign_property(this, m_accountPassword, v, &RecordsController::accountPasswordChanged); }
    void setShowAccountFields(bool v) { assign_property(this, m_showAccountFields, v, &RecordsController::showAccountFieldsChanged); }
    void setRemoveSavedAccount(bool v) { assign_property(this, m_removeSavedAccount, v, &RecordsController::removeSavedAccountChanged); }
    // Closing the section also drops the removal mark it showed: no save
    // removes an account whose mark the user can no longer see.
    void setEditAccessAccount(bool v);
    void setHostingServerDialogOpen(bool v) { assign_property(this, m_hostingServerDialogOpen, v, &RecordsController::hostingServerDialogOpenChanged); }
    void setHostingServerDetails(const QString& v) { assign_property(this, m_hostingServerDetails, v, &RecordsController::hostingServerDetailsChanged); }

signals:
    void recordSearchTextChanged();
    void recordServerFilterChanged();
    void recordServerFilterLabelChanged();
    void showHiddenRecordsChanged();
    void serviceGridSortChanged();
    void domainGridSortChanged();
    void recordEditorOpenChanged();
    void recordEditingChanged();
    void connectionActionCaptionChanged();
    void recordHiddenChanged();
    void relationTargetLabelsChanged();
    void relationTargetIndexChanged();
    void relationKindIndexChanged();
    void relationNotesChanged();
    void accountUsernameChanged();
    void accountPasswordChanged();
    void showAccountFieldsChanged();
    void removeSavedAccountChanged();
    void editAccessAccountChanged();
    void hostingServerDialogOpenChanged();
    void hostingServerDetailsChanged();

private:
    [[nodiscard]] sqlite3* db() const;
    bool refreshOrReport(ListChange change);
    // A search or filter another program's lock refused: the list keeps
    // what it shows and says why, and the change check's tick reads it
    // (refreshWaitingView). True when the list is current.
    bool refreshOrWait(ListChange change);
    // The list read again after a stored change; one the lock refused comes
    // on the change check's tick (refreshWaitingView).
    Status rereadStored(ListChange change);
    // The kept records, read again when they may be out of date.
    Status ensureSource();
    // Copies a handler's result into the form and the status line, then
    // refreshes when it asks to; gives that refresh's outcome.
    Status apply(const RecordActionResult& result, ListChange change = ListChange::SameView);
    // `done`: what a stored relation change says when the page cannot be
    // read again after it.
    void apply(const RelationActionResult& result, std::string_view done);
    void resetFormInputs();
    // True, and says why, while the form holds a record it could not read.
    bool refusedUnread();
    [[nodiscard]] AccountFields accountFields() const;
    void setAccountFields(const AccountFields& fields);
    // Hides the unlocked account again, unless a later unlock restarted the wait.
    void relock(std::uint64_t unlock);

    AppWindowInterface& m_app;
    WorkspaceDb m_db;

    // The records of the last read, made ready for the page in one block
    // that the models' rows share (their texts become Qt strings only when
    // a view asks), and each grid column's sort keys once asked for.
    struct Source {
        sqlite3* db = nullptr;
        // The shared read these rows were made from (the window keeps it).
        std::uint64_t readGeneration = 0;
        int kind = 0;  // the records these rows hold
        const InventoryData* data = nullptr;
        std::shared_ptr<const InventoryRows> prepared;
        std::vector<std::optional<std::vector<sorting::GridCellKey>>> sortKeys;
        std::uint64_t generation = 0;
    };
    std::optional<Source> m_source;
    // The view a lock refused, until it is read.
    ViewWait<ListChange> m_viewWait;
    std::uint64_t m_generation = 0;
    // Something asked for the form's choices: from then on they are made
    // with every view. Until then (the editor never opened) they are not:
    // at the limits they hold every server's and service's name.
    bool m_choicesWanted = false;
    void wantChoices();
    // The read and form the relation targets were last listed for.
    std::optional<std::pair<std::uint64_t, std::int64_t>> m_targetsFrom;
    PlatformServices m_services;

    RowListModel<RecordTableRow> m_recordGridRows{this};
    RowListModel<RecordChoiceRow> m_recordHostChoices{this};
    RowListModel<InventoryCardRow> m_serviceRelationRows{this};
    RowListModel<RecordChoiceRow> m_relationTargetChoices{this};
    RecordForm m_recordForm{this};
    ResponsibilityForm m_recordContext{this};
    // The record last opened could not be read: the form is empty, saves are refused.
    ReadFailure m_recordRead;

    QString m_recordSearchText;
    int m_recordServerFilter = 0;
    QString m_recordServerFilterLabel{QStringLiteral("All servers")};
    bool m_showHiddenRecords = false;
    std::optional<GridSortKey> m_serviceGridSort;
    std::optional<GridSortKey> m_domainGridSort;
    bool m_recordEditorOpen = false;
    bool m_recordEditing = false;
    bool m_recordHidden = false;
    QStringList m_relationTargetLabels;
    int m_relationTargetIndex = 0;
    int m_relationKindIndex = 0;
    QString m_relationNotes;
    QString m_accountUsername;
    QString m_accountPassword;
    bool m_showAccountFields = false;
    bool m_removeSavedAccount = false;
    bool m_editAccessAccount = false;
    bool m_hostingServerDialogOpen = false;
    QString m_hostingServerDetails;

    // What the latest unlock put into the account fields, and its number:
    // only the latest unlock's relock acts.
    RevealedAccount m_revealed;
    std::uint64_t m_unlocks = 0;
};

}  // namespace pelvo
