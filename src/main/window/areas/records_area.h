/*
 * Holds the state of the records screen in one QObject that QML binds to, and passes user actions
 * from QML on to C++ handlers. State travels through properties: a setter stores a changed value
 * and emits its notify signal, and bindings then read the getter again. Actions travel the other
 * way: QML calls an invokable, which forwards its arguments to the matching callback slot. The
 * invokables return nothing, so a handler makes its outcome visible by writing properties or
 * filling the row models. Handlers have to be installed through the "on" methods before an action
 * can reach them.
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

// The properties are independent cells. No setter here touches a second field or checks an id,
// index or text against another one, so code that changes related values has to write each of them
// itself. QML can name the type and read its properties, but cannot instantiate it.
class RecordsArea final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the window")
    Q_PROPERTY(int domainGridSortColumn READ domainGridSortColumn WRITE setDomainGridSortColumn NOTIFY domainGridSortColumnChanged)
    Q_PROPERTY(bool hostingServerDialogOpen READ hostingServerDialogOpen WRITE setHostingServerDialogOpen NOTIFY hostingServerDialogOpenChanged)
    Q_PROPERTY(QString hostingServerDetails READ hostingServerDetails WRITE setHostingServerDetails NOTIFY hostingServerDetailsChanged)
    Q_PROPERTY(bool removeSavedAccount READ removeSavedAccount WRITE setRemoveSavedAccount NOTIFY removeSavedAccountChanged)
    Q_PROPERTY(QList<qreal> recordColumnWeights READ recordColumnWeights WRITE setRecordColumnWeights NOTIFY recordColumnWeightsChanged)
    Q_PROPERTY(pelvo::ResponsibilityForm* recordContext READ recordContext CONSTANT)
    Q_PROPERTY(bool credentialStorageAvailable READ credentialStorageAvailable WRITE setCredentialStorageAvailable NOTIFY credentialStorageAvailableChanged)
    Q_PROPERTY(bool recordEditorOpen READ recordEditorOpen WRITE setRecordEditorOpen NOTIFY recordEditorOpenChanged)
    Q_PROPERTY(QString recordServerFilterLabel READ recordServerFilterLabel WRITE setRecordServerFilterLabel NOTIFY recordServerFilterLabelChanged)
    Q_PROPERTY(pelvo::RecordForm* recordForm READ recordForm CONSTANT)
    Q_PROPERTY(pelvo::RowListModelBase* recordGridRows READ recordGridRowsModel CONSTANT)
    Q_PROPERTY(pelvo::RowListModelBase* recordHostChoices READ recordHostChoicesModel CONSTANT)
    Q_PROPERTY(QString accountPassword READ accountPassword WRITE setAccountPassword NOTIFY accountPasswordChanged)
    Q_PROPERTY(QString recordSearchText READ recordSearchText WRITE setRecordSearchText NOTIFY recordSearchTextChanged)
    Q_PROPERTY(int relationKindIndex READ relationKindIndex WRITE setRelationKindIndex NOTIFY relationKindIndexChanged)
    Q_PROPERTY(QString relationNotes READ relationNotes WRITE setRelationNotes NOTIFY relationNotesChanged)
    Q_PROPERTY(pelvo::RowListModelBase* serviceRelationRows READ serviceRelationRowsModel CONSTANT)
    Q_PROPERTY(bool showAccountFields READ showAccountFields WRITE setShowAccountFields NOTIFY showAccountFieldsChanged)
    Q_PROPERTY(pelvo::RowListModelBase* incomingRelationRows READ incomingRelationRowsModel CONSTANT)
    Q_PROPERTY(int recordServerFilter READ recordServerFilter WRITE setRecordServerFilter NOTIFY recordServerFilterChanged)
    Q_PROPERTY(bool showHiddenRecords READ showHiddenRecords WRITE setShowHiddenRecords NOTIFY showHiddenRecordsChanged)
    Q_PROPERTY(int relationTargetIndex READ relationTargetIndex WRITE setRelationTargetIndex NOTIFY relationTargetIndexChanged)
    Q_PROPERTY(QStringList relationTargetLabels READ relationTargetLabels WRITE setRelationTargetLabels NOTIFY relationTargetLabelsChanged)
    Q_PROPERTY(pelvo::RowListModelBase* relationTargetChoices READ relationTargetChoicesModel CONSTANT)
    Q_PROPERTY(QString accountUsername READ accountUsername WRITE setAccountUsername NOTIFY accountUsernameChanged)
    Q_PROPERTY(int serviceGridSortColumn READ serviceGridSortColumn WRITE setServiceGridSortColumn NOTIFY serviceGridSortColumnChanged)

public:
    // A non-null parent deletes this object from its own destructor; with a null parent the
    // creator stays responsible for it. The starting values come from the member initialisers at
    // the end of the class, and none of the notify signals fire for them.
    explicit RecordsArea(QObject* parent) : QObject(parent) {}
    // Many members are built with a pointer to this object, and the getters and collectCallbacks
    // hand out pointers to members. A copied or moved area would leave those pointers aimed at the
    // old object.
    Q_DISABLE_COPY_MOVE(RecordsArea)

    [[nodiscard]] int domainGridSortColumn() const { return m_domainGridSortColumn; }
    void setDomainGridSortColumn(int value)
    {
        // Equal values leave early, which ends the echo when a two-way binding writes back what it
        // has just read. Starting at -1, a write of 2 emits once and a second write of 2 emits
        // nothing. The other setters follow the same pattern.
        if (m_domainGridSortColumn == value)
            return;
        // The field is assigned before the signal goes out because directly connected slots and
        // bindings run inside the emit and call the getter. In the reverse order they would read
        // the previous value.
        m_domainGridSortColumn = value;
        emit domainGridSortColumnChanged();
    }
    [[nodiscard]] bool hostingServerDialogOpen() const { return m_hostingServerDialogOpen; }
    void setHostingServerDialogOpen(bool value)
    {
        if (m_hostingServerDialogOpen == value)
            return;
        // Just the flag changes here. To signal a second opening, the flag must first return to
        // false, since writing true over true stops at the check above.
        m_hostingServerDialogOpen = value;
        emit hostingServerDialogOpenChanged();
    }
    [[nodiscard]] const QString& hostingServerDetails() const { return m_hostingServerDetails; }
    void setHostingServerDetails(const QString& value)
    {
        // QString treats a null and an empty string as equal, so writing "" to the initial null
        // text emits nothing. The comparison is case-sensitive.
        if (m_hostingServerDetails == value)
            return;
        m_hostingServerDetails = value;
        emit hostingServerDetailsChanged();
    }
    [[nodiscard]] bool removeSavedAccount() const { return m_removeSavedAccount; }
    void setRemoveSavedAccount(bool value)
    {
        if (m_removeSavedAccount == value)
            return;
        // Setting this flag removes nothing by itself; it is a stored choice for other code to
        // read.
        m_removeSavedAccount = value;
        emit removeSavedAccountChanged();
    }
    [[nodiscard]] const QList<qreal>& recordColumnWeights() const { return m_recordColumnWeights; }
    void setRecordColumnWeights(const QList<qreal>& value)
    {
        // Lists compare by length and then element by element with exact floating-point equality,
        // so a tiny difference in one weight counts as a change and notifies.
        if (m_recordColumnWeights == value)
            return;
        m_recordColumnWeights = value;
        emit recordColumnWeightsChanged();
    }
    // Points at a member, so the address stays the same for the life of the area, which is what
    // lets the property be CONSTANT. Callers must not delete it or keep it beyond the area.
    [[nodiscard]] ResponsibilityForm* recordContext() { return &m_recordContext; }
    [[nodiscard]] bool credentialStorageAvailable() const { return m_credentialStorageAvailable; }
    void setCredentialStorageAvailable(bool value)
    {
        if (m_credentialStorageAvailable == value)
            return;
        m_credentialStorageAvailable = value;
        emit credentialStorageAvailableChanged();
    }
    [[nodiscard]] bool recordEditorOpen() const { return m_recordEditorOpen; }
    void setRecordEditorOpen(bool value)
    {
        if (m_recordEditorOpen == value)
            return;
        m_recordEditorOpen = value;
        emit recordEditorOpenChanged();
    }
    [[nodiscard]] const QString& recordServerFilterLabel() const { return m_recordServerFilterLabel; }
    void setRecordServerFilterLabel(const QString& value)
    {
        if (m_recordServerFilterLabel == value)
            return;
        // The label is plain display text, stored apart from recordServerFilter. Changing the
        // filter does not update it, so whoever switches the filter has to write both.
        m_recordServerFilterLabel = value;
        emit recordServerFilterLabelChanged();
    }
    [[nodiscard]] RecordForm* recordForm() { return &m_recordForm; }
    // C++ code uses this typed reference to reach the rows, while QML gets the same object as a
    // base pointer through the next method. The split is needed because moc cannot process class
    // templates with Q_OBJECT, so the property is declared with the non-template base.
    [[nodiscard]] RowListModel<GridRow>& recordGridRows() { return m_recordGridRows; }
    // Backs the QML property called recordGridRows, although the C++ method of that name is the
    // typed one. The property has no notify signal because the pointer never changes; row changes
    // have to be announced by the model itself.
    [[nodiscard]] RowListModelBase* recordGridRowsModel() { return &m_recordGridRows; }
    [[nodiscard]] RowListModel<InventoryChoice>& recordHostChoices() { return m_recordHostChoices; }
    [[nodiscard]] RowListModelBase* recordHostChoicesModel() { return &m_recordHostChoices; }
    [[nodiscard]] const QString& accountPassword() const { return m_accountPassword; }
    void setAccountPassword(const QString& value)
    {
        if (m_accountPassword == value)
            return;
        m_accountPassword = value;
        emit accountPasswordChanged();
    }
    [[nodiscard]] const QString& recordSearchText() const { return m_recordSearchText; }
    void setRecordSearchText(const QString& value)
    {
        if (m_recordSearchText == value)
            return;
        // Storing the text does not call refreshRecords or filter recordGridRows. Whatever reacts
        // to a new search has to listen to the signal or be called separately.
        m_recordSearchText = value;
        emit recordSearchTextChanged();
    }
    [[nodiscard]] int relationKindIndex() const { return m_relationKindIndex; }
    void setRelationKindIndex(int value)
    {
        if (m_relationKindIndex == value)
            return;
        m_relationKindIndex = value;
        emit relationKindIndexChanged();
    }
    [[nodiscard]] const QString& relationNotes() const { return m_relationNotes; }
    void setRelationNotes(const QString& value)
    {
        if (m_relationNotes == value)
            return;
        m_relationNotes = value;
        emit relationNotesChanged();
    }
    // This model and incomingRelationRows share one row type, so the compiler will not notice when
    // rows meant for one are put into the other.
    [[nodiscard]] RowListModel<ServiceRelationRow>& serviceRelationRows() { return m_serviceRelationRows; }
    [[nodiscard]] RowListModelBase* serviceRelationRowsModel() { return &m_serviceRelationRows; }
    [[nodiscard]] bool showAccountFields() const { return m_showAccountFields; }
    void setShowAccountFields(bool value)
    {
        if (m_showAccountFields == value)
            return;
        m_showAccountFields = value;
        emit showAccountFieldsChanged();
    }
    [[nodiscard]] RowListModel<ServiceRelationRow>& incomingRelationRows() { return m_incomingRelationRows; }
    [[nodiscard]] RowListModelBase* incomingRelationRowsModel() { return &m_incomingRelationRows; }
    [[nodiscard]] int recordServerFilter() const { return m_recordServerFilter; }
    void setRecordServerFilter(int value)
    {
        if (m_recordServerFilter == value)
            return;
        // No callback runs from here, and in the same way showRecords passes on a server id
        // without writing this field.
        m_recordServerFilter = value;
        emit recordServerFilterChanged();
    }
    [[nodiscard]] bool showHiddenRecords() const { return m_showHiddenRecords; }
    void setShowHiddenRecords(bool value)
    {
        if (m_showHiddenRecords == value)
            return;
        m_showHiddenRecords = value;
        emit showHiddenRecordsChanged();
    }
    [[nodiscard]] int relationTargetIndex() const { return m_relationTargetIndex; }
    void setRelationTargetIndex(int value)
    {
        if (m_relationTargetIndex == value)
            return;
        // The index is stored without a range check against relationTargetLabels or
        // relationTargetChoices.
        m_relationTargetIndex = value;
        emit relationTargetIndexChanged();
    }
    [[nodiscard]] const QStringList& relationTargetLabels() const { return m_relationTargetLabels; }
    void setRelationTargetLabels(const QStringList& value)
    {
        if (m_relationTargetLabels == value)
            return;
        // Replacing the labels leaves relationTargetIndex alone. With index 3 and a new list of
        // two labels, the index still reads 3 until somebody writes it. relationTargetChoices is a
        // separate container too and has to be filled in step with this list.
        m_relationTargetLabels = value;
        emit relationTargetLabelsChanged();
    }
    [[nodiscard]] RowListModel<InventoryChoice>& relationTargetChoices() { return m_relationTargetChoices; }
    [[nodiscard]] RowListModelBase* relationTargetChoicesModel() { return &m_relationTargetChoices; }
    [[nodiscard]] const QString& accountUsername() const { return m_accountUsername; }
    void setAccountUsername(const QString& value)
    {
        if (m_accountUsername == value)
            return;
        m_accountUsername = value;
        emit accountUsernameChanged();
    }
    [[nodiscard]] int serviceGridSortColumn() const { return m_serviceGridSortColumn; }
    void setServiceGridSortColumn(int value)
    {
        if (m_serviceGridSortColumn == value)
            return;
        m_serviceGridSortColumn = value;
        emit serviceGridSortColumnChanged();
    }
    // open-service-connection; installed by wire_record_callbacks
    Q_INVOKABLE void openServiceConnection() { m_openServiceConnection.invoke(); }
    // The handler is taken by value and moved on into the slot, so a caller that passes a
    // temporary lambda avoids an extra copy. The other installers work alike.
    void onOpenServiceConnection(Callback<>::Handler handler) { m_openServiceConnection.install(std::move(handler)); }
    // copy-credential; installed by wire_record_callbacks
    Q_INVOKABLE void copyCredential(bool password) { m_copyCredential.invoke(password); }
    // The flag reaches the handler unchanged. The invokable itself reads neither accountPassword
    // nor accountUsername.
    void onCopyCredential(Callback<bool>::Handler handler) { m_copyCredential.install(std::move(handler)); }
    // export-inventory-csv; installed by wire_record_callbacks
    Q_INVOKABLE void exportInventoryCsv() { m_exportInventoryCsv.invoke(); }
    void onExportInventoryCsv(Callback<>::Handler handler) { m_exportInventoryCsv.install(std::move(handler)); }
    // set-record-hidden; installed by wire_record_callbacks
    Q_INVOKABLE void setRecordHidden(int recordId, bool hidden) { m_setRecordHidden.invoke(recordId, hidden); }
    // Despite its name, setRecordHidden is an action and no property setter: it forwards two
    // values, changes no field and emits no signal. showHiddenRecords is separate state.
    void onSetRecordHidden(Callback<int, bool>::Handler handler) { m_setRecordHidden.install(std::move(handler)); }
    // view-record; installed by wire_record_callbacks
    Q_INVOKABLE void viewRecord(int recordId) { m_viewRecord.invoke(recordId); }
    // viewRecord and openRecord take the same kind of argument but run different slots, so
    // installing a handler for one does nothing for the other.
    void onViewRecord(Callback<int>::Handler handler) { m_viewRecord.install(std::move(handler)); }
    // new-record; installed by wire_record_callbacks
    Q_INVOKABLE void newRecord(int kind) { m_newRecord.invoke(kind); }
    void onNewRecord(Callback<int>::Handler handler) { m_newRecord.install(std::move(handler)); }
    // refresh-records; installed by wire_record_callbacks
    Q_INVOKABLE void refreshRecords() { m_refreshRecords.invoke(); }
    void onRefreshRecords(Callback<>::Handler handler) { m_refreshRecords.install(std::move(handler)); }
    // add-service-relation; installed by wire_record_callbacks
    Q_INVOKABLE void addServiceRelation() { m_addServiceRelation.invoke(); }
    void onAddServiceRelation(Callback<>::Handler handler) { m_addServiceRelation.install(std::move(handler)); }
    // delete-service-relation; installed by wire_record_callbacks
    Q_INVOKABLE void deleteServiceRelation(int relationId) { m_deleteServiceRelation.invoke(relationId); }
    void onDeleteServiceRelation(Callback<int>::Handler handler) { m_deleteServiceRelation.install(std::move(handler)); }
    // save-record; installed by wire_record_callbacks
    Q_INVOKABLE void saveRecord() { m_saveRecord.invoke(); }
    // saveRecord carries no arguments, so its handler has to fetch the input itself, for instance
    // from recordForm().
    void onSaveRecord(Callback<>::Handler handler) { m_saveRecord.install(std::move(handler)); }
    // open-record; installed by wire_record_callbacks
    Q_INVOKABLE void openRecord(int recordId) { m_openRecord.invoke(recordId); }
    void onOpenRecord(Callback<int>::Handler handler) { m_openRecord.install(std::move(handler)); }
    // unlock-credentials; installed by wire_record_callbacks
    Q_INVOKABLE void unlockCredentials() { m_unlockCredentials.invoke(); }
    void onUnlockCredentials(Callback<>::Handler handler) { m_unlockCredentials.install(std::move(handler)); }
    // mark-record-checked; installed by wire_record_callbacks
    Q_INVOKABLE void markRecordChecked() { m_markRecordChecked.invoke(); }
    void onMarkRecordChecked(Callback<>::Handler handler) { m_markRecordChecked.install(std::move(handler)); }
    // show-records; installed by on_show_records
    Q_INVOKABLE void showRecords(int serverId) { m_showRecords.invoke(serverId); }
    void onShowRecords(Callback<int>::Handler handler) { m_showRecords.install(std::move(handler)); }

    // Every callback slot of this object, in table order.
    void collectCallbacks(std::vector<CallbackEntry>& out)
    {
        // Appends 14 entries without clearing the list, so several areas can fill one vector;
        // calling this twice on the same area would list its slots twice. The entries hold raw
        // pointers to members and must not be used after the area is gone.
        out.push_back({"open-service-connection", "wire_record_callbacks", &m_openServiceConnection});
        out.push_back({"copy-credential", "wire_record_callbacks", &m_copyCredential});
        out.push_back({"export-inventory-csv", "wire_record_callbacks", &m_exportInventoryCsv});
        out.push_back({"set-record-hidden", "wire_record_callbacks", &m_setRecordHidden});
        out.push_back({"view-record", "wire_record_callbacks", &m_viewRecord});
        out.push_back({"new-record", "wire_record_callbacks", &m_newRecord});
        out.push_back({"refresh-records", "wire_record_callbacks", &m_refreshRecords});
        out.push_back({"add-service-relation", "wire_record_callbacks", &m_addServiceRelation});
        out.push_back({"delete-service-relation", "wire_record_callbacks", &m_deleteServiceRelation});
        out.push_back({"save-record", "wire_record_callbacks", &m_saveRecord});
        out.push_back({"open-record", "wire_record_callbacks", &m_openRecord});
        out.push_back({"unlock-credentials", "wire_record_callbacks", &m_unlockCredentials});
        out.push_back({"mark-record-checked", "wire_record_callbacks", &m_markRecordChecked});
        // The one entry with a different installer name. A new slot needs a row here as well as
        // its member, invokable and installer, because nothing links them automatically.
        out.push_back({"show-records", "on_show_records", &m_showRecords});
    }

signals:
    // moc generates the signal bodies. The signals carry no value, so a listener calls the getter
    // for the current state. The properties marked CONSTANT have no counterpart in this list.
    void domainGridSortColumnChanged();
    void hostingServerDialogOpenChanged();
    void hostingServerDetailsChanged();
    void removeSavedAccountChanged();
    void recordColumnWeightsChanged();
    void credentialStorageAvailableChanged();
    void recordEditorOpenChanged();
    void recordServerFilterLabelChanged();
    void accountPasswordChanged();
    void recordSearchTextChanged();
    void relationKindIndexChanged();
    void relationNotesChanged();
    void showAccountFieldsChanged();
    void recordServerFilterChanged();
    void showHiddenRecordsChanged();
    void relationTargetIndexChanged();
    void relationTargetLabelsChanged();
    void accountUsernameChanged();
    void serviceGridSortColumnChanged();

private:
    // No zero-based column index equals -1, so the grid starts with no column matching. The
    // service grid keeps its own sort column with the same start value.
    int m_domainGridSortColumn{-1};
    bool m_hostingServerDialogOpen{false};
    QString m_hostingServerDetails;
    bool m_removeSavedAccount{false};
    // Starts empty, so readers must cope with having no weights until the first write.
    QList<qreal> m_recordColumnWeights;
    // By the time this initialiser runs, the QObject base is complete and may be handed out as
    // this. Members are destroyed in reverse order before the base, so the pointers from the
    // getters end with the area.
    ResponsibilityForm m_recordContext{this};
    bool m_credentialStorageAvailable{false};
    bool m_recordEditorOpen{false};
    // Matches the initial recordServerFilter of 0. QStringLiteral involves no translation lookup,
    // so the text is the same in every language.
    QString m_recordServerFilterLabel{QStringLiteral("All servers")};
    RecordForm m_recordForm{this};
    RowListModel<GridRow> m_recordGridRows{this};
    RowListModel<InventoryChoice> m_recordHostChoices{this};
    QString m_accountPassword;
    QString m_recordSearchText;
    int m_relationKindIndex{0};
    QString m_relationNotes;
    RowListModel<ServiceRelationRow> m_serviceRelationRows{this};
    bool m_showAccountFields{false};
    RowListModel<ServiceRelationRow> m_incomingRelationRows{this};
    int m_recordServerFilter{0};
    bool m_showHiddenRecords{false};
    int m_relationTargetIndex{0};
    QStringList m_relationTargetLabels;
    RowListModel<InventoryChoice> m_relationTargetChoices{this};
    QString m_accountUsername;
    int m_serviceGridSortColumn{-1};
    // The template arguments must agree with the invokable's parameters and with the Handler type
    // its installer accepts; a changed signature has to be updated in all three places.
    Callback<> m_openServiceConnection{this};
    Callback<bool> m_copyCredential{this};
    Callback<> m_exportInventoryCsv{this};
    Callback<int, bool> m_setRecordHidden{this};
    Callback<int> m_viewRecord{this};
    Callback<int> m_newRecord{this};
    Callback<> m_refreshRecords{this};
    Callback<> m_addServiceRelation{this};
    Callback<int> m_deleteServiceRelation{this};
    Callback<> m_saveRecord{this};
    Callback<int> m_openRecord{this};
    Callback<> m_unlockCredentials{this};
    Callback<> m_markRecordChecked{this};
    Callback<int> m_showRecords{this};
};

}  // namespace pelvo
