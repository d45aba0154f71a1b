#pragma once

// The work page: the work list in its two views and the editor of one work
// item with its scope (its checklist and the review of its potential impact
// have areas of their own, `app.checklist` and `app.impact`). The invokable
// methods are the handlers (`app.work.saveWork()`); they are virtual so
// that the QML tests can record them. Record ids cross to QML as 64-bit
// numbers and come back unchanged.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "main/window/app_cells.h"
#include "main/window/property.h"
#include "main/window/read_failure.h"
#include "main/window/row_list_model.h"
#include "main/window/rows.h"
#include "main/window/view_wait.h"
#include "main/window/workspace_cells.h"
#include "main/work/work_orders.h"
#include "main/work/work_page_read.h"
#include "storage/app_error.h"
#include "storage/change_detector.h"
#include "storage/sqlite.h"
#include "storage/work_items.h"
#include "workspace/calendar_clock.h"

struct sqlite3;

namespace pelvo {

class AppWindowInterface;
struct WorkItemRecord;

class WorkController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the window")
    // What the page shows and how it filters; kept here so that it outlives the page.
    Q_PROPERTY(bool workTableView MEMBER m_workTableView NOTIFY workTableViewChanged)
    Q_PROPERTY(QString workSearchText MEMBER m_workSearchText NOTIFY workSearchTextChanged)
    Q_PROPERTY(int workKindFilter MEMBER m_workKindFilter NOTIFY workKindFilterChanged)
    Q_PROPERTY(int workStatusFilter MEMBER m_workStatusFilter NOTIFY workStatusFilterChanged)
    Q_PROPERTY(int workSort MEMBER m_workSort NOTIFY workSortChanged)
    Q_PROPERTY(double workInboxScrollY MEMBER m_workInboxScrollY NOTIFY workInboxScrollYChanged)
    Q_PROPERTY(bool workScrollResetPending MEMBER m_workScrollResetPending NOTIFY workScrollResetPendingChanged)
    // The kinds and statuses the editor and the filters offer, as stored
    // words and as labels, in one order.
    Q_PROPERTY(QStringList workKindWords READ workKindWords CONSTANT)
    Q_PROPERTY(QStringList workKindLabels READ workKindLabels CONSTANT)
    Q_PROPERTY(QStringList workStatusWords READ workStatusWords CONSTANT)
    Q_PROPERTY(QStringList workStatusLabels READ workStatusLabels CONSTANT)
    // The lists.
    Q_PROPERTY(pelvo::RowListModelBase* workRows READ workRowsModel CONSTANT)
    Q_PROPERTY(pelvo::RowListModelBase* workGridRows READ workGridRowsModel CONSTANT)
    Q_PROPERTY(int workGridSortColumn READ workGridSortColumn WRITE setWorkGridSortColumn NOTIFY workGridSortColumnChanged)
    // The editor.
    Q_PROPERTY(qint64 selectedWorkId READ selectedWorkId WRITE setSelectedWorkId NOTIFY selectedWorkIdChanged)
    Q_PROPERTY(QString workTitle MEMBER m_workTitle NOTIFY workTitleChanged)
    Q_PROPERTY(QString workKind MEMBER m_workKind NOTIFY workKindChanged)
    Q_PROPERTY(int workKindIndex MEMBER m_workKindIndex NOTIFY workKindIndexChanged)
    Q_PROPERTY(QString workStatus MEMBER m_workStatus NOTIFY workStatusChanged)
    Q_PROPERTY(int workStatusIndex MEMBER m_workStatusIndex NOTIFY workStatusIndexChanged)
    Q_PROPERTY(QString workPriority MEMBER m_workPriority NOTIFY workPriorityChanged)
    Q_PROPERTY(QString workOwner MEMBER m_workOwner NOTIFY workOwnerChanged)
    Q_PROPERTY(QString workStart MEMBER m_workStart NOTIFY workStartChanged)
    Q_PROPERTY(QString workDue MEMBER m_workDue NOTIFY workDueChanged)
    Q_PROPERTY(QString workNotes MEMBER m_workNotes NOTIFY workNotesChanged)
    Q_PROPERTY(pelvo::RowListModelBase* workProjectChoices READ workProjectChoicesModel CONSTANT)
    Q_PROPERTY(pelvo::RowListModelBase* workServerChoices READ workServerChoicesModel CONSTANT)
    Q_PROPERTY(pelvo::RowListModelBase* workAssetChoices READ workAssetChoicesModel CONSTANT)
    Q_PROPERTY(int workProjectSelectedCount MEMBER m_workProjectSelectedCount NOTIFY workProjectSelectedCountChanged)
    Q_PROPERTY(int workServerSelectedCount MEMBER m_workServerSelectedCount NOTIFY workServerSelectedCountChanged)
    Q_PROPERTY(int workAssetSelectedCount MEMBER m_workAssetSelectedCount NOTIFY workAssetSelectedCountChanged)
    // Readiness: the warnings (or the all-clear), whether there are any, and
    // the suggested next step (1 scope, 2 impact, 3 owner, 4 due date, 0 none).
    Q_PROPERTY(QString scopeHintText MEMBER m_scopeHintText NOTIFY scopeHintTextChanged)
    Q_PROPERTY(bool scopeHintVisible MEMBER m_scopeHintVisible NOTIFY scopeHintVisibleChanged)
    Q_PROPERTY(int scopeHintLevel MEMBER m_scopeHintLevel NOTIFY scopeHintLevelChanged)
    Q_PROPERTY(QString scopeHintAction MEMBER m_scopeHintAction NOTIFY scopeHintActionChanged)

public:
    explicit WorkController(AppWindowInterface& app);
    Q_DISABLE_COPY_MOVE(WorkController)

    void attach(WorkspaceDb db, std::shared_ptr<WorkListState> list);

    // Reads the work items again into both lists, as the list state asks.
    // A failed read leaves both lists as they were.
    Status refreshList();
    // The change check's try of a search or filter another program's lock
    // refused (filterWork); nothing while none waits.
    void refreshWaitingView();
    // The work page was shown: the editor starts as a new item the first
    // time (its choice lists read then), and the list is read again.
    Status showPage();
    // Whether showPage would read nothing: the editor was read and the list
    // is current.
    [[nodiscard]] Result<bool> pageCurrent() const;
    // The day the list's due buckets are made for now.
    [[nodiscard]] std::string listDay() const;
    [[nodiscard]] bool editorRead() const { return m_editorRead; }
    // Keeps what `read_work_page` read on another connection, as if read
    // here: only while nothing moved here since that read began.
    Status takePageRead(WorkPageRead read);
    // Choice lists, impact settings and review, and readiness of an item
    // (0: a new item, nothing ticked, no impact); the impact review's
    // decisions change the scope and read it again here.
    Status loadScope(qint64 workId);
    // The selected item's scope read again after a change to it; a failed
    // read empties the editor rather than keep the scope from before.
    Status rereadScope();

    [[nodiscard]] RowListModel<WorkRow>& workRows() { return m_workRows; }
    [[nodiscard]] RowListModelBase* workRowsModel() { return &m_workRows; }
    [[nodiscard]] RowListModel<GridRow>& workGridRows() { return m_workGridRows; }
    [[nodiscard]] RowListModelBase* workGridRowsModel() { return &m_workGridRows; }
    [[nodiscard]] int workGridSortColumn() const { return m_workGridSortColumn; }
    void setWorkGridSortColumn(int value) { assign_property(this, m_workGridSortColumn, value, &WorkController::workGridSortColumnChanged); }
    [[nodiscard]] qint64 selectedWorkId() const { return m_selectedWorkId; }
    void setSelectedWorkId(qint64 value) { assign_property(this, m_selectedWorkId, value, &WorkController::selectedWorkIdChanged); }
    [[nodiscard]] RowListModel<WorkProjectChoice>& workProjectChoices() { return m_workProjectChoices; }
    [[nodiscard]] RowListModelBase* workProjectChoicesModel() { return &m_workProjectChoices; }
    [[nodiscard]] RowListModel<WorkServerChoice>& workServerChoices() { return m_workServerChoices; }
    [[nodiscard]] RowListModelBase* workServerChoicesModel() { return &m_workServerChoices; }
    [[nodiscard]] RowListModel<WorkAssetChoice>& workAssetChoices() { return m_workAssetChoices; }
    [[nodiscard]] RowListModelBase* workAssetChoicesModel() { return &m_workAssetChoices; }

    [[nodiscard]] static QStringList workKindWords();
    [[nodiscard]] static QStringList workKindLabels();
    [[nodiscard]] static QStringList workStatusWords();
    [[nodiscard]] static QStringList workStatusLabels();

    // Reads of the plain properties, for start-up and the tests.
    [[nodiscard]] bool workTableView() const { return m_workTableView; }
    [[nodiscard]] const QString& workTitle() const { return m_workTitle; }
    [[nodiscard]] const QString& workKind() const { return m_workKind; }
    [[nodiscard]] int workKindIndex() const { return m_workKindIndex; }
    [[nodiscard]] const QString& workStatus() const { return m_workStatus; }
    [[nodiscard]] int workStatusIndex() const { return m_workStatusIndex; }
    [[nodiscard]] const QString& workPriority() const { return m_workPriority; }
    [[nodiscard]] const QString& workOwner() const { return m_workOwner; }
    [[nodiscard]] const QString& workStart() const { return m_workStart; }
    [[nodiscard]] const QString& workDue() const { return m_workDue; }
    [[nodiscard]] const QString& workNotes() const { return m_workNotes; }
    [[nodiscard]] int workProjectSelectedCount() const { return m_workProjectSelectedCount; }
    [[nodiscard]] int workServerSelectedCount() const { return m_workServerSelectedCount; }
    [[nodiscard]] int workAssetSelectedCount() const { return m_workAssetSelectedCount; }
    [[nodiscard]] const QString& scopeHintText() const { return m_scopeHintText; }
    [[nodiscard]] bool scopeHintVisible() const { return m_scopeHintVisible; }
    [[nodiscard]] int scopeHintLevel() const { return m_scopeHintLevel; }
    [[nodiscard]] const QString& scopeHintAction() const { return m_scopeHintAction; }

    // "+  New work": an empty editor whose scope offers every choice unticked
    // and shows no impact; the lists and filters stay.
    Q_INVOKABLE virtual void refreshWork();
    // Every edit of the search or choice of a filter or order, with all four.
    // The lists again by the page's search text, filters and sort.
    Q_INVOKABLE virtual void filterWork();
    // Loads an active item into the editor; another id changes nothing.
    Q_INVOKABLE virtual void selectWork(qint64 workId);
    // Stores the editor (selectedWorkId below 1: a new item) with its ticked scope.
    Q_INVOKABLE virtual void saveWork();
    Q_INVOKABLE virtual void archiveWork(qint64 workId);
    // A status word ("in_progress") for one item, from its row.
    Q_INVOKABLE virtual void setWorkStatus(qint64 workId, const QString& status);
    // Ticks a project, server or resource of the editor's scope by id;
    // nothing is stored until the item is saved.
    Q_INVOKABLE virtual void toggleWorkProject(qint64 id, bool checked);
    Q_INVOKABLE virtual void toggleWorkServer(qint64 id, bool checked);
    Q_INVOKABLE virtual void toggleWorkAsset(qint64 id, bool checked);

signals:
    void workTableViewChanged();
    void workSearchTextChanged();
    void workKindFilterChanged();
    void workStatusFilterChanged();
    void workSortChanged();
    void workInboxScrollYChanged();
    void workScrollResetPendingChanged();
    void workGridSortColumnChanged();
    void selectedWorkIdChanged();
    void workTitleChanged();
    void workKindChanged();
    void workKindIndexChanged();
    void workStatusChanged();
    void workStatusIndexChanged();
    void workPriorityChanged();
    void workOwnerChanged();
    void workStartChanged();
    void workDueChanged();
    void workNotesChanged();
    void workProjectSelectedCountChanged();
    void workServerSelectedCountChanged();
    void workAssetSelectedCountChanged();
    void scopeHintTextChanged();
    void scopeHintVisibleChanged();
    void scopeHintLevelChanged();
    void scopeHintActionChanged();

private:
    template <class T, class U>
    void set(T& member, U&& value, void (WorkController::*changed)())
    {
        assign_property(this, member, std::forward<U>(value), changed);
    }
    [[nodiscard]] sqlite3* db() const;
    [[nodiscard]] bool attached() const { return m_db != nullptr; }
    // The editor's choice lists were read (refreshWork), so a page shown
    // again keeps what the user left in it.
    bool m_editorRead = false;
    // The item chosen last could not be read: the editor is empty, saves are refused.
    ReadFailure m_itemRead;
    // The editor back to a new item, its choice lists from `read` when given.
    void resetEditor(const NewWorkScope* read);
    // The editor back to a new item with no scope to tick, after a failed
    // read: nothing of one item stays under another's title.
    void dropEditor();
    void resetFields();
    // The editor's fields from a stored item.
    void showInEditor(const WorkItemRecord& item);
    // The choice lists with their counts.
    void showScope(const WorkScopeChoices& choices, const std::vector<AssetScopeChoice>& assets);
    // Empties the three choice lists, their counts and the impact review.
    void clearScope();
    // Loads an active item into the editor; false when there is none, an
    // error when a read of it failed (the editor then dropped).
    Result<bool> reloadItem(qint64 workId, bool withChecklist);

    // The stored items, read again only when a table the list reads moved,
    // another connection committed or the local day (the due buckets) moved:
    // a keystroke in the filter picks from the last read.
    Status readListIfMoved();
    void keepList(WorkListRead read);
    // The positions of the last read in the list's order and in the
    // table's, made again only after a read or when the order changed.
    void orderList();

    AppWindowInterface& m_app;
    WorkspaceDb m_db;
    std::shared_ptr<WorkListState> m_list = std::make_shared<WorkListState>();
    SystemCalendarClock m_listClock;
    // A search or filter the lock refused, until the change check shows it.
    ViewWait<> m_viewWait;
    std::optional<db::ReadStamp> m_listStamp;
    std::string m_listDay;
    std::vector<WorkItemRecord> m_listItems;
    // Of each item read: the texts a search looks in, its list row and its
    // table row, made with the read, so that a keystroke only picks.
    std::vector<WorkSearchTexts> m_listTexts;
    QList<WorkRow> m_listRows;
    QList<GridRow> m_listGridRows;
    // The list's order (by sort mode) and the table's (by its column, ties
    // in the list's order), with what each was made for.
    std::vector<std::size_t> m_listOrder;
    std::optional<std::int32_t> m_listOrderMode;
    std::vector<std::size_t> m_gridOrder;
    std::optional<std::pair<std::int32_t, int>> m_gridOrderFor;
    // Which items of the read each list shows, while it shows them in the
    // order above: the next filter only takes out and puts in rows.
    std::optional<std::vector<bool>> m_listShown;
    std::optional<std::vector<bool>> m_gridShown;

    bool m_workTableView{true};
    QString m_workSearchText;
    int m_workKindFilter{0};
    int m_workStatusFilter{0};
    int m_workSort{0};
    double m_workInboxScrollY{0.0};
    bool m_workScrollResetPending{false};

    RowListModel<WorkRow> m_workRows{this};
    RowListModel<GridRow> m_workGridRows{this};
    int m_workGridSortColumn{-1};

    qint64 m_selectedWorkId{0};
    QString m_workTitle;
    QString m_workKind{QStringLiteral("change")};
    int m_workKindIndex{0};
    QString m_workStatus{QStringLiteral("inbox")};
    int m_workStatusIndex{0};
    QString m_workPriority{QStringLiteral("P2")};
    QString m_workOwner;
    QString m_workStart;
    QString m_workDue;
    QString m_workNotes;
    RowListModel<WorkProjectChoice> m_workProjectChoices{this};
    RowListModel<WorkServerChoice> m_workServerChoices{this};
    RowListModel<WorkAssetChoice> m_workAssetChoices{this};
    int m_workProjectSelectedCount{0};
    int m_workServerSelectedCount{0};
    int m_workAssetSelectedCount{0};

    QString m_scopeHintText{QStringLiteral("Add a project or resource scope")};
    bool m_scopeHintVisible{true};
    int m_scopeHintLevel{1};
    QString m_scopeHintAction{QStringLiteral("Review scope")};
};

}  // namespace pelvo
