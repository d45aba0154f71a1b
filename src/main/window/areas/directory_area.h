/*
 * Holds what the asset directory, its details panel, the reference search, the reminders and the
 * handover gaps show, and carries user actions back to C++. Data flows in through two routes:
 * single values through setters that signal a change, and lists through row models that C++ fills
 * in place. Actions flow out through callback slots whose handlers are installed separately. The
 * object computes nothing itself, so counts, summaries, filters and rows agree only if the code
 * that writes them keeps them in step.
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

// The two kinds of property behave differently. A plain value has a change signal, so bindings
// follow each new value. A row model is CONSTANT because its address stays the same, and changes
// to its rows have to be announced by the model itself.
class DirectoryArea final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the window")
    Q_PROPERTY(int openReminderCount READ openReminderCount WRITE setOpenReminderCount NOTIFY openReminderCountChanged)
    Q_PROPERTY(pelvo::RowListModelBase* directoryBusinessRows READ directoryBusinessRowsModel CONSTANT)
    Q_PROPERTY(bool assetDetailsAvailable READ assetDetailsAvailable WRITE setAssetDetailsAvailable NOTIFY assetDetailsAvailableChanged)
    Q_PROPERTY(QList<qreal> directoryColumnWidths READ directoryColumnWidths WRITE setDirectoryColumnWidths NOTIFY directoryColumnWidthsChanged)
    Q_PROPERTY(QString directorySummary READ directorySummary WRITE setDirectorySummary NOTIFY directorySummaryChanged)
    Q_PROPERTY(pelvo::RowListModelBase* assetDetailFields READ assetDetailFieldsModel CONSTANT)
    Q_PROPERTY(QString assetDetailLine1 READ assetDetailLine1 WRITE setAssetDetailLine1 NOTIFY assetDetailLine1Changed)
    Q_PROPERTY(pelvo::RowListModelBase* assetDetailLinks READ assetDetailLinksModel CONSTANT)
    Q_PROPERTY(QString assetDetailLine2 READ assetDetailLine2 WRITE setAssetDetailLine2 NOTIFY assetDetailLine2Changed)
    Q_PROPERTY(QString selectedAssetKey READ selectedAssetKey WRITE setSelectedAssetKey NOTIFY selectedAssetKeyChanged)
    Q_PROPERTY(QString assetDetailLine3 READ assetDetailLine3 WRITE setAssetDetailLine3 NOTIFY assetDetailLine3Changed)
    Q_PROPERTY(QString assetDetailLine4 READ assetDetailLine4 WRITE setAssetDetailLine4 NOTIFY assetDetailLine4Changed)
    Q_PROPERTY(bool assetDetailsOpen READ assetDetailsOpen WRITE setAssetDetailsOpen NOTIFY assetDetailsOpenChanged)
    Q_PROPERTY(QString assetDetailLine5 READ assetDetailLine5 WRITE setAssetDetailLine5 NOTIFY assetDetailLine5Changed)
    Q_PROPERTY(QString assetDetailLine6 READ assetDetailLine6 WRITE setAssetDetailLine6 NOTIFY assetDetailLine6Changed)
    Q_PROPERTY(QString directoryError READ directoryError WRITE setDirectoryError NOTIFY directoryErrorChanged)
    Q_PROPERTY(bool directoryLayoutFlag READ directoryLayoutFlag WRITE setDirectoryLayoutFlag NOTIFY directoryLayoutFlagChanged)
    Q_PROPERTY(int handoverGapCount READ handoverGapCount WRITE setHandoverGapCount NOTIFY handoverGapCountChanged)
    Q_PROPERTY(pelvo::RowListModelBase* handoverGapRows READ handoverGapRowsModel CONSTANT)
    Q_PROPERTY(bool handoverGapsOnly READ handoverGapsOnly WRITE setHandoverGapsOnly NOTIFY handoverGapsOnlyChanged)
    Q_PROPERTY(bool workspaceHasAssets READ workspaceHasAssets WRITE setWorkspaceHasAssets NOTIFY workspaceHasAssetsChanged)
    Q_PROPERTY(QStringList directoryRowKeys READ directoryRowKeys WRITE setDirectoryRowKeys NOTIFY directoryRowKeysChanged)
    Q_PROPERTY(QString directorySearchText READ directorySearchText WRITE setDirectorySearchText NOTIFY directorySearchTextChanged)
    Q_PROPERTY(pelvo::RowListModelBase* flaggedAssetRows READ flaggedAssetRowsModel CONSTANT)
    Q_PROPERTY(pelvo::RowListModelBase* assetDetailEntries READ assetDetailEntriesModel CONSTANT)
    Q_PROPERTY(int reminderFilter READ reminderFilter WRITE setReminderFilter NOTIFY reminderFilterChanged)
    Q_PROPERTY(QString expiryReviewKey READ expiryReviewKey WRITE setExpiryReviewKey NOTIFY expiryReviewKeyChanged)
    Q_PROPERTY(pelvo::RowListModelBase* reminderRows READ reminderRowsModel CONSTANT)
    Q_PROPERTY(QString directoryMatchSummary READ directoryMatchSummary WRITE setDirectoryMatchSummary NOTIFY directoryMatchSummaryChanged)
    Q_PROPERTY(pelvo::RowListModelBase* directoryGridRows READ directoryGridRowsModel CONSTANT)
    Q_PROPERTY(bool searchOpen READ searchOpen WRITE setSearchOpen NOTIFY searchOpenChanged)
    Q_PROPERTY(QString referenceSearch READ referenceSearch WRITE setReferenceSearch NOTIFY referenceSearchChanged)
    Q_PROPERTY(pelvo::RowListModelBase* referenceSearchRows READ referenceSearchRowsModel CONSTANT)
    Q_PROPERTY(QString referenceSearchSummary READ referenceSearchSummary WRITE setReferenceSearchSummary NOTIFY referenceSearchSummaryChanged)
    Q_PROPERTY(int directorySortColumn READ directorySortColumn WRITE setDirectorySortColumn NOTIFY directorySortColumnChanged)
    Q_PROPERTY(int directoryKindFilter READ directoryKindFilter WRITE setDirectoryKindFilter NOTIFY directoryKindFilterChanged)
    Q_PROPERTY(int searchSelectedIndex READ searchSelectedIndex WRITE setSearchSelectedIndex NOTIFY searchSelectedIndexChanged)
    Q_PROPERTY(bool directoryLayoutDirty READ directoryLayoutDirty WRITE setDirectoryLayoutDirty NOTIFY directoryLayoutDirtyChanged)
    Q_PROPERTY(bool directoryRefreshPending READ directoryRefreshPending WRITE setDirectoryRefreshPending NOTIFY directoryRefreshPendingChanged)

public:
    // There is no default for the parent, so a caller has to say who owns the object. The row
    // models and callback slots below receive this object when they are built.
    explicit DirectoryArea(QObject* parent) : QObject(parent) {}
    Q_DISABLE_COPY_MOVE(DirectoryArea)

    [[nodiscard]] int openReminderCount() const { return m_openReminderCount; }
    // The number is stored as given and not taken from reminderRows, so both have to be updated
    // together. As in the other setters, an equal value ends the call early and the signal comes
    // only after the member holds the new value.
    void setOpenReminderCount(int value)
    {
        if (m_openReminderCount == value)
            return;
        m_openReminderCount = value;
        emit openReminderCountChanged();
    }
    // The row lists come with two getters for one member. This one keeps the row type, so C++ can
    // fill the model with checked rows.
    [[nodiscard]] RowListModel<AssetListRow>& directoryBusinessRows() { return m_directoryBusinessRows; }
    // Gives QML the same model through its untyped base. It has to return the same member as the
    // typed getter, or the view would show a list that nobody fills.
    [[nodiscard]] RowListModelBase* directoryBusinessRowsModel() { return &m_directoryBusinessRows; }
    [[nodiscard]] bool assetDetailsAvailable() const { return m_assetDetailsAvailable; }
    // Separate from assetDetailsOpen: setting this to false does not close an open panel.
    void setAssetDetailsAvailable(bool value)
    {
        if (m_assetDetailsAvailable == value)
            return;
        m_assetDetailsAvailable = value;
        emit assetDetailsAvailableChanged();
    }
    [[nodiscard]] const QList<qreal>& directoryColumnWidths() const { return m_directoryColumnWidths; }
    // The list is replaced as a whole, so changing one width means writing back all of them.
    // Widths are compared as numbers without rounding, so going from 180 to 180.5 counts as a
    // change. The length is not checked, and directoryLayoutDirty is not set here.
    void setDirectoryColumnWidths(const QList<qreal>& value)
    {
        if (m_directoryColumnWidths == value)
            return;
        m_directoryColumnWidths = value;
        emit directoryColumnWidthsChanged();
    }
    // Returns a reference to the member. Copy it if the old text is still needed after the next
    // set.
    [[nodiscard]] const QString& directorySummary() const { return m_directorySummary; }
    // Qt treats a null and an empty string as equal, so going from one to the other emits nothing.
    void setDirectorySummary(const QString& value)
    {
        if (m_directorySummary == value)
            return;
        m_directorySummary = value;
        emit directorySummaryChanged();
    }
    [[nodiscard]] RowListModel<DetailFact>& assetDetailFields() { return m_assetDetailFields; }
    [[nodiscard]] RowListModelBase* assetDetailFieldsModel() { return &m_assetDetailFields; }
    [[nodiscard]] const QString& assetDetailLine1() const { return m_assetDetailLine1; }
    void setAssetDetailLine1(const QString& value)
    {
        if (m_assetDetailLine1 == value)
            return;
        m_assetDetailLine1 = value;
        emit assetDetailLine1Changed();
    }
    // Uses the same row type as assetDetailFields but is a model of its own, so emptying one list
    // leaves the other filled.
    [[nodiscard]] RowListModel<DetailFact>& assetDetailLinks() { return m_assetDetailLinks; }
    [[nodiscard]] RowListModelBase* assetDetailLinksModel() { return &m_assetDetailLinks; }
    [[nodiscard]] const QString& assetDetailLine2() const { return m_assetDetailLine2; }
    void setAssetDetailLine2(const QString& value)
    {
        if (m_assetDetailLine2 == value)
            return;
        m_assetDetailLine2 = value;
        emit assetDetailLine2Changed();
    }
    [[nodiscard]] const QString& selectedAssetKey() const { return m_selectedAssetKey; }
    // Only stores the key. It neither calls selectAsset nor reloads the details, so the lines,
    // fields and links still describe the earlier asset until they are written too. Writing the
    // key already held emits nothing and cannot serve to force a refresh.
    void setSelectedAssetKey(const QString& value)
    {
        if (m_selectedAssetKey == value)
            return;
        m_selectedAssetKey = value;
        emit selectedAssetKeyChanged();
    }
    [[nodiscard]] const QString& assetDetailLine3() const { return m_assetDetailLine3; }
    void setAssetDetailLine3(const QString& value)
    {
        if (m_assetDetailLine3 == value)
            return;
        m_assetDetailLine3 = value;
        emit assetDetailLine3Changed();
    }
    [[nodiscard]] const QString& assetDetailLine4() const { return m_assetDetailLine4; }
    void setAssetDetailLine4(const QString& value)
    {
        if (m_assetDetailLine4 == value)
            return;
        m_assetDetailLine4 = value;
        emit assetDetailLine4Changed();
    }
    [[nodiscard]] bool assetDetailsOpen() const { return m_assetDetailsOpen; }
    // Closing keeps the selected key and the detail content, so reopening shows the same asset
    // unless something was written in between.
    void setAssetDetailsOpen(bool value)
    {
        if (m_assetDetailsOpen == value)
            return;
        m_assetDetailsOpen = value;
        emit assetDetailsOpenChanged();
    }
    [[nodiscard]] const QString& assetDetailLine5() const { return m_assetDetailLine5; }
    void setAssetDetailLine5(const QString& value)
    {
        if (m_assetDetailLine5 == value)
            return;
        m_assetDetailLine5 = value;
        emit assetDetailLine5Changed();
    }
    [[nodiscard]] const QString& assetDetailLine6() const { return m_assetDetailLine6; }
    void setAssetDetailLine6(const QString& value)
    {
        if (m_assetDetailLine6 == value)
            return;
        m_assetDetailLine6 = value;
        emit assetDetailLine6Changed();
    }
    [[nodiscard]] const QString& directoryError() const { return m_directoryError; }
    // The text stays until another one is written. A later success has to clear it with an empty
    // string, since no other setter here does so.
    void setDirectoryError(const QString& value)
    {
        if (m_directoryError == value)
            return;
        m_directoryError = value;
        emit directoryErrorChanged();
    }
    [[nodiscard]] bool directoryLayoutFlag() const { return m_directoryLayoutFlag; }
    void setDirectoryLayoutFlag(bool value)
    {
        if (m_directoryLayoutFlag == value)
            return;
        m_directoryLayoutFlag = value;
        emit directoryLayoutFlagChanged();
    }
    [[nodiscard]] int handoverGapCount() const { return m_handoverGapCount; }
    // Independent of the rows in handoverGapRows: putting three rows into the model leaves the
    // count at its old value until this is called with 3.
    void setHandoverGapCount(int value)
    {
        if (m_handoverGapCount == value)
            return;
        m_handoverGapCount = value;
        emit handoverGapCountChanged();
    }
    [[nodiscard]] RowListModel<AssetListRow>& handoverGapRows() { return m_handoverGapRows; }
    [[nodiscard]] RowListModelBase* handoverGapRowsModel() { return &m_handoverGapRows; }
    [[nodiscard]] bool handoverGapsOnly() const { return m_handoverGapsOnly; }
    // Stores the choice without filtering anything. The rows change only when C++ reacts and fills
    // the model again.
    void setHandoverGapsOnly(bool value)
    {
        if (m_handoverGapsOnly == value)
            return;
        m_handoverGapsOnly = value;
        emit handoverGapsOnlyChanged();
    }
    [[nodiscard]] bool workspaceHasAssets() const { return m_workspaceHasAssets; }
    void setWorkspaceHasAssets(bool value)
    {
        if (m_workspaceHasAssets == value)
            return;
        m_workspaceHasAssets = value;
        emit workspaceHasAssetsChanged();
    }
    [[nodiscard]] const QStringList& directoryRowKeys() const { return m_directoryRowKeys; }
    // Order matters in the comparison, so the same keys in a new sequence count as a change. That
    // lets a list of keys follow a reordered grid, but the two are written separately and can
    // differ in between.
    void setDirectoryRowKeys(const QStringList& value)
    {
        if (m_directoryRowKeys == value)
            return;
        m_directoryRowKeys = value;
        emit directoryRowKeysChanged();
    }
    [[nodiscard]] const QString& directorySearchText() const { return m_directorySearchText; }
    // The text is kept as typed, with no trimming or change of case, so "Db" after "db" is a
    // change and emits the signal.
    void setDirectorySearchText(const QString& value)
    {
        if (m_directorySearchText == value)
            return;
        m_directorySearchText = value;
        emit directorySearchTextChanged();
    }
    // Flagged assets, handover gaps, businesses, detail entries and search results all use
    // AssetListRow. Because each has its own model, an asset that belongs in several lists needs a
    // row in each of them.
    [[nodiscard]] RowListModel<AssetListRow>& flaggedAssetRows() { return m_flaggedAssetRows; }
    [[nodiscard]] RowListModelBase* flaggedAssetRowsModel() { return &m_flaggedAssetRows; }
    [[nodiscard]] RowListModel<AssetListRow>& assetDetailEntries() { return m_assetDetailEntries; }
    [[nodiscard]] RowListModelBase* assetDetailEntriesModel() { return &m_assetDetailEntries; }
    [[nodiscard]] int reminderFilter() const { return m_reminderFilter; }
    // Accepts any number, so the code that reads the filter decides what an unknown value means.
    void setReminderFilter(int value)
    {
        if (m_reminderFilter == value)
            return;
        m_reminderFilter = value;
        emit reminderFilterChanged();
    }
    [[nodiscard]] const QString& expiryReviewKey() const { return m_expiryReviewKey; }
    // Remembers a key for the review, but reviewExpiry does not read it: that call gets its domain
    // as an argument.
    void setExpiryReviewKey(const QString& value)
    {
        if (m_expiryReviewKey == value)
            return;
        m_expiryReviewKey = value;
        emit expiryReviewKeyChanged();
    }
    [[nodiscard]] RowListModel<ReminderRow>& reminderRows() { return m_reminderRows; }
    [[nodiscard]] RowListModelBase* reminderRowsModel() { return &m_reminderRows; }
    [[nodiscard]] const QString& directoryMatchSummary() const { return m_directoryMatchSummary; }
    // Separate from directorySummary, so an update of one text leaves the other on screen
    // unchanged.
    void setDirectoryMatchSummary(const QString& value)
    {
        if (m_directoryMatchSummary == value)
            return;
        m_directoryMatchSummary = value;
        emit directoryMatchSummaryChanged();
    }
    [[nodiscard]] RowListModel<GridRow>& directoryGridRows() { return m_directoryGridRows; }
    [[nodiscard]] RowListModelBase* directoryGridRowsModel() { return &m_directoryGridRows; }
    [[nodiscard]] bool searchOpen() const { return m_searchOpen; }
    // Closing the search does not clear its text, results or selected index. They are still there
    // at the next opening unless they are reset.
    void setSearchOpen(bool value)
    {
        if (m_searchOpen == value)
            return;
        m_searchOpen = value;
        emit searchOpenChanged();
    }
    [[nodiscard]] const QString& referenceSearch() const { return m_referenceSearch; }
    // This text belongs to the reference search and is independent of directorySearchText, so
    // typing in one does not change the other.
    void setReferenceSearch(const QString& value)
    {
        if (m_referenceSearch == value)
            return;
        m_referenceSearch = value;
        emit referenceSearchChanged();
    }
    [[nodiscard]] RowListModel<AssetListRow>& referenceSearchRows() { return m_referenceSearchRows; }
    [[nodiscard]] RowListModelBase* referenceSearchRowsModel() { return &m_referenceSearchRows; }
    [[nodiscard]] const QString& referenceSearchSummary() const { return m_referenceSearchSummary; }
    void setReferenceSearchSummary(const QString& value)
    {
        if (m_referenceSearchSummary == value)
            return;
        m_referenceSearchSummary = value;
        emit referenceSearchSummaryChanged();
    }
    [[nodiscard]] int directorySortColumn() const { return m_directorySortColumn; }
    // Takes the value unchecked, including the -1 it starts with. The grid rows keep their order
    // until C++ sorts them and fills the model again.
    void setDirectorySortColumn(int value)
    {
        if (m_directorySortColumn == value)
            return;
        m_directorySortColumn = value;
        emit directorySortColumnChanged();
    }
    [[nodiscard]] int directoryKindFilter() const { return m_directoryKindFilter; }
    // Stored apart from the search text and the gaps switch, so a handler that rebuilds the rows
    // has to read all of them to apply the full filter.
    void setDirectoryKindFilter(int value)
    {
        if (m_directoryKindFilter == value)
            return;
        m_directoryKindFilter = value;
        emit directoryKindFilterChanged();
    }
    [[nodiscard]] int searchSelectedIndex() const { return m_searchSelectedIndex; }
    // Not limited to the number of results. With index 4 selected and a new search that finds two
    // rows, the index stays 4, so it has to be reset whenever the results are replaced.
    void setSearchSelectedIndex(int value)
    {
        if (m_searchSelectedIndex == value)
            return;
        m_searchSelectedIndex = value;
        emit searchSelectedIndexChanged();
    }
    [[nodiscard]] bool directoryLayoutDirty() const { return m_directoryLayoutDirty; }
    // Marks changes to the layout that are not saved yet. Neither the width setter sets it nor
    // saveDirectoryLayout clears it, so both are left to the code around this object.
    void setDirectoryLayoutDirty(bool value)
    {
        if (m_directoryLayoutDirty == value)
            return;
        m_directoryLayoutDirty = value;
        emit directoryLayoutDirtyChanged();
    }
    [[nodiscard]] bool directoryRefreshPending() const { return m_directoryRefreshPending; }
    // A flag and not a counter: setting it twice signals once, and a single false clears it
    // however many refreshes were asked for.
    void setDirectoryRefreshPending(bool value)
    {
        if (m_directoryRefreshPending == value)
            return;
        m_directoryRefreshPending = value;
        emit directoryRefreshPendingChanged();
    }
    // refresh-asset-details; installed by init_workspace_page
    Q_INVOKABLE void refreshAssetDetails() { m_refreshAssetDetails.invoke(); }
    // The action names no asset, so the handler has to find out for itself which one to reload.
    void onRefreshAssetDetails(Callback<>::Handler handler) { m_refreshAssetDetails.install(std::move(handler)); }
    // run-connection-action; installed by init_workspace_page
    Q_INVOKABLE void runConnectionAction(int index) { m_runConnectionAction.invoke(index); }
    // The index is passed on unchecked, and the handler has to make sure that it still fits the
    // current entries.
    void onRunConnectionAction(Callback<int>::Handler handler) { m_runConnectionAction.install(std::move(handler)); }
    // open-linked-resource; installed by init_workspace_page
    Q_INVOKABLE void openLinkedResource(const QString& key) { m_openLinkedResource.invoke(key); }
    void onOpenLinkedResource(Callback<QString>::Handler handler) { m_openLinkedResource.install(std::move(handler)); }
    // show-asset-on-map; installed by init_workspace_page
    Q_INVOKABLE void showAssetOnMap(const QString& key) { m_showAssetOnMap.invoke(key); }
    // Works on the key passed in, which need not be the selected asset.
    void onShowAssetOnMap(Callback<QString>::Handler handler) { m_showAssetOnMap.install(std::move(handler)); }
    // start-quick-action; installed by init_workspace_page
    Q_INVOKABLE void startQuickAction(int action) { m_startQuickAction.invoke(action); }
    void onStartQuickAction(Callback<int>::Handler handler) { m_startQuickAction.install(std::move(handler)); }
    // select-asset; installed by init_workspace_page
    Q_INVOKABLE void selectAsset(const QString& key) { m_selectAsset.invoke(key); }
    // The key goes to the handler only. selectedAssetKey changes when somebody writes it, so a
    // handler that does not do so leaves the old selection highlighted.
    void onSelectAsset(Callback<QString>::Handler handler) { m_selectAsset.install(std::move(handler)); }
    // open-asset-documentation; installed by init_workspace_page
    Q_INVOKABLE void openAssetDocumentation() { m_openAssetDocumentation.invoke(); }
    // Unlike the actions that take a key, this one leaves it to the handler to know whose
    // documentation is meant.
    void onOpenAssetDocumentation(Callback<>::Handler handler) { m_openAssetDocumentation.install(std::move(handler)); }
    // refresh-asset-directory; installed by init_workspace_page
    Q_INVOKABLE void refreshAssetDirectory() { m_refreshAssetDirectory.invoke(); }
    void onRefreshAssetDirectory(Callback<>::Handler handler) { m_refreshAssetDirectory.install(std::move(handler)); }
    // review-expiry; installed by init_workspace_page
    Q_INVOKABLE void reviewExpiry(const QString& domain, int action) { m_reviewExpiry.invoke(domain, action); }
    // The domain comes first and the action number second. Neither is checked on the way, so the
    // handler has to deal with an unknown action.
    void onReviewExpiry(Callback<QString, int>::Handler handler) { m_reviewExpiry.install(std::move(handler)); }
    // open-search-result; installed by init_workspace_page
    Q_INVOKABLE void openSearchResult(const QString& key) { m_openSearchResult.invoke(key); }
    // Gets the key of the result and not its position, so the call stays correct even if the
    // results are replaced or reordered meanwhile.
    void onOpenSearchResult(Callback<QString>::Handler handler) { m_openSearchResult.install(std::move(handler)); }
    // save-directory-layout; installed by init_workspace_page
    Q_INVOKABLE void saveDirectoryLayout() { m_saveDirectoryLayout.invoke(); }
    // No widths are passed along. The handler reads them from this object, so the property has to
    // hold the final widths before the call.
    void onSaveDirectoryLayout(Callback<>::Handler handler) { m_saveDirectoryLayout.install(std::move(handler)); }
    // poll-data-changes; installed by init_workspace_page
    Q_INVOKABLE void pollDataChanges() { m_pollDataChanges.invoke(); }
    // This object has no timer of its own, so polling happens only as often as the caller invokes
    // it.
    void onPollDataChanges(Callback<>::Handler handler) { m_pollDataChanges.install(std::move(handler)); }

    // Every callback slot of this object, in table order.
    void collectCallbacks(std::vector<CallbackEntry>& out)
    {
        // Each entry pairs the action's name and its installer's name with the address of the
        // slot. The entries are appended, so collecting twice into one vector gives duplicates,
        // and the addresses are valid only while this object lives. A slot left out here still
        // works from QML but is missing from the table.
        out.push_back({"refresh-asset-details", "init_workspace_page", &m_refreshAssetDetails});
        out.push_back({"run-connection-action", "init_workspace_page", &m_runConnectionAction});
        out.push_back({"open-linked-resource", "init_workspace_page", &m_openLinkedResource});
        out.push_back({"show-asset-on-map", "init_workspace_page", &m_showAssetOnMap});
        out.push_back({"start-quick-action", "init_workspace_page", &m_startQuickAction});
        out.push_back({"select-asset", "init_workspace_page", &m_selectAsset});
        out.push_back({"open-asset-documentation", "init_workspace_page", &m_openAssetDocumentation});
        out.push_back({"refresh-asset-directory", "init_workspace_page", &m_refreshAssetDirectory});
        out.push_back({"review-expiry", "init_workspace_page", &m_reviewExpiry});
        out.push_back({"open-search-result", "init_workspace_page", &m_openSearchResult});
        out.push_back({"save-directory-layout", "init_workspace_page", &m_saveDirectoryLayout});
        out.push_back({"poll-data-changes", "init_workspace_page", &m_pollDataChanges});
    }

signals:
    // Only the plain values have signals here. The row models have none, in line with their
    // CONSTANT properties.
    void openReminderCountChanged();
    void assetDetailsAvailableChanged();
    void directoryColumnWidthsChanged();
    void directorySummaryChanged();
    void assetDetailLine1Changed();
    void assetDetailLine2Changed();
    void selectedAssetKeyChanged();
    void assetDetailLine3Changed();
    void assetDetailLine4Changed();
    void assetDetailsOpenChanged();
    void assetDetailLine5Changed();
    void assetDetailLine6Changed();
    void directoryErrorChanged();
    void directoryLayoutFlagChanged();
    void handoverGapCountChanged();
    void handoverGapsOnlyChanged();
    void workspaceHasAssetsChanged();
    void directoryRowKeysChanged();
    void directorySearchTextChanged();
    void reminderFilterChanged();
    void expiryReviewKeyChanged();
    void directoryMatchSummaryChanged();
    void searchOpenChanged();
    void referenceSearchChanged();
    void referenceSearchSummaryChanged();
    void directorySortColumnChanged();
    void directoryKindFilterChanged();
    void searchSelectedIndexChanged();
    void directoryLayoutDirtyChanged();
    void directoryRefreshPendingChanged();

private:
    int m_openReminderCount{0};
    // The models are members and not separate heap objects, so the pointer QML receives lives
    // exactly as long as this object.
    RowListModel<AssetListRow> m_directoryBusinessRows{this};
    bool m_assetDetailsAvailable{false};
    // Starting widths for nine columns, 1200 in total. The inner braces form the list of values. A
    // new column needs an entry here, since no setter adds missing ones.
    QList<qreal> m_directoryColumnWidths{{180.0, 180.0, 100.0, 160.0, 120.0, 120.0, 140.0, 100.0, 100.0}};
    QString m_directorySummary;
    RowListModel<DetailFact> m_assetDetailFields{this};
    QString m_assetDetailLine1;
    RowListModel<DetailFact> m_assetDetailLinks{this};
    QString m_assetDetailLine2;
    QString m_selectedAssetKey;
    QString m_assetDetailLine3;
    QString m_assetDetailLine4;
    bool m_assetDetailsOpen{false};
    QString m_assetDetailLine5;
    QString m_assetDetailLine6;
    QString m_directoryError;
    // The one switch here that starts true. Writing true to a new object therefore emits nothing,
    // and a listener has to read the starting value instead of waiting for the signal.
    bool m_directoryLayoutFlag{true};
    int m_handoverGapCount{0};
    RowListModel<AssetListRow> m_handoverGapRows{this};
    bool m_handoverGapsOnly{false};
    bool m_workspaceHasAssets{false};
    QStringList m_directoryRowKeys;
    QString m_directorySearchText;
    RowListModel<AssetListRow> m_flaggedAssetRows{this};
    RowListModel<AssetListRow> m_assetDetailEntries{this};
    int m_reminderFilter{0};
    QString m_expiryReviewKey;
    RowListModel<ReminderRow> m_reminderRows{this};
    QString m_directoryMatchSummary;
    RowListModel<GridRow> m_directoryGridRows{this};
    bool m_searchOpen{false};
    QString m_referenceSearch;
    RowListModel<AssetListRow> m_referenceSearchRows{this};
    QString m_referenceSearchSummary;
    // Starts at -1, which is no zero-based column, so no column is marked as sorted at first.
    int m_directorySortColumn{-1};
    int m_directoryKindFilter{0};
    // Starts at 0 although the result list is still empty, so a reader has to check the number of
    // rows before using it.
    int m_searchSelectedIndex{0};
    bool m_directoryLayoutDirty{false};
    bool m_directoryRefreshPending{false};
    // The argument types in these declarations have to match both the invokable that passes the
    // values and the handler type of the installer. Changing an action's parameters means changing
    // all three together.
    Callback<> m_refreshAssetDetails{this};
    Callback<int> m_runConnectionAction{this};
    Callback<QString> m_openLinkedResource{this};
    Callback<QString> m_showAssetOnMap{this};
    Callback<int> m_startQuickAction{this};
    Callback<QString> m_selectAsset{this};
    Callback<> m_openAssetDocumentation{this};
    Callback<> m_refreshAssetDirectory{this};
    Callback<QString, int> m_reviewExpiry{this};
    Callback<QString> m_openSearchResult{this};
    Callback<> m_saveDirectoryLayout{this};
    Callback<> m_pollDataChanges{this};
};

}  // namespace pelvo
