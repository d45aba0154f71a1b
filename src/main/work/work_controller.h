#pragma once

#include <QObject>

#include "main/window/property.h"
#include <QtQml/qqmlregistration.h>
#include <QString>
#include <QStringList>

#include "main/window/row_list_model.h"
#include "main/window/rows.h"

namespace pelvo {

class AppWindowInterface;

// The work list and its editor.
class WorkController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the window")
    Q_PROPERTY(bool checklistDialogOpen READ checklistDialogOpen WRITE setChecklistDialogOpen NOTIFY checklistDialogOpenChanged)
    Q_PROPERTY(pelvo::RowListModelBase* checklistRows READ checklistRowsModel CONSTANT)
    Q_PROPERTY(int selectedWorkId READ selectedWorkId WRITE setSelectedWorkId NOTIFY selectedWorkIdChanged)
    Q_PROPERTY(int workAssetSelectedCount READ workAssetSelectedCount WRITE setWorkAssetSelectedCount NOTIFY workAssetSelectedCountChanged)
    Q_PROPERTY(pelvo::RowListModelBase* workAssetChoices READ workAssetChoicesModel CONSTANT)
    Q_PROPERTY(pelvo::RowListModelBase* workGridRows READ workGridRowsModel CONSTANT)
    Q_PROPERTY(int workGridSortColumn READ workGridSortColumn WRITE setWorkGridSortColumn NOTIFY workGridSortColumnChanged)
    Q_PROPERTY(int scopeHintLevel READ scopeHintLevel WRITE setScopeHintLevel NOTIFY scopeHintLevelChanged)
    Q_PROPERTY(QString scopeHintAction READ scopeHintAction WRITE setScopeHintAction NOTIFY scopeHintActionChanged)
    Q_PROPERTY(bool scopeHintVisible READ scopeHintVisible WRITE setScopeHintVisible NOTIFY scopeHintVisibleChanged)
    Q_PROPERTY(QString scopeHintText READ scopeHintText WRITE setScopeHintText NOTIFY scopeHintTextChanged)
    Q_PROPERTY(int impactDepth READ impactDepth WRITE writeImpactDepth NOTIFY impactDepthChanged)
    Q_PROPERTY(pelvo::RowListModelBase* workRows READ workRowsModel CONSTANT)
    Q_PROPERTY(QString workKind READ workKind WRITE setWorkKind NOTIFY workKindChanged)
    Q_PROPERTY(QString workPriority READ workPriority WRITE setWorkPriority NOTIFY workPriorityChanged)
    Q_PROPERTY(int workProjectSelectedCount READ workProjectSelectedCount WRITE setWorkProjectSelectedCount NOTIFY workProjectSelectedCountChanged)
    Q_PROPERTY(pelvo::RowListModelBase* workProjectChoices READ workProjectChoicesModel CONSTANT)
    Q_PROPERTY(int workServerSelectedCount READ workServerSelectedCount WRITE setWorkServerSelectedCount NOTIFY workServerSelectedCountChanged)
    Q_PROPERTY(pelvo::RowListModelBase* workServerChoices READ workServerChoicesModel CONSTANT)
    Q_PROPERTY(QString workStatus READ workStatus WRITE writeWorkStatus NOTIFY workStatusChanged)
    Q_PROPERTY(QString workTitle READ workTitle WRITE setWorkTitle NOTIFY workTitleChanged)

public:
    explicit WorkController(AppWindowInterface& app);
    Q_DISABLE_COPY_MOVE(WorkController)

    [[nodiscard]] bool checklistDialogOpen() const { return m_checklistDialogOpen; }
    void setChecklistDialogOpen(bool value) { assign_property(this, m_checklistDialogOpen, value, &WorkController::checklistDialogOpenChanged); }
    [[nodiscard]] RowListModel<ChecklistRow>& checklistRows() { return m_checklistRows; }
    [[nodiscard]] RowListModelBase* checklistRowsModel() { return &m_checklistRows; }
    [[nodiscard]] int selectedWorkId() const { return m_selectedWorkId; }
    void setSelectedWorkId(int value) { assign_property(this, m_selectedWorkId, value, &WorkController::selectedWorkIdChanged); }
    [[nodiscard]] int workAssetSelectedCount() const { return m_workAssetSelectedCount; }
    void setWorkAssetSelectedCount(int value) { assign_property(this, m_workAssetSelectedCount, value, &WorkController::workAssetSelectedCountChanged); }
    [[nodiscard]] RowListModel<WorkAssetChoice>& workAssetChoices() { return m_workAssetChoices; }
    [[nodiscard]] RowListModelBase* workAssetChoicesModel() { return &m_workAssetChoices; }
    [[nodiscard]] RowListModel<GridRow>& workGridRows() { return m_workGridRows; }
    [[nodiscard]] RowListModelBase* workGridRowsModel() { return &m_workGridRows; }
    [[nodiscard]] int workGridSortColumn() const { return m_workGridSortColumn; }
    void setWorkGridSortColumn(int value) { assign_property(this, m_workGridSortColumn, value, &WorkController::workGridSortColumnChanged); }
    [[nodiscard]] int scopeHintLevel() const { return m_scopeHintLevel; }
    void setScopeHintLevel(int value) { assign_property(this, m_scopeHintLevel, value, &WorkController::scopeHintLevelChanged); }
    [[nodiscard]] const QString& scopeHintAction() const { return m_scopeHintAction; }
    void setScopeHintAction(const QString& value) { assign_property(this, m_scopeHintAction, value, &WorkController::scopeHintActionChanged); }
    [[nodiscard]] bool scopeHintVisible() const { return m_scopeHintVisible; }
    void setScopeHintVisible(bool value) { assign_property(this, m_scopeHintVisible, value, &WorkController::scopeHintVisibleChanged); }
    [[nodiscard]] const QString& scopeHintText() const { return m_scopeHintText; }
    void setScopeHintText(const QString& value) { assign_property(this, m_scopeHintText, value, &WorkController::scopeHintTextChanged); }
    [[nodiscard]] int impactDepth() const { return m_impactDepth; }
    void writeImpactDepth(int value)
    {
        if (m_impactDepth == value)
            return;
        m_impactDepth = value;
        emit impactDepthChanged();
    }
    [[nodiscard]] RowListModel<WorkRow>& workRows() { return m_workRows; }
    [[nodiscard]] RowListModelBase* workRowsModel() { return &m_workRows; }
    [[nodiscard]] const QString& workKind() const { return m_workKind; }
    void setWorkKind(const QString& value) { assign_property(this, m_workKind, value, &WorkController::workKindChanged); }
    [[nodiscard]] const QString& workPriority() const { return m_workPriority; }
    void setWorkPriority(const QString& value) { assign_property(this, m_workPriority, value, &WorkController::workPriorityChanged); }
    [[nodiscard]] int workProjectSelectedCount() const { return m_workProjectSelectedCount; }
    void setWorkProjectSelectedCount(int value) { assign_property(this, m_workProjectSelectedCount, value, &WorkController::workProjectSelectedCountChanged); }
    [[nodiscard]] RowListModel<WorkProjectChoice>& workProjectChoices() { return m_workProjectChoices; }
    [[nodiscard]] RowListModelBase* workProjectChoicesModel() { return &m_workProjectChoices; }
    [[nodiscard]] int workServerSelectedCount() const { return m_workServerSelectedCount; }
    void setWorkServerSelectedCount(int value) { assign_property(this, m_workServerSelectedCount, value, &WorkController::workServerSelectedCountChanged); }
    [[nodiscard]] RowListModel<WorkServerChoice>& workServerChoices() { return m_workServerChoices; }
    [[nodiscard]] RowListModelBase* workServerChoicesModel() { return &m_workServerChoices; }
    [[nodiscard]] const QString& workStatus() const { return m_workStatus; }
    void writeWorkStatus(const QString& value)
    {
        if (m_workStatus == value)
            return;
        m_workStatus = value;
        emit workStatusChanged();
    }
    [[nodiscard]] const QString& workTitle() const { return m_workTitle; }
    void setWorkTitle(const QString& value) { assign_property(this, m_workTitle, value, &WorkController::workTitleChanged); }
    // Empties the work editor: a new item, nothing in scope.
    Q_INVOKABLE void refreshWork();
    // The work page is not built yet: announced through `requested` and
    // refused on the status line.
    Q_INVOKABLE void selectWork(int workId);
    // Ticks a project, server or resource of the editor's scope by id.
    Q_INVOKABLE void toggleWorkProject(int id, bool checked);
    Q_INVOKABLE void toggleWorkServer(int id, bool checked);
    Q_INVOKABLE void toggleWorkAsset(int id, bool checked);

signals:
    // A call of the work page, as "selectWork 42".
    void requested(const QString& call);
    void checklistDialogOpenChanged();
    void selectedWorkIdChanged();
    void workAssetSelectedCountChanged();
    void workGridSortColumnChanged();
    void scopeHintLevelChanged();
    void scopeHintActionChanged();
    void scopeHintVisibleChanged();
    void scopeHintTextChanged();
    void impactDepthChanged();
    void workKindChanged();
    void workPriorityChanged();
    void workProjectSelectedCountChanged();
    void workServerSelectedCountChanged();
    void workStatusChanged();
    void workTitleChanged();

private:
    AppWindowInterface& m_app;
    bool m_checklistDialogOpen{false};
    RowListModel<ChecklistRow> m_checklistRows{this};
    int m_selectedWorkId{0};
    int m_workAssetSelectedCount{0};
    RowListModel<WorkAssetChoice> m_workAssetChoices{this};
    RowListModel<GridRow> m_workGridRows{this};
    int m_workGridSortColumn{-1};
    int m_scopeHintLevel{0};
    QString m_scopeHintAction;
    bool m_scopeHintVisible{false};
    QString m_scopeHintText;
    int m_impactDepth{1};
    RowListModel<WorkRow> m_workRows{this};
    QString m_workKind{QStringLiteral("change")};
    QString m_workPriority{QStringLiteral("P2")};
    int m_workProjectSelectedCount{0};
    RowListModel<WorkProjectChoice> m_workProjectChoices{this};
    int m_workServerSelectedCount{0};
    RowListModel<WorkServerChoice> m_workServerChoices{this};
    QString m_workStatus{QStringLiteral("inbox")};
    QString m_workTitle;
};

}  // namespace pelvo
