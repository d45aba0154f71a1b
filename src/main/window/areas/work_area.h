/*
 * Holds the QML-facing state of a work item screen: the edited fields, the checklist, the choices
 * for assets, projects and servers, the grid and the impact suggestions. Values travel to QML
 * through properties whose setters store and notify, and lists through models owned by this
 * object. User actions travel the other way, from invokable methods through Callback members to
 * handlers installed with the on... methods. The invokables leave the state untouched, so handlers
 * have to write results back with the setters. Three actions share their subject with a property,
 * and there the property writer is named write... to keep the two apart.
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

class WorkArea final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the window")
    Q_PROPERTY(bool checklistDialogOpen READ checklistDialogOpen WRITE setChecklistDialogOpen NOTIFY checklistDialogOpenChanged)
    Q_PROPERTY(QString newChecklistItem READ newChecklistItem WRITE setNewChecklistItem NOTIFY newChecklistItemChanged)
    Q_PROPERTY(pelvo::RowListModelBase* checklistRows READ checklistRowsModel CONSTANT)
    Q_PROPERTY(int selectedWorkId READ selectedWorkId WRITE setSelectedWorkId NOTIFY selectedWorkIdChanged)
    Q_PROPERTY(int workAssetSelectedCount READ workAssetSelectedCount WRITE setWorkAssetSelectedCount NOTIFY workAssetSelectedCountChanged)
    Q_PROPERTY(pelvo::RowListModelBase* workAssetChoices READ workAssetChoicesModel CONSTANT)
    Q_PROPERTY(QString workDue READ workDue WRITE setWorkDue NOTIFY workDueChanged)
    Q_PROPERTY(pelvo::RowListModelBase* workGridRows READ workGridRowsModel CONSTANT)
    Q_PROPERTY(int workGridSortColumn READ workGridSortColumn WRITE setWorkGridSortColumn NOTIFY workGridSortColumnChanged)
    Q_PROPERTY(int scopeHintLevel READ scopeHintLevel WRITE setScopeHintLevel NOTIFY scopeHintLevelChanged)
    Q_PROPERTY(QString scopeHintAction READ scopeHintAction WRITE setScopeHintAction NOTIFY scopeHintActionChanged)
    Q_PROPERTY(bool scopeHintVisible READ scopeHintVisible WRITE setScopeHintVisible NOTIFY scopeHintVisibleChanged)
    Q_PROPERTY(QString scopeHintText READ scopeHintText WRITE setScopeHintText NOTIFY scopeHintTextChanged)
    Q_PROPERTY(int impactCertificateCount READ impactCertificateCount WRITE setImpactCertificateCount NOTIFY impactCertificateCountChanged)
    Q_PROPERTY(int impactDepth READ impactDepth WRITE writeImpactDepth NOTIFY impactDepthChanged)
    Q_PROPERTY(int impactDomainCount READ impactDomainCount WRITE setImpactDomainCount NOTIFY impactDomainCountChanged)
    Q_PROPERTY(int impactFilter READ impactFilter WRITE writeImpactFilter NOTIFY impactFilterChanged)
    Q_PROPERTY(int impactIgnoredCount READ impactIgnoredCount WRITE setImpactIgnoredCount NOTIFY impactIgnoredCountChanged)
    Q_PROPERTY(int impactServerCount READ impactServerCount WRITE setImpactServerCount NOTIFY impactServerCountChanged)
    Q_PROPERTY(int impactServiceCount READ impactServiceCount WRITE setImpactServiceCount NOTIFY impactServiceCountChanged)
    Q_PROPERTY(int impactShownCount READ impactShownCount WRITE setImpactShownCount NOTIFY impactShownCountChanged)
    Q_PROPERTY(int impactTotalCount READ impactTotalCount WRITE setImpactTotalCount NOTIFY impactTotalCountChanged)
    Q_PROPERTY(int impactWebsiteCount READ impactWebsiteCount WRITE setImpactWebsiteCount NOTIFY impactWebsiteCountChanged)
    Q_PROPERTY(pelvo::RowListModelBase* impactRows READ impactRowsModel CONSTANT)
    Q_PROPERTY(bool impactTruncated READ impactTruncated WRITE setImpactTruncated NOTIFY impactTruncatedChanged)
    Q_PROPERTY(pelvo::RowListModelBase* workRows READ workRowsModel CONSTANT)
    Q_PROPERTY(QString workKind READ workKind WRITE setWorkKind NOTIFY workKindChanged)
    Q_PROPERTY(int workKindIndex READ workKindIndex WRITE setWorkKindIndex NOTIFY workKindIndexChanged)
    Q_PROPERTY(QString workNotes READ workNotes WRITE setWorkNotes NOTIFY workNotesChanged)
    Q_PROPERTY(QString workOwner READ workOwner WRITE setWorkOwner NOTIFY workOwnerChanged)
    Q_PROPERTY(QString workPriority READ workPriority WRITE setWorkPriority NOTIFY workPriorityChanged)
    Q_PROPERTY(int workProjectSelectedCount READ workProjectSelectedCount WRITE setWorkProjectSelectedCount NOTIFY workProjectSelectedCountChanged)
    Q_PROPERTY(pelvo::RowListModelBase* workProjectChoices READ workProjectChoicesModel CONSTANT)
    Q_PROPERTY(int workServerSelectedCount READ workServerSelectedCount WRITE setWorkServerSelectedCount NOTIFY workServerSelectedCountChanged)
    Q_PROPERTY(pelvo::RowListModelBase* workServerChoices READ workServerChoicesModel CONSTANT)
    Q_PROPERTY(QString workStart READ workStart WRITE setWorkStart NOTIFY workStartChanged)
    Q_PROPERTY(QString workStatus READ workStatus WRITE writeWorkStatus NOTIFY workStatusChanged)
    Q_PROPERTY(int workStatusIndex READ workStatusIndex WRITE setWorkStatusIndex NOTIFY workStatusIndexChanged)
    Q_PROPERTY(QString workTitle READ workTitle WRITE setWorkTitle NOTIFY workTitleChanged)

public:
    explicit WorkArea(QObject* parent) : QObject(parent) {}
    // Handlers and callback tables may hold pointers into this object, and its models and
    // callbacks receive its address when built, so copying or moving it is ruled out.
    Q_DISABLE_COPY_MOVE(WorkArea)

    [[nodiscard]] bool checklistDialogOpen() const { return m_checklistDialogOpen; }
    void setChecklistDialogOpen(bool value)
    {
        if (m_checklistDialogOpen == value)
            return;
        m_checklistDialogOpen = value;
        emit checklistDialogOpenChanged();
    }
    [[nodiscard]] const QString& newChecklistItem() const { return m_newChecklistItem; }
    void setNewChecklistItem(const QString& value)
    {
        // The text of the new item is not cleared by addChecklistItem(), which takes its title as
        // an argument. Emptying the input after a successful add is left to the handler or to QML.
        if (m_newChecklistItem == value)
            return;
        m_newChecklistItem = value;
        emit newChecklistItemChanged();
    }
    // C++ gets the typed model by reference in order to work with ChecklistRow values. The
    // reference points at a member, so it must not be kept longer than the area.
    [[nodiscard]] RowListModel<ChecklistRow>& checklistRows() { return m_checklistRows; }
    [[nodiscard]] RowListModelBase* checklistRowsModel() { return &m_checklistRows; }
    [[nodiscard]] int selectedWorkId() const { return m_selectedWorkId; }
    void setSelectedWorkId(int value)
    {
        // Writing the id does not load anything: no callback is invoked and the title, notes and
        // other fields keep their contents. The request to switch to another item is selectWork().
        if (m_selectedWorkId == value)
            return;
        m_selectedWorkId = value;
        emit selectedWorkIdChanged();
    }
    [[nodiscard]] int workAssetSelectedCount() const { return m_workAssetSelectedCount; }
    void setWorkAssetSelectedCount(int value)
    {
        // The number is stored as given and not counted from workAssetChoices. Whoever changes the
        // checked rows has to update it as well; the project and server counts work the same way.
        if (m_workAssetSelectedCount == value)
            return;
        m_workAssetSelectedCount = value;
        emit workAssetSelectedCountChanged();
    }
    [[nodiscard]] RowListModel<WorkAssetChoice>& workAssetChoices() { return m_workAssetChoices; }
    [[nodiscard]] RowListModelBase* workAssetChoicesModel() { return &m_workAssetChoices; }
    // The getter returns a reference to the member, not a snapshot. A caller that needs the
    // previous text after a later setWorkDue() has to copy it into its own QString first.
    [[nodiscard]] const QString& workDue() const { return m_workDue; }
    void setWorkDue(const QString& value)
    {
        // Dates are handled as text. Nothing here parses them or compares them with workStart, so
        // a due date before the start is stored like any other.
        if (m_workDue == value)
            return;
        m_workDue = value;
        emit workDueChanged();
    }
    [[nodiscard]] RowListModel<GridRow>& workGridRows() { return m_workGridRows; }
    // The base pointer is fixed for the life of the area, so the property can be CONSTANT.
    // Replacing rows has to happen inside this model, because QML is not told to fetch another
    // pointer.
    [[nodiscard]] RowListModelBase* workGridRowsModel() { return &m_workGridRows; }
    [[nodiscard]] int workGridSortColumn() const { return m_workGridSortColumn; }
    void setWorkGridSortColumn(int value)
    {
        // The setter only records the column and tells QML. It does not reorder workGridRows, so
        // the code that sorts the rows has to act in addition to this call.
        if (m_workGridSortColumn == value)
            return;
        m_workGridSortColumn = value;
        emit workGridSortColumnChanged();
    }
    [[nodiscard]] int scopeHintLevel() const { return m_scopeHintLevel; }
    void setScopeHintLevel(int value)
    {
        // Level, action, visibility and text of the hint are four separate properties with four
        // signals. When several change, bindings run between the calls and can see a new level
        // next to an old text; writing the visibility last when showing a hint avoids displaying
        // such a mix.
        if (m_scopeHintLevel == value)
            return;
        m_scopeHintLevel = value;
        emit scopeHintLevelChanged();
    }
    [[nodiscard]] const QString& scopeHintAction() const { return m_scopeHintAction; }
    void setScopeHintAction(const QString& value)
    {
        if (m_scopeHintAction == value)
            return;
        m_scopeHintAction = value;
        emit scopeHintActionChanged();
    }
    [[nodiscard]] bool scopeHintVisible() const { return m_scopeHintVisible; }
    void setScopeHintVisible(bool value)
    {
        if (m_scopeHintVisible == value)
            return;
        m_scopeHintVisible = value;
        emit scopeHintVisibleChanged();
    }
    [[nodiscard]] const QString& scopeHintText() const { return m_scopeHintText; }
    void setScopeHintText(const QString& value)
    {
        if (m_scopeHintText == value)
            return;
        m_scopeHintText = value;
        emit scopeHintTextChanged();
    }
    [[nodiscard]] int impactCertificateCount() const { return m_impactCertificateCount; }
    void setImpactCertificateCount(int value)
    {
        // The impact counters are independent values. None is computed from another or from
        // impactRows, and no setter checks that the parts agree with the total, so a refresh has
        // to write each one that changed.
        if (m_impactCertificateCount == value)
            return;
        m_impactCertificateCount = value;
        emit impactCertificateCountChanged();
    }
    [[nodiscard]] int impactDepth() const { return m_impactDepth; }
    // This is the WRITE function of the property and invokes no callback. An assignment such as
    // impactDepth = 2 in QML stores 2 and signals, but the depth handler does not run; for that
    // QML has to call setImpactDepth(2).
    void writeImpactDepth(int value)
    {
        if (m_impactDepth == value)
            return;
        m_impactDepth = value;
        emit impactDepthChanged();
    }
    [[nodiscard]] int impactDomainCount() const { return m_impactDomainCount; }
    void setImpactDomainCount(int value)
    {
        if (m_impactDomainCount == value)
            return;
        m_impactDomainCount = value;
        emit impactDomainCountChanged();
    }
    [[nodiscard]] int impactFilter() const { return m_impactFilter; }
    // As with the depth, this stores the filter without asking anyone to apply it. A handler for
    // setImpactFilter() can call it to make the property follow the request, with no danger of
    // invoking itself again.
    void writeImpactFilter(int value)
    {
        if (m_impactFilter == value)
            return;
        m_impactFilter = value;
        emit impactFilterChanged();
    }
    [[nodiscard]] int impactIgnoredCount() const { return m_impactIgnoredCount; }
    void setImpactIgnoredCount(int value)
    {
        if (m_impactIgnoredCount == value)
            return;
        m_impactIgnoredCount = value;
        emit impactIgnoredCountChanged();
    }
    [[nodiscard]] int impactServerCount() const { return m_impactServerCount; }
    void setImpactServerCount(int value)
    {
        if (m_impactServerCount == value)
            return;
        m_impactServerCount = value;
        emit impactServerCountChanged();
    }
    [[nodiscard]] int impactServiceCount() const { return m_impactServiceCount; }
    void setImpactServiceCount(int value)
    {
        if (m_impactServiceCount == value)
            return;
        m_impactServiceCount = value;
        emit impactServiceCountChanged();
    }
    [[nodiscard]] int impactShownCount() const { return m_impactShownCount; }
    void setImpactShownCount(int value)
    {
        // The shown count is not limited by the total: values such as 12 shown of 10 would be
        // stored as they come.
        if (m_impactShownCount == value)
            return;
        m_impactShownCount = value;
        emit impactShownCountChanged();
    }
    [[nodiscard]] int impactTotalCount() const { return m_impactTotalCount; }
    void setImpactTotalCount(int value)
    {
        if (m_impactTotalCount == value)
            return;
        m_impactTotalCount = value;
        emit impactTotalCountChanged();
    }
    [[nodiscard]] int impactWebsiteCount() const { return m_impactWebsiteCount; }
    void setImpactWebsiteCount(int value)
    {
        if (m_impactWebsiteCount == value)
            return;
        m_impactWebsiteCount = value;
        emit impactWebsiteCountChanged();
    }
    [[nodiscard]] RowListModel<ImpactRow>& impactRows() { return m_impactRows; }
    [[nodiscard]] RowListModelBase* impactRowsModel() { return &m_impactRows; }
    [[nodiscard]] bool impactTruncated() const { return m_impactTruncated; }
    void setImpactTruncated(bool value)
    {
        // The flag is not worked out from the shown and total counts. It has to be set by the code
        // that fills the rows, also back to false once the list is complete.
        if (m_impactTruncated == value)
            return;
        m_impactTruncated = value;
        emit impactTruncatedChanged();
    }
    [[nodiscard]] RowListModel<WorkRow>& workRows() { return m_workRows; }
    [[nodiscard]] RowListModelBase* workRowsModel() { return &m_workRows; }
    [[nodiscard]] const QString& workKind() const { return m_workKind; }
    void setWorkKind(const QString& value)
    {
        // Text and index of the kind are two properties that do not update each other. After
        // setWorkKind() the index still has its former value until setWorkKindIndex() is called,
        // so a change of kind needs both.
        if (m_workKind == value)
            return;
        m_workKind = value;
        emit workKindChanged();
    }
    [[nodiscard]] int workKindIndex() const { return m_workKindIndex; }
    void setWorkKindIndex(int value)
    {
        if (m_workKindIndex == value)
            return;
        m_workKindIndex = value;
        emit workKindIndexChanged();
    }
    [[nodiscard]] const QString& workNotes() const { return m_workNotes; }
    void setWorkNotes(const QString& value)
    {
        if (m_workNotes == value)
            return;
        m_workNotes = value;
        emit workNotesChanged();
    }
    [[nodiscard]] const QString& workOwner() const { return m_workOwner; }
    void setWorkOwner(const QString& value)
    {
        if (m_workOwner == value)
            return;
        m_workOwner = value;
        emit workOwnerChanged();
    }
    [[nodiscard]] const QString& workPriority() const { return m_workPriority; }
    void setWorkPriority(const QString& value)
    {
        if (m_workPriority == value)
            return;
        // Any text is accepted, since the setter does not compare it with a list of known
        // priorities.
        m_workPriority = value;
        emit workPriorityChanged();
    }
    [[nodiscard]] int workProjectSelectedCount() const { return m_workProjectSelectedCount; }
    void setWorkProjectSelectedCount(int value)
    {
        if (m_workProjectSelectedCount == value)
            return;
        m_workProjectSelectedCount = value;
        emit workProjectSelectedCountChanged();
    }
    [[nodiscard]] RowListModel<WorkProjectChoice>& workProjectChoices() { return m_workProjectChoices; }
    [[nodiscard]] RowListModelBase* workProjectChoicesModel() { return &m_workProjectChoices; }
    [[nodiscard]] int workServerSelectedCount() const { return m_workServerSelectedCount; }
    void setWorkServerSelectedCount(int value)
    {
        if (m_workServerSelectedCount == value)
            return;
        m_workServerSelectedCount = value;
        emit workServerSelectedCountChanged();
    }
    [[nodiscard]] RowListModel<WorkServerChoice>& workServerChoices() { return m_workServerChoices; }
    [[nodiscard]] RowListModelBase* workServerChoicesModel() { return &m_workServerChoices; }
    [[nodiscard]] const QString& workStart() const { return m_workStart; }
    void setWorkStart(const QString& value)
    {
        if (m_workStart == value)
            return;
        m_workStart = value;
        emit workStartChanged();
    }
    [[nodiscard]] const QString& workStatus() const { return m_workStatus; }
    // Changes only the value shown by this area. It neither invokes the status callback nor
    // adjusts workStatusIndex, so it suits loading an item into the form, whereas a request to
    // change an item's status goes through setWorkStatus() with the item's id.
    void writeWorkStatus(const QString& value)
    {
        if (m_workStatus == value)
            return;
        m_workStatus = value;
        emit workStatusChanged();
    }
    [[nodiscard]] int workStatusIndex() const { return m_workStatusIndex; }
    void setWorkStatusIndex(int value)
    {
        // No bounds are checked, so a negative index is stored and signalled too. The text in
        // workStatus stays as it is.
        if (m_workStatusIndex == value)
            return;
        m_workStatusIndex = value;
        emit workStatusIndexChanged();
    }
    [[nodiscard]] const QString& workTitle() const { return m_workTitle; }
    void setWorkTitle(const QString& value)
    {
        if (m_workTitle == value)
            return;
        m_workTitle = value;
        emit workTitleChanged();
    }
    // archive-work; installed by on_archive_work
    Q_INVOKABLE void archiveWork(int workId) { m_archiveWork.invoke(workId); }
    // The id comes from the caller and not from selectedWorkId, so a row can be archived without
    // being selected first. Neither the row nor the selection is changed here.
    void onArchiveWork(Callback<int>::Handler handler) { m_archiveWork.install(std::move(handler)); }
    // add-checklist-item; installed by on_add_checklist_item
    Q_INVOKABLE void addChecklistItem(int workId, const QString& title) { m_addChecklistItem.invoke(workId, title); }
    // The work id and the title both travel as arguments, so the handler does not depend on what
    // newChecklistItem holds by the time it runs.
    void onAddChecklistItem(Callback<int, QString>::Handler handler) { m_addChecklistItem.install(std::move(handler)); }
    // delete-checklist-item; installed by on_delete_checklist_item
    Q_INVOKABLE void deleteChecklistItem(int itemId) { m_deleteChecklistItem.invoke(itemId); }
    void onDeleteChecklistItem(Callback<int>::Handler handler) { m_deleteChecklistItem.install(std::move(handler)); }
    // move-checklist-item; installed by on_move_checklist_item
    Q_INVOKABLE void moveChecklistItem(int itemId, int direction) { m_moveChecklistItem.invoke(itemId, direction); }
    // Item id first, direction second. Both are ints, so the compiler does not notice a swap, and
    // the direction is passed on without a check of its sign or size.
    void onMoveChecklistItem(Callback<int, int>::Handler handler) { m_moveChecklistItem.install(std::move(handler)); }
    // set-checklist-item-done; installed by on_set_checklist_item_done
    Q_INVOKABLE void setChecklistItemDone(int itemId, bool done) { m_setChecklistItemDone.invoke(itemId, done); }
    // The wanted state is passed explicitly instead of being flipped. A repeated call with true
    // asks for the same result again and does not undo the first.
    void onSetChecklistItemDone(Callback<int, bool>::Handler handler) { m_setChecklistItemDone.install(std::move(handler)); }
    // refresh-work; installed by on_refresh_work
    Q_INVOKABLE void refreshWork() { m_refreshWork.invoke(); }
    void onRefreshWork(Callback<>::Handler handler) { m_refreshWork.install(std::move(handler)); }
    // save-work; installed by on_save_work
    Q_INVOKABLE void saveWork(int id, const QString& title, const QString& kind, const QString& status, const QString& priority, const QString& owner, const QString& start, const QString& due, const QString& notes) { m_saveWork.invoke(id, title, kind, status, priority, owner, start, due, notes); }
    // The form is sent as nine arguments and not read from the members, so the values QML passes
    // are what the handler gets even if the properties differ. Eight neighbouring QStrings make a
    // swapped pair, such as start and due, compile silently. A change of order has to be made in
    // the invokable, in its invoke() call and in the handlers alike; a change of number or type
    // also concerns both Callback argument lists.
    void onSaveWork(Callback<int, QString, QString, QString, QString, QString, QString, QString, QString>::Handler handler) { m_saveWork.install(std::move(handler)); }
    // add-impacts-to-scope; installed by on_add_impacts_to_scope
    Q_INVOKABLE void addImpactsToScope(int workId, int kind) { m_addImpactsToScope.invoke(workId, kind); }
    // Easily confused with addImpactToScope() further down: this one takes a work id and a kind,
    // while the singular form takes a single asset id. A call with the wrong name fails for lack
    // of an argument only in C++ code; QML reports it at run time.
    void onAddImpactsToScope(Callback<int, int>::Handler handler) { m_addImpactsToScope.install(std::move(handler)); }
    // toggle-work-asset; installed by on_toggle_work_asset
    Q_INVOKABLE void toggleWorkAsset(int index, bool checked) { m_toggleWorkAsset.invoke(index, checked); }
    // Takes the row's index and not an asset id, so the number is meaningful only for the present
    // order of the choices. The handler also has to bring workAssetSelectedCount up to date, as
    // nothing here does.
    void onToggleWorkAsset(Callback<int, bool>::Handler handler) { m_toggleWorkAsset.install(std::move(handler)); }
    // show-all-impact-suggestions; installed by on_show_all_impact_suggestions
    Q_INVOKABLE void showAllImpactSuggestions() { m_showAllImpactSuggestions.invoke(); }
    void onShowAllImpactSuggestions(Callback<>::Handler handler) { m_showAllImpactSuggestions.install(std::move(handler)); }
    // set-impact-depth; installed by on_set_impact_depth
    Q_INVOKABLE void setImpactDepth(int depth) { m_setImpactDepth.invoke(depth); }
    // Invokes the callback even when the depth equals the current one, because the equality test
    // sits in writeImpactDepth() alone. If the handler does not call that writer, the property and
    // the controls bound to it keep the old depth.
    void onSetImpactDepth(Callback<int>::Handler handler) { m_setImpactDepth.install(std::move(handler)); }
    // ignore-impact; installed by on_ignore_impact
    Q_INVOKABLE void ignoreImpact(int assetId) { m_ignoreImpact.invoke(assetId); }
    // Only the asset id is passed, without a work id. A handler that keeps ignored assets per work
    // item has to find the current item in some other way, for example through selectedWorkId().
    void onIgnoreImpact(Callback<int>::Handler handler) { m_ignoreImpact.install(std::move(handler)); }
    // restore-ignored-impacts; installed by on_restore_ignored_impacts
    Q_INVOKABLE void restoreIgnoredImpacts() { m_restoreIgnoredImpacts.invoke(); }
    void onRestoreIgnoredImpacts(Callback<>::Handler handler) { m_restoreIgnoredImpacts.install(std::move(handler)); }
    // set-impact-filter; installed by on_set_impact_filter
    Q_INVOKABLE void setImpactFilter(int filter) { m_setImpactFilter.invoke(filter); }
    // The filter number is handed on unchecked and is not stored. Refreshing impactRows and the
    // shown count is up to the handler.
    void onSetImpactFilter(Callback<int>::Handler handler) { m_setImpactFilter.install(std::move(handler)); }
    // add-impact-to-scope; installed by on_add_impact_to_scope
    Q_INVOKABLE void addImpactToScope(int assetId) { m_addImpactToScope.invoke(assetId); }
    void onAddImpactToScope(Callback<int>::Handler handler) { m_addImpactToScope.install(std::move(handler)); }
    // filter-work; installed by on_filter_work
    Q_INVOKABLE void filterWork(const QString& text, int kindFilter, int statusFilter, int sortMode) { m_filterWork.invoke(text, kindFilter, statusFilter, sortMode); }
    // The text and the three numbers are not kept in this object, so each call has to carry the
    // complete set of criteria, including those that did not change. Kind filter, status filter
    // and sort mode are all ints and have to stay in that order.
    void onFilterWork(Callback<QString, int, int, int>::Handler handler) { m_filterWork.install(std::move(handler)); }
    // toggle-work-project; installed by on_toggle_work_project
    Q_INVOKABLE void toggleWorkProject(int index, bool checked) { m_toggleWorkProject.invoke(index, checked); }
    void onToggleWorkProject(Callback<int, bool>::Handler handler) { m_toggleWorkProject.install(std::move(handler)); }
    // set-work-status; installed by on_set_work_status
    Q_INVOKABLE void setWorkStatus(int workId, const QString& status) { m_setWorkStatus.invoke(workId, status); }
    // Acts on the item named by the id, which need not be the one in the form. A handler that
    // changes the displayed item has to call writeWorkStatus() and setWorkStatusIndex() as well,
    // or the form goes on showing the earlier status.
    void onSetWorkStatus(Callback<int, QString>::Handler handler) { m_setWorkStatus.install(std::move(handler)); }
    // select-work; installed by on_select_work
    Q_INVOKABLE void selectWork(int workId) { m_selectWork.invoke(workId); }
    // The id is only forwarded. The handler has to call setSelectedWorkId() and fill the fields,
    // the checklist and the choices; until then QML still shows the former item.
    void onSelectWork(Callback<int>::Handler handler) { m_selectWork.install(std::move(handler)); }
    // toggle-work-server; installed by on_toggle_work_server
    Q_INVOKABLE void toggleWorkServer(int index, bool checked) { m_toggleWorkServer.invoke(index, checked); }
    // Works by row index like the asset and project toggles, each with its own slot, so an index
    // must go to the method that belongs to its list.
    void onToggleWorkServer(Callback<int, bool>::Handler handler) { m_toggleWorkServer.install(std::move(handler)); }

    // Every callback slot of this object, in table order.
    void collectCallbacks(std::vector<CallbackEntry>& out)
    {
        // Names and pointers are paired by hand. A new callback needs a line here in addition to
        // its member, invokable and on... method, otherwise code that walks the table does not see
        // it. The entries hold addresses of members, so the table must not be used after this area
        // is gone.
        out.push_back({"archive-work", "on_archive_work", &m_archiveWork});
        out.push_back({"add-checklist-item", "on_add_checklist_item", &m_addChecklistItem});
        out.push_back({"delete-checklist-item", "on_delete_checklist_item", &m_deleteChecklistItem});
        out.push_back({"move-checklist-item", "on_move_checklist_item", &m_moveChecklistItem});
        out.push_back({"set-checklist-item-done", "on_set_checklist_item_done", &m_setChecklistItemDone});
        out.push_back({"refresh-work", "on_refresh_work", &m_refreshWork});
        // Slots with different argument lists can share the table because an entry stores just
        // their address in a common pointer type, next to two strings.
        out.push_back({"save-work", "on_save_work", &m_saveWork});
        out.push_back({"add-impacts-to-scope", "on_add_impacts_to_scope", &m_addImpactsToScope});
        out.push_back({"toggle-work-asset", "on_toggle_work_asset", &m_toggleWorkAsset});
        out.push_back({"show-all-impact-suggestions", "on_show_all_impact_suggestions", &m_showAllImpactSuggestions});
        out.push_back({"set-impact-depth", "on_set_impact_depth", &m_setImpactDepth});
        out.push_back({"ignore-impact", "on_ignore_impact", &m_ignoreImpact});
        out.push_back({"restore-ignored-impacts", "on_restore_ignored_impacts", &m_restoreIgnoredImpacts});
        out.push_back({"set-impact-filter", "on_set_impact_filter", &m_setImpactFilter});
        out.push_back({"add-impact-to-scope", "on_add_impact_to_scope", &m_addImpactToScope});
        out.push_back({"filter-work", "on_filter_work", &m_filterWork});
        out.push_back({"toggle-work-project", "on_toggle_work_project", &m_toggleWorkProject});
        out.push_back({"set-work-status", "on_set_work_status", &m_setWorkStatus});
        out.push_back({"select-work", "on_select_work", &m_selectWork});
        out.push_back({"toggle-work-server", "on_toggle_work_server", &m_toggleWorkServer});
    }

signals:
    // These signals go with the writable properties. The six models have none, since their
    // pointers do not change.
    void checklistDialogOpenChanged();
    void newChecklistItemChanged();
    void selectedWorkIdChanged();
    void workAssetSelectedCountChanged();
    void workDueChanged();
    void workGridSortColumnChanged();
    void scopeHintLevelChanged();
    void scopeHintActionChanged();
    void scopeHintVisibleChanged();
    void scopeHintTextChanged();
    void impactCertificateCountChanged();
    void impactDepthChanged();
    void impactDomainCountChanged();
    void impactFilterChanged();
    void impactIgnoredCountChanged();
    void impactServerCountChanged();
    void impactServiceCountChanged();
    void impactShownCountChanged();
    void impactTotalCountChanged();
    void impactWebsiteCountChanged();
    void impactTruncatedChanged();
    void workKindChanged();
    void workKindIndexChanged();
    void workNotesChanged();
    void workOwnerChanged();
    void workPriorityChanged();
    void workProjectSelectedCountChanged();
    void workServerSelectedCountChanged();
    void workStartChanged();
    void workStatusChanged();
    void workStatusIndexChanged();
    void workTitleChanged();

private:
    bool m_checklistDialogOpen{false};
    QString m_newChecklistItem;
    // Passing this is valid here because the QObject base is complete before any member is
    // initialised. The model is a direct member and is destroyed with the area.
    RowListModel<ChecklistRow> m_checklistRows{this};
    int m_selectedWorkId{0};
    int m_workAssetSelectedCount{0};
    RowListModel<WorkAssetChoice> m_workAssetChoices{this};
    QString m_workDue;
    RowListModel<GridRow> m_workGridRows{this};
    // Starts at -1 and not at 0, so a first setWorkGridSortColumn(0) counts as a change and
    // signals. With 0 as the initial value that call would be dropped by the equality test.
    int m_workGridSortColumn{-1};
    int m_scopeHintLevel{0};
    QString m_scopeHintAction;
    bool m_scopeHintVisible{false};
    QString m_scopeHintText;
    int m_impactCertificateCount{0};
    // Starts at 1, so writeImpactDepth(1) on a new object emits nothing, while setImpactDepth(1)
    // still invokes its callback.
    int m_impactDepth{1};
    int m_impactDomainCount{0};
    int m_impactFilter{0};
    int m_impactIgnoredCount{0};
    int m_impactServerCount{0};
    int m_impactServiceCount{0};
    int m_impactShownCount{0};
    int m_impactTotalCount{0};
    int m_impactWebsiteCount{0};
    RowListModel<ImpactRow> m_impactRows{this};
    bool m_impactTruncated{false};
    RowListModel<WorkRow> m_workRows{this};
    // The initial text belongs together with the index 0 below. Changing one of the two defaults
    // alone would make a new form start with a kind and an index that disagree.
    QString m_workKind{QStringLiteral("change")};
    int m_workKindIndex{0};
    QString m_workNotes;
    QString m_workOwner;
    QString m_workPriority{QStringLiteral("P2")};
    int m_workProjectSelectedCount{0};
    RowListModel<WorkProjectChoice> m_workProjectChoices{this};
    int m_workServerSelectedCount{0};
    RowListModel<WorkServerChoice> m_workServerChoices{this};
    QString m_workStart;
    // Pairs with the initial workStatusIndex of 0 in the same way as the kind and its index.
    QString m_workStatus{QStringLiteral("inbox")};
    int m_workStatusIndex{0};
    QString m_workTitle;
    // Members are destroyed in reverse order of declaration, so the callbacks go before the models
    // and texts above them. Moving them further up would reverse that for the members they pass.
    Callback<int> m_archiveWork{this};
    Callback<int, QString> m_addChecklistItem{this};
    Callback<int> m_deleteChecklistItem{this};
    Callback<int, int> m_moveChecklistItem{this};
    Callback<int, bool> m_setChecklistItemDone{this};
    Callback<> m_refreshWork{this};
    Callback<int, QString, QString, QString, QString, QString, QString, QString, QString> m_saveWork{this};
    Callback<int, int> m_addImpactsToScope{this};
    Callback<int, bool> m_toggleWorkAsset{this};
    Callback<> m_showAllImpactSuggestions{this};
    // The slot's name matches the invokable setImpactDepth(), while the value itself is in
    // m_impactDepth. The two members differ by a single word, and only the latter backs the
    // property.
    Callback<int> m_setImpactDepth{this};
    Callback<int> m_ignoreImpact{this};
    Callback<> m_restoreIgnoredImpacts{this};
    Callback<int> m_setImpactFilter{this};
    Callback<int> m_addImpactToScope{this};
    Callback<QString, int, int, int> m_filterWork{this};
    Callback<int, bool> m_toggleWorkProject{this};
    Callback<int, QString> m_setWorkStatus{this};
    Callback<int> m_selectWork{this};
    Callback<int, bool> m_toggleWorkServer{this};
};

}  // namespace pelvo
