#pragma once

// The workspace pages (overview, assets, reminders) and the floating asset
// details panel, whose handlers are in asset_details_panel.cpp; the global
// search (`app.search`) and the expiry review (`app.expiry`) take their
// results and calendar from here. QML calls the invokable methods
// (`app.directory.selectAsset`); each is the whole handler. The directory is
// rebuilt from summaries held in memory; they are read again only when the
// database's change counters moved.

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "main/directory/directory_rows.h"
#include "main/platform/platform_services.h"
#include "main/window/read_elsewhere.h"
#include "main/window/property.h"
#include "main/window/row_list_model.h"
#include "main/window/rows.h"
#include "main/window/workspace_cells.h"
#include "operational/inventory_cache.h"
#include "reminders/reminders.h"
#include "storage/app_error.h"
#include "storage/change_detector.h"
#include "workspace/asset_details.h"
#include "workspace/asset_directory.h"
#include "workspace/asset_history.h"
#include "workspace/calendar_clock.h"
#include "workspace/change_polling.h"
#include "workspace/connection_actions.h"
#include "workspace/asset_summaries.h"

struct sqlite3;

namespace pelvo {

class AppWindowInterface;

class DirectoryController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the window")
    // What the directory and the overview show; read-only to QML.
    Q_PROPERTY(bool workspaceHasAssets READ workspaceHasAssets NOTIFY workspaceHasAssetsChanged)
    Q_PROPERTY(pelvo::RowListModelBase* directoryGridRows READ directoryGridRowsModel CONSTANT)
    Q_PROPERTY(QStringList directoryRowKeys READ directoryRowKeys NOTIFY directoryRowKeysChanged)
    Q_PROPERTY(QString directorySummary READ directorySummary NOTIFY directorySummaryChanged)
    Q_PROPERTY(QString directoryMatchSummary READ directoryMatchSummary NOTIFY directoryMatchSummaryChanged)
    Q_PROPERTY(QString directoryError READ directoryError NOTIFY directoryErrorChanged)
    Q_PROPERTY(int handoverGapCount READ handoverGapCount NOTIFY handoverGapCountChanged)
    Q_PROPERTY(pelvo::RowListModelBase* handoverGapRows READ handoverGapRowsModel CONSTANT)
    Q_PROPERTY(pelvo::RowListModelBase* directoryBusinessRows READ directoryBusinessRowsModel CONSTANT)
    Q_PROPERTY(pelvo::RowListModelBase* recentlyCheckedItems READ recentlyCheckedItemsModel CONSTANT)
    Q_PROPERTY(int openReminderCount READ openReminderCount NOTIFY openReminderCountChanged)
    Q_PROPERTY(pelvo::RowListModelBase* reminderRows READ reminderRowsModel CONSTANT)
    // The directory's inputs.
    Q_PROPERTY(QString directorySearchText MEMBER m_directorySearchText NOTIFY directorySearchTextChanged)
    Q_PROPERTY(int directoryKindFilter MEMBER m_directoryKindFilter NOTIFY directoryKindFilterChanged)
    Q_PROPERTY(int directorySortColumn MEMBER m_directorySortColumn NOTIFY directorySortColumnChanged)
    Q_PROPERTY(bool handoverGapsOnly MEMBER m_handoverGapsOnly NOTIFY handoverGapsOnlyChanged)
    Q_PROPERTY(int reminderFilter MEMBER m_reminderFilter NOTIFY reminderFilterChanged)
    // The window tells whether the user is typing in a text field: a change
    // found by the poll then waits.
    Q_PROPERTY(bool userEditing MEMBER m_userEditing NOTIFY userEditingChanged)
    Q_PROPERTY(bool directoryRefreshPending MEMBER m_directoryRefreshPending NOTIFY directoryRefreshPendingChanged)
    // The table's layout, saved 500 ms after a change.
    Q_PROPERTY(QList<qreal> directoryColumnWidths MEMBER m_directoryColumnWidths NOTIFY directoryColumnWidthsChanged)
    Q_PROPERTY(bool directoryLayoutFlag MEMBER m_directoryLayoutFlag NOTIFY directoryLayoutFlagChanged)
    Q_PROPERTY(bool directoryLayoutDirty MEMBER m_directoryLayoutDirty NOTIFY directoryLayoutDirtyChanged)
    // The asset details panel.
    Q_PROPERTY(bool assetDetailsOpen MEMBER m_assetDetailsOpen NOTIFY assetDetailsOpenChanged)
    Q_PROPERTY(QString selectedAssetKey MEMBER m_selectedAssetKey NOTIFY selectedAssetKeyChanged)
    Q_PROPERTY(bool assetCanGoBack READ assetCanGoBack NOTIFY assetCanGoBackChanged)
    Q_PROPERTY(QString assetDetailsError READ assetDetailsError NOTIFY assetDetailsErrorChanged)
    Q_PROPERTY(pelvo::RowListModelBase* assetDetailFields READ assetDetailFieldsModel CONSTANT)
    Q_PROPERTY(pelvo::RowListModelBase* assetDetailLinks READ assetDetailLinksModel CONSTANT)
    Q_PROPERTY(pelvo::RowListModelBase* assetDetailEntries READ assetDetailEntriesModel CONSTANT)
    // Title, kind, purpose, documentation link, details text, activity text.
    Q_PROPERTY(QString assetDetailTitle READ assetDetailTitle NOTIFY assetDetailTitleChanged)
    Q_PROPERTY(QString assetDetailKind READ assetDetailKind NOTIFY assetDetailKindChanged)
    Q_PROPERTY(QString assetDetailPurpose READ assetDetailPurpose NOTIFY assetDetailPurposeChanged)
    Q_PROPERTY(QString assetDetailDocumentationUrl READ assetDetailDocumentationUrl NOTIFY assetDetailDocumentationUrlChanged)
    Q_PROPERTY(QString assetDetailActivity READ assetDetailActivity NOTIFY assetDetailActivityChanged)

public:
    explicit DirectoryController(AppWindowInterface& app);
    Q_DISABLE_COPY_MOVE(DirectoryController)

    // What the directory's pages read of the window's shared inventory: the
    // summaries read no server's ports, status or custom values.
    static constexpr InventoryNeeds kInventoryNeeds{.servers = ServerDetail::Summary};

    // Until attached, the handlers do nothing.
    // The workspace, the platform services and the calendar; restores the
    // saved table layout. A null clock means the wall clock.
    void attach(WorkspaceDb db, PlatformServices services, std::shared_ptr<CalendarClock> clock = {});

    // Rebuilds the directory, the overview lists and the reminders from the
    // cached summaries, reading them again first when the data changed
    // (`reload`: whatever the counters say). On failure nothing changes.
    // While the global search is open, a share of the inventory not read
    // yet is read on a worker unless `where` is Here: the search says it is
    // searching, and everything is rebuilt when the read comes.
    enum class Read { MayWait, Here };
    Status refresh(bool reload = false, Read where = Read::MayWait);
    // Sets `workspaceHasAssets` from a quick look at the workspace, for a
    // window that opens on a page without the directory: the directory
    // itself is read when a page shows it.
    void checkWorkspaceHasAssets();
    // Closes the panel and clears the directory's search, message and
    // selection (the workspace was swapped).
    void resetTransientState();
    // The outcome of a workspace action on the page's message line.
    void showOutcome(const Status& outcome) { showResult(outcome); }
    // The workspace and the calendar the reminders follow; null before attach.
    [[nodiscard]] sqlite3* workspaceDb() const { return m_db ? db() : nullptr; }
    [[nodiscard]] const CalendarClock& calendar() const { return *m_clock; }

    // The window's and the page's calls.
    Q_INVOKABLE virtual void refreshAssetDirectory();
    // Whether the summaries stand for the shared read of `generation`.
    [[nodiscard]] bool summariesFrom(std::uint64_t generation) const
    {
        return m_db && m_summariesDb == db() && m_summariesFrom == generation;
    }
    // Keeps the summaries a worker built of the shared read of `generation`.
    void takeBuiltDirectory(BuiltDirectory built, std::uint64_t generation);
    // The reminders' sources a worker read with the directory's share,
    // nothing written since: the next rebuild lists them instead of reading.
    void takeReminderSources(StampedReminderSources read);
    // The same for the refresh timers: another program's lock gives up at
    // once, silently, and asks the refresh timer to try again.
    void refreshOnTick();
    // The same, reading the inventory here if need be (after a worker's read
    // failed: the read here says what failed).
    void searchHere();
    // The rebuild after a change the once-a-second check found, once the
    // inventory was read elsewhere (`where`: Here when that read failed).
    void refreshAfterChange(Read where);
    Q_INVOKABLE virtual void pollDataChanges();
    Q_INVOKABLE virtual void saveDirectoryLayout();
    // Debounced: the 150 ms timer refreshes once for a burst of changes.
    Q_INVOKABLE virtual void requestDirectoryRefresh();
    Q_INVOKABLE virtual void selectAsset(const QString& key);
    // The asset of a row of the table, by the row's id.
    Q_INVOKABLE virtual void selectDirectoryRow(int rowId);
    // Back to the asset shown before, from the panel's history.
    Q_INVOKABLE virtual void refreshAssetDetails();
    Q_INVOKABLE virtual void closeAssetDetails();
    Q_INVOKABLE virtual void runConnectionAction(int index);
    Q_INVOKABLE virtual void openAssetDocumentation();
    Q_INVOKABLE virtual void startQuickAction(int action);
    // The selected asset's own page, and the asset on the map.
    Q_INVOKABLE virtual void openLinkedResource();
    Q_INVOKABLE virtual void showAssetOnMap();

    [[nodiscard]] RowListModel<DirectoryGridRow>& directoryGridRows() { return m_directoryGridRows; }
    [[nodiscard]] RowListModel<AssetEntry>& handoverGapRows() { return m_handoverGapRows; }
    [[nodiscard]] RowListModel<AssetEntry>& directoryBusinessRows() { return m_directoryBusinessRows; }
    [[nodiscard]] RowListModel<AssetEntry>& recentlyCheckedItems() { return m_recentlyCheckedItems; }
    [[nodiscard]] RowListModel<ExpiryRow>& reminderRows() { return m_reminderRows; }
    [[nodiscard]] RowListModel<DetailFact>& assetDetailFields() { return m_assetDetailFields; }
    [[nodiscard]] RowListModel<DetailFact>& assetDetailLinks() { return m_assetDetailLinks; }
    [[nodiscard]] RowListModel<AssetEntry>& assetDetailEntries() { return m_assetDetailEntries; }
    RowListModelBase* directoryGridRowsModel() { return &m_directoryGridRows; }
    RowListModelBase* handoverGapRowsModel() { return &m_handoverGapRows; }
    RowListModelBase* directoryBusinessRowsModel() { return &m_directoryBusinessRows; }
    RowListModelBase* recentlyCheckedItemsModel() { return &m_recentlyCheckedItems; }
    RowListModelBase* reminderRowsModel() { return &m_reminderRows; }
    RowListModelBase* assetDetailFieldsModel() { return &m_assetDetailFields; }
    RowListModelBase* assetDetailLinksModel() { return &m_assetDetailLinks; }
    RowListModelBase* assetDetailEntriesModel() { return &m_assetDetailEntries; }

    [[nodiscard]] bool workspaceHasAssets() const { return m_workspaceHasAssets; }
    [[nodiscard]] const QStringList& directoryRowKeys() const { return m_directoryRowKeys; }
    [[nodiscard]] const QString& directorySummary() const { return m_directorySummary; }
    [[nodiscard]] const QString& directoryMatchSummary() const { return m_directoryMatchSummary; }
    [[nodiscard]] const QString& directoryError() const { return m_directoryError; }
    [[nodiscard]] int handoverGapCount() const { return m_handoverGapCount; }
    [[nodiscard]] int openReminderCount() const { return m_openReminderCount; }
    [[nodiscard]] const QString& directorySearchText() const { return m_directorySearchText; }
    [[nodiscard]] int directoryKindFilter() const { return m_directoryKindFilter; }
    [[nodiscard]] int directorySortColumn() const { return m_directorySortColumn; }
    [[nodiscard]] bool handoverGapsOnly() const { return m_handoverGapsOnly; }
    [[nodiscard]] int reminderFilter() const { return m_reminderFilter; }
    [[nodiscard]] bool directoryRefreshPending() const { return m_directoryRefreshPending; }
    [[nodiscard]] const QList<qreal>& directoryColumnWidths() const { return m_directoryColumnWidths; }
    [[nodiscard]] bool directoryLayoutFlag() const { return m_directoryLayoutFlag; }
    [[nodiscard]] bool directoryLayoutDirty() const { return m_directoryLayoutDirty; }
    [[nodiscard]] bool assetDetailsOpen() const { return m_assetDetailsOpen; }
    [[nodiscard]] const QString& selectedAssetKey() const { return m_selectedAssetKey; }
    [[nodiscard]] bool assetCanGoBack() const { return m_assetCanGoBack; }
    [[nodiscard]] const QString& assetDetailsError() const { return m_assetDetailsError; }
    [[nodiscard]] const QString& assetDetailTitle() const { return m_assetDetailTitle; }
    [[nodiscard]] const QString& assetDetailKind() const { return m_assetDetailKind; }
    [[nodiscard]] const QString& assetDetailPurpose() const { return m_assetDetailPurpose; }
    [[nodiscard]] const QString& assetDetailDocumentationUrl() const { return m_assetDetailDocumentationUrl; }
    [[nodiscard]] const QString& assetDetailActivity() const { return m_assetDetailActivity; }

    void setDirectorySearchText(const QString& v) { assign_property(this, m_directorySearchText, v, &DirectoryController::directorySearchTextChanged); }
    void setDirectoryKindFilter(int v) { assign_property(this, m_directoryKindFilter, v, &DirectoryController::directoryKindFilterChanged); }
    void setDirectorySortColumn(int v) { assign_property(this, m_directorySortColumn, v, &DirectoryController::directorySortColumnChanged); }
    void setHandoverGapsOnly(bool v) { assign_property(this, m_handoverGapsOnly, v, &DirectoryController::handoverGapsOnlyChanged); }
    void setReminderFilter(int v) { assign_property(this, m_reminderFilter, v, &DirectoryController::reminderFilterChanged); }
    void setDirectoryRefreshPending(bool v) { assign_property(this, m_directoryRefreshPending, v, &DirectoryController::directoryRefreshPendingChanged); }
    void setDirectoryColumnWidths(const QList<qreal>& v) { assign_property(this, m_directoryColumnWidths, v, &DirectoryController::directoryColumnWidthsChanged); }
    void setDirectoryLayoutFlag(bool v) { assign_property(this, m_directoryLayoutFlag, v, &DirectoryController::directoryLayoutFlagChanged); }
    void setDirectoryLayoutDirty(bool v) { assign_property(this, m_directoryLayoutDirty, v, &DirectoryController::directoryLayoutDirtyChanged); }
    void setAssetDetailsOpen(bool v) { assign_property(this, m_assetDetailsOpen, v, &DirectoryController::assetDetailsOpenChanged); }

signals:
    void workspaceHasAssetsChanged();
    void directoryRowKeysChanged();
    void directorySummaryChanged();
    void directoryMatchSummaryChanged();
    void directoryErrorChanged();
    void handoverGapCountChanged();
    void openReminderCountChanged();
    void directorySearchTextChanged();
    void directoryKindFilterChanged();
    void directorySortColumnChanged();
    void handoverGapsOnlyChanged();
    void reminderFilterChanged();
    void userEditingChanged();
    void directoryRefreshPendingChanged();
    void directoryColumnWidthsChanged();
    void directoryLayoutFlagChanged();
    void directoryLayoutDirtyChanged();
    void assetDetailsOpenChanged();
    void selectedAssetKeyChanged();
    void assetCanGoBackChanged();
    void assetDetailsErrorChanged();
    void assetDetailTitleChanged();
    void assetDetailKindChanged();
    void assetDetailPurposeChanged();
    void assetDetailDocumentationUrlChanged();
    void assetDetailActivityChanged();

private:
    enum class From { Page, Panel };
    // Fills the panel with one asset; the panel keeps what it showed on failure.
    Status showDetails(const QString& key);
    void publishDetails(const QString& key, AssetDetails details, db::ReadStamp read);
    // The panel asked to show `key` (remembering the asset shown, unless it
    // goes back): read here without waiting, else on a worker.
    void openDetails(const QString& key, bool remember);
    struct DetailsRead {
        AssetDetails details;
        db::ReadStamp stamp;
    };
    bool startDetailsRead(const QString& key, bool remember);
    void finishDetailsRead(const QString& key, bool remember, CameElsewhere<DetailsRead>& came);
    // The outcome of a workspace action on the page's message line and, for
    // the panel's own actions, in the panel where the user looks.
    void showResult(const Status& outcome, From from = From::Page);
    // Whether the directory's share moved and a worker's read of it, joined
    // (or started, with `start`), brings the rebuild instead of a read here.
    bool readsOnWorker(bool start);
    Status runConnection(int index);
    Status openDocumentation();
    [[nodiscard]] sqlite3* db() const;
    // Makes the summaries (and what no query changes of them) again when the
    // shared read moved since they were made.
    void followSharedRead(const InventoryReads& shared, sqlite3* db);
    // Whether the page's values, made from what noteOverviewMade kept, are
    // out of date: other data, another page, another day or filter.
    [[nodiscard]] bool overviewMoved(const db::ChangeReading& now, int page, const std::string& today) const;
    void noteOverviewMade(db::ReadStamp read, int page, std::string today);
    // The table's and the search's query as the window holds them now.
    [[nodiscard]] DirectoryQuery currentQuery() const;
    // Whether the table's query differs from the one it last showed.
    [[nodiscard]] bool gridQueryMoved(const DirectoryQuery& query) const;
    void publishGrid(const AssetSummaryList& summaries, const std::vector<std::size_t>& picked, std::size_t matches);
    void publishOverview(const OverviewLists& prepared, const ReminderList& reminders, int page);
    // A stable row id per asset key, so a row that stays is updated in place.
    int gridId(const QString& key);

    AppWindowInterface& m_app;
    WorkspaceDb m_db;
    PlatformServices m_services;
    std::shared_ptr<CalendarClock> m_clock;
    ChangePoller m_poller;
    AssetHistory m_history;
    // The connection actions as the panel shows them.
    std::vector<AssetConnectionAction> m_shownActions;
    QHash<QString, int> m_gridIds;
    QHash<int, QString> m_gridKeys;
    // The summaries of the shared read `m_summariesFrom` on `m_summariesDb`
    // (made again whenever it moved, before any use) and what no query
    // changes of them.
    AssetSummaryList m_summaries;
    PreparedDirectory m_prepared;
    sqlite3* m_summariesDb = nullptr;
    std::uint64_t m_summariesFrom = 0;
    // From takeReminderSources, until a rebuild takes them; `read` is their
    // stamp on the window's connection.
    std::optional<StampedReminderSources> m_readReminders;
    // What the lists were last built for.
    DirectoryQuery m_lastQuery;
    int m_lastReminderFilter = 0;
    std::uint64_t m_lastBuildFrom = 0;  // the shared read's generation
    // What the page's lists were made from; the open details' read.
    db::ReadStamp m_shownRead;
    db::ReadStamp m_detailsRead;
    int m_lastBuildPage = -1;
    std::string m_lastBuildToday;

    RowListModel<DirectoryGridRow> m_directoryGridRows{this};
    RowListModel<AssetEntry> m_handoverGapRows{this};
    RowListModel<AssetEntry> m_directoryBusinessRows{this};
    RowListModel<AssetEntry> m_recentlyCheckedItems{this};
    RowListModel<ExpiryRow> m_reminderRows{this};
    RowListModel<DetailFact> m_assetDetailFields{this};
    RowListModel<DetailFact> m_assetDetailLinks{this};
    RowListModel<AssetEntry> m_assetDetailEntries{this};

    bool m_workspaceHasAssets = false;
    QStringList m_directoryRowKeys;
    QString m_directorySummary;
    QString m_directoryMatchSummary;
    QString m_directoryError;
    int m_handoverGapCount = 0;
    int m_openReminderCount = 0;
    QString m_directorySearchText;
    int m_directoryKindFilter = 0;
    int m_directorySortColumn = -1;
    bool m_handoverGapsOnly = false;
    int m_reminderFilter = 0;
    bool m_userEditing = false;
    bool m_directoryRefreshPending = false;
    QList<qreal> m_directoryColumnWidths{180.0, 180.0, 100.0, 160.0, 120.0, 120.0, 140.0, 100.0, 100.0};
    bool m_directoryLayoutFlag = true;
    bool m_directoryLayoutDirty = false;
    bool m_assetDetailsOpen = false;
    QString m_selectedAssetKey;
    bool m_assetCanGoBack = false;
    QString m_assetDetailsError;
    QString m_assetDetailTitle;
    QString m_assetDetailKind;
    QString m_assetDetailPurpose;
    QString m_assetDetailDocumentationUrl;
    QString m_assetDetailActivity;
    // Last: the readers are joined before anything they post to goes.
    ReadElsewhere m_detailsReads;
};

}  // namespace pelvo
