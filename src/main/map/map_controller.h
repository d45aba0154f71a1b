#pragma once

// The map area: the business list and editor, the relationship diagram with
// its view state, the workspace resource search and the link editor. Each
// invokable method is the whole handler of one map action; refusals and
// errors go to the message line of the view they came from, never to the
// status line: the asset map's line also holds the hint its build writes,
// the businesses view's line what the business actions report.

#include <optional>
#include <vector>

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include "main/map/entry_choices.h"
#include "main/map/map_page_state.h"
#include "main/map/map_rows.h"
#include "main/responsibility/responsibility_form.h"
#include "main/window/property.h"
#include "main/window/read_failure.h"
#include "main/window/row_list_model.h"
#include "main/window/rows.h"
#include "main/window/view_wait.h"
#include "main/window/workspace_cells.h"
#include "map/map_model.h"
#include "storage/app_error.h"
#include "topology/compact_links.h"
#include "topology/topology_snapshot.h"

namespace pelvo {

class AppWindowInterface;

class MapController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the window")
    Q_PROPERTY(pelvo::ResponsibilityForm* businessContext READ businessContext CONSTANT)
    Q_PROPERTY(bool businessDetailsOpen READ businessDetailsOpen WRITE setBusinessDetailsOpen NOTIFY businessDetailsOpenChanged)
    Q_PROPERTY(pelvo::RowListModelBase* mapGridRows READ mapGridRowsModel CONSTANT)
    Q_PROPERTY(pelvo::RowListModelBase* mapBusinessRows READ mapBusinessRowsModel CONSTANT)
    Q_PROPERTY(pelvo::RowListModelBase* mapDiagramNodes READ mapDiagramNodesModel CONSTANT)
    Q_PROPERTY(pelvo::RowListModelBase* mapDiagramLinks READ mapDiagramLinksModel CONSTANT)
    Q_PROPERTY(int mapGridSortColumn READ mapGridSortColumn WRITE setMapGridSortColumn NOTIFY mapGridSortColumnChanged)
    Q_PROPERTY(int selectedBusinessId READ selectedBusinessId WRITE setSelectedBusinessId NOTIFY selectedBusinessIdChanged)
    // Diagram height in pixels; x values of the rows are units of a grid
    // 1220 wide, which the view scales by its width / 1220 (y unscaled).
    Q_PROPERTY(double mapHeight READ mapHeight WRITE setMapHeight NOTIFY mapHeightChanged)
    Q_PROPERTY(int selectedLinkId READ selectedLinkId WRITE setSelectedLinkId NOTIFY selectedLinkIdChanged)
    Q_PROPERTY(int mapPageCount READ mapPageCount WRITE setMapPageCount NOTIFY mapPageCountChanged)
    Q_PROPERTY(bool showHiddenBusinesses READ showHiddenBusinesses WRITE setShowHiddenBusinesses NOTIFY showHiddenBusinessesChanged)
    Q_PROPERTY(QString businessName READ businessName WRITE setBusinessName NOTIFY businessNameChanged)
    Q_PROPERTY(QString businessTags READ businessTags WRITE setBusinessTags NOTIFY businessTagsChanged)
    Q_PROPERTY(QString businessNotes READ businessNotes WRITE setBusinessNotes NOTIFY businessNotesChanged)
    Q_PROPERTY(QString mapBusinessSearch READ mapBusinessSearch WRITE setMapBusinessSearch NOTIFY mapBusinessSearchChanged)
    Q_PROPERTY(QStringList mapGroupChoices READ mapGroupChoices WRITE setMapGroupChoices NOTIFY mapGroupChoicesChanged)
    Q_PROPERTY(int mapGroupIndex READ mapGroupIndex WRITE setMapGroupIndex NOTIFY mapGroupIndexChanged)
    // The link editor's choices and the resources they name, made when read
    // (the editor keeps its copy while it is open).
    Q_PROPERTY(QStringList mapResourceChoices READ mapResourceChoices NOTIFY mapResourceChoicesChanged)
    Q_PROPERTY(QStringList mapResourceKeys READ mapResourceKeys NOTIFY mapResourceKeysChanged)
    Q_PROPERTY(QString mapFocusKey READ mapFocusKey WRITE setMapFocusKey NOTIFY mapFocusKeyChanged)
    Q_PROPERTY(QString mapRevealedKeys READ mapRevealedKeys WRITE setMapRevealedKeys NOTIFY mapRevealedKeysChanged)
    Q_PROPERTY(QString mapHiddenKeys READ mapHiddenKeys WRITE setMapHiddenKeys NOTIFY mapHiddenKeysChanged)
    Q_PROPERTY(QString mapCollapsedKeys READ mapCollapsedKeys WRITE setMapCollapsedKeys NOTIFY mapCollapsedKeysChanged)
    Q_PROPERTY(QString mapKindFilter READ mapKindFilter WRITE setMapKindFilter NOTIFY mapKindFilterChanged)
    Q_PROPERTY(int mapPageIndex READ mapPageIndex WRITE setMapPageIndex NOTIFY mapPageIndexChanged)
    Q_PROPERTY(int mapHiddenCount READ mapHiddenCount WRITE setMapHiddenCount NOTIFY mapHiddenCountChanged)
    Q_PROPERTY(bool mapOverviewMode READ mapOverviewMode WRITE setMapOverviewMode NOTIFY mapOverviewModeChanged)
    Q_PROPERTY(QString mapSummary READ mapSummary WRITE setMapSummary NOTIFY mapSummaryChanged)
    Q_PROPERTY(QStringList mapRestoreLabels READ mapRestoreLabels WRITE setMapRestoreLabels NOTIFY mapRestoreLabelsChanged)
    Q_PROPERTY(QStringList mapRestoreKeys READ mapRestoreKeys WRITE setMapRestoreKeys NOTIFY mapRestoreKeysChanged)
    Q_PROPERTY(QString mapStatusMessage READ mapStatusMessage WRITE setMapStatusMessage NOTIFY mapStatusMessageChanged)
    Q_PROPERTY(QString businessMessage READ businessMessage WRITE setBusinessMessage NOTIFY businessMessageChanged)
    Q_PROPERTY(QString mapSearch READ mapSearch WRITE setMapSearch NOTIFY mapSearchChanged)
    // The search's results, made when read; the count needs neither list.
    Q_PROPERTY(QStringList resourceSearchLabels READ resourceSearchLabels NOTIFY resourceSearchLabelsChanged)
    Q_PROPERTY(QStringList resourceSearchKeys READ resourceSearchKeys NOTIFY resourceSearchKeysChanged)
    Q_PROPERTY(int resourceSearchCount READ resourceSearchCount NOTIFY resourceSearchLabelsChanged)
    Q_PROPERTY(int linkSourceIndex READ linkSourceIndex WRITE setLinkSourceIndex NOTIFY linkSourceIndexChanged)
    Q_PROPERTY(int linkTargetIndex READ linkTargetIndex WRITE setLinkTargetIndex NOTIFY linkTargetIndexChanged)
    Q_PROPERTY(int linkKindIndex READ linkKindIndex WRITE setLinkKindIndex NOTIFY linkKindIndexChanged)
    Q_PROPERTY(QString linkNotes READ linkNotes WRITE setLinkNotes NOTIFY linkNotesChanged)
    // The open map page's own state, shared by its parts.
    Q_PROPERTY(pelvo::MapPageState* pageState READ pageState CONSTANT)

public:
    // What `focusMapResource` does (`MapController.Collapse` in QML).
    enum ViewAction {
        ShowAll = 0,
        Focus = 1,
        Collapse = 2,
        Expand = 3,
        Hide = 4,
        ShowAgain = 5,
        FocusFromElsewhere = 6,
        BrowseAll = 7,
        BrowseKind = 8,
        PreviousPage = 9,
        NextPage = 10,
    };
    Q_ENUM(ViewAction)

    explicit MapController(AppWindowInterface& app);
    ~MapController() override;
    Q_DISABLE_COPY_MOVE(MapController)

    void attach(WorkspaceDb db);

    // Rebuilds the map from the snapshot (reused while the workspace is
    // unchanged).
    Q_INVOKABLE virtual void reloadMap();
    // Whether reloadMap would read no snapshot: the last one stands for the
    // workspace as it is now.
    [[nodiscard]] Result<bool> snapshotCurrent() const;
    // Keeps a snapshot read on another connection, as if read here: only
    // while nothing moved here since that read began.
    Status takeSnapshotRead(TopologySnapshot read);
    // After an edit of the search: rebuilds the map when the workspace
    // changed since the last build, else only the search results.
    Q_INVOKABLE virtual void refreshMapIfChanged();
    // The change check's build of a view (a search, a filter, a view
    // action) another program's lock refused; nothing while none waits.
    void refreshWaitingView();
    // One view action on the resource `key` (a kind for BrowseKind), then a
    // rebuild.
    Q_INVOKABLE virtual void focusMapResource(int action, const QString& key);
    Q_INVOKABLE virtual void selectBusiness(int businessId);
    Q_INVOKABLE virtual void saveBusiness();
    Q_INVOKABLE virtual void toggleBusinessHidden();
    // Opens a resource in its own editor: a business here, a service or
    // domain in the record form, anything else as a server.
    Q_INVOKABLE virtual void openMapNode(const QString& kind, int id);
    Q_INVOKABLE virtual void selectResourceLink(int linkId);
    Q_INVOKABLE virtual void saveResourceLink();
    Q_INVOKABLE virtual void deleteResourceLink();

    // Clears the view and editor state that names resources of one
    // workspace, before another one is shown.
    void resetViewState();

    [[nodiscard]] MapPageState* pageState() { return &m_pageState; }

    [[nodiscard]] ResponsibilityForm* businessContext() { return &m_businessContext; }
    [[nodiscard]] bool businessDetailsOpen() const { return m_businessDetailsOpen; }
    void setBusinessDetailsOpen(bool value) { assign_property(this, m_businessDetailsOpen, value, &MapController::businessDetailsOpenChanged); }
    [[nodiscard]] RowListModel<GridRow>& mapGridRows() { return m_mapGridRows; }
    [[nodiscard]] RowListModelBase* mapGridRowsModel() { return &m_mapGridRows; }
    [[nodiscard]] RowListModel<MapBusinessListRow>& mapBusinessRows() { return m_mapBusinessRows; }
    [[nodiscard]] RowListModelBase* mapBusinessRowsModel() { return &m_mapBusinessRows; }
    [[nodiscard]] RowListModel<MapNodeRow>& mapDiagramNodes() { return m_mapDiagramNodes; }
    [[nodiscard]] RowListModelBase* mapDiagramNodesModel() { return &m_mapDiagramNodes; }
    [[nodiscard]] RowListModel<MapLinkRow>& mapDiagramLinks() { return m_mapDiagramLinks; }
    [[nodiscard]] RowListModelBase* mapDiagramLinksModel() { return &m_mapDiagramLinks; }
    [[nodiscard]] int mapGridSortColumn() const { return m_mapGridSortColumn; }
    void setMapGridSortColumn(int value) { assign_property(this, m_mapGridSortColumn, value, &MapController::mapGridSortColumnChanged); }
    [[nodiscard]] int selectedBusinessId() const { return m_selectedBusinessId; }
    void setSelectedBusinessId(int value) { assign_property(this, m_selectedBusinessId, value, &MapController::selectedBusinessIdChanged); }
    [[nodiscard]] double mapHeight() const { return m_mapHeight; }
    void setMapHeight(double value) { assign_property(this, m_mapHeight, value, &MapController::mapHeightChanged); }
    [[nodiscard]] int selectedLinkId() const { return m_selectedLinkId; }
    // Choosing a link, or none for a new one, ends a failed read's hold.
    void setSelectedLinkId(int value)
    {
        m_linkRead.clear();
        assign_property(this, m_selectedLinkId, value, &MapController::selectedLinkIdChanged);
    }
    [[nodiscard]] int mapPageCount() const { return m_mapPageCount; }
    void setMapPageCount(int value) { assign_property(this, m_mapPageCount, value, &MapController::mapPageCountChanged); }
    [[nodiscard]] bool showHiddenBusinesses() const { return m_showHiddenBusinesses; }
    void setShowHiddenBusinesses(bool v) { assign_property(this, m_showHiddenBusinesses, v, &MapController::showHiddenBusinessesChanged); }
    [[nodiscard]] const QString& businessName() const { return m_businessName; }
    void setBusinessName(const QString& v) { assign_property(this, m_businessName, v, &MapController::businessNameChanged); }
    [[nodiscard]] const QString& businessTags() const { return m_businessTags; }
    void setBusinessTags(const QString& v) { assign_property(this, m_businessTags, v, &MapController::businessTagsChanged); }
    [[nodiscard]] const QString& businessNotes() const { return m_businessNotes; }
    void setBusinessNotes(const QString& v) { assign_property(this, m_businessNotes, v, &MapController::businessNotesChanged); }
    [[nodiscard]] const QString& mapBusinessSearch() const { return m_mapBusinessSearch; }
    void setMapBusinessSearch(const QString& v) { assign_property(this, m_mapBusinessSearch, v, &MapController::mapBusinessSearchChanged); }
    [[nodiscard]] const QStringList& mapGroupChoices() const { return m_mapGroupChoices; }
    void setMapGroupChoices(const QStringList& v) { assign_property(this, m_mapGroupChoices, v, &MapController::mapGroupChoicesChanged); }
    [[nodiscard]] int mapGroupIndex() const { return m_mapGroupIndex; }
    void setMapGroupIndex(int v) { assign_property(this, m_mapGroupIndex, v, &MapController::mapGroupIndexChanged); }
    [[nodiscard]] QStringList mapResourceChoices() const;
    [[nodiscard]] QStringList mapResourceKeys() const { return m_choices.keys(); }
    [[nodiscard]] const QString& mapFocusKey() const { return m_mapFocusKey; }
    void setMapFocusKey(const QString& v) { assign_property(this, m_mapFocusKey, v, &MapController::mapFocusKeyChanged); }
    [[nodiscard]] const QString& mapRevealedKeys() const { return m_mapRevealedKeys; }
    void setMapRevealedKeys(const QString& v) { assign_property(this, m_mapRevealedKeys, v, &MapController::mapRevealedKeysChanged); }
    [[nodiscard]] const QString& mapHiddenKeys() const { return m_mapHiddenKeys; }
    void setMapHiddenKeys(const QString& v) { assign_property(this, m_mapHiddenKeys, v, &MapController::mapHiddenKeysChanged); }
    [[nodiscard]] const QString& mapCollapsedKeys() const { return m_mapCollapsedKeys; }
    void setMapCollapsedKeys(const QString& v) { assign_property(this, m_mapCollapsedKeys, v, &MapController::mapCollapsedKeysChanged); }
    [[nodiscard]] const QString& mapKindFilter() const { return m_mapKindFilter; }
    void setMapKindFilter(const QString& v) { assign_property(this, m_mapKindFilter, v, &MapController::mapKindFilterChanged); }
    [[nodiscard]] int mapPageIndex() const { return m_mapPageIndex; }
    void setMapPageIndex(int v) { assign_property(this, m_mapPageIndex, v, &MapController::mapPageIndexChanged); }
    [[nodiscard]] int mapHiddenCount() const { return m_mapHiddenCount; }
    void setMapHiddenCount(int v) { assign_property(this, m_mapHiddenCount, v, &MapController::mapHiddenCountChanged); }
    [[nodiscard]] bool mapOverviewMode() const { return m_mapOverviewMode; }
    void setMapOverviewMode(bool v) { assign_property(this, m_mapOverviewMode, v, &MapController::mapOverviewModeChanged); }
    [[nodiscard]] const QString& mapSummary() const { return m_mapSummary; }
    void setMapSummary(const QString& v) { assign_property(this, m_mapSummary, v, &MapController::mapSummaryChanged); }
    [[nodiscard]] const QStringList& mapRestoreLabels() const { return m_mapRestoreLabels; }
    void setMapRestoreLabels(const QStringList& v) { assign_property(this, m_mapRestoreLabels, v, &MapController::mapRestoreLabelsChanged); }
    [[nodiscard]] const QStringList& mapRestoreKeys() const { return m_mapRestoreKeys; }
    void setMapRestoreKeys(const QStringList& v) { assign_property(this, m_mapRestoreKeys, v, &MapController::mapRestoreKeysChanged); }
    [[nodiscard]] const QString& mapStatusMessage() const { return m_mapStatusMessage; }
    void setMapStatusMessage(const QString& v) { assign_property(this, m_mapStatusMessage, v, &MapController::mapStatusMessageChanged); }
    [[nodiscard]] const QString& businessMessage() const { return m_businessMessage; }
    void setBusinessMessage(const QString& v) { assign_property(this, m_businessMessage, v, &MapController::businessMessageChanged); }
    [[nodiscard]] const QString& mapSearch() const { return m_mapSearch; }
    void setMapSearch(const QString& v) { assign_property(this, m_mapSearch, v, &MapController::mapSearchChanged); }
    [[nodiscard]] QStringList resourceSearchLabels() const;
    [[nodiscard]] QStringList resourceSearchKeys() const { return m_searchResults.keys(); }
    [[nodiscard]] int resourceSearchCount() const { return static_cast<int>(m_searchResults.size()); }
    [[nodiscard]] int linkSourceIndex() const { return m_linkSourceIndex; }
    void setLinkSourceIndex(int v) { assign_property(this, m_linkSourceIndex, v, &MapController::linkSourceIndexChanged); }
    [[nodiscard]] int linkTargetIndex() const { return m_linkTargetIndex; }
    void setLinkTargetIndex(int v) { assign_property(this, m_linkTargetIndex, v, &MapController::linkTargetIndexChanged); }
    [[nodiscard]] int linkKindIndex() const { return m_linkKindIndex; }
    void setLinkKindIndex(int v) { assign_property(this, m_linkKindIndex, v, &MapController::linkKindIndexChanged); }
    [[nodiscard]] const QString& linkNotes() const { return m_linkNotes; }
    void setLinkNotes(const QString& v) { assign_property(this, m_linkNotes, v, &MapController::linkNotesChanged); }

signals:
    void businessDetailsOpenChanged();
    void mapGridSortColumnChanged();
    void selectedBusinessIdChanged();
    void mapHeightChanged();
    void selectedLinkIdChanged();
    void mapPageCountChanged();
    void showHiddenBusinessesChanged();
    void businessNameChanged();
    void businessTagsChanged();
    void businessNotesChanged();
    void mapBusinessSearchChanged();
    void mapGroupChoicesChanged();
    void mapGroupIndexChanged();
    void mapResourceChoicesChanged();
    void mapResourceKeysChanged();
    void mapFocusKeyChanged();
    void mapRevealedKeysChanged();
    void mapHiddenKeysChanged();
    void mapCollapsedKeysChanged();
    void mapKindFilterChanged();
    void mapPageIndexChanged();
    void mapHiddenCountChanged();
    void mapOverviewModeChanged();
    void mapSummaryChanged();
    void mapRestoreLabelsChanged();
    void mapRestoreKeysChanged();
    void mapStatusMessageChanged();
    void businessMessageChanged();
    void mapSearchChanged();
    void resourceSearchLabelsChanged();
    void resourceSearchKeysChanged();
    void linkSourceIndexChanged();
    void linkTargetIndexChanged();
    void linkKindIndexChanged();
    void linkNotesChanged();

private:
    // Reads the topology again when the workspace changed since the last
    // read, rebuilds every map output and returns the outcome. While neither
    // the workspace nor the map's view state moved, the map stays as built
    // and only the business list is made again.
    Status reloadTopologyMap();
    // The search's results again, or the map when the workspace moved.
    Status refreshSearch();
    // A view's build for the wait: another program's lock is left to it
    // (the map keeps what it shows and the window says why), any other
    // failure shows on the map's own line.
    Status lockLeftToWait(const Status& built);
    // A fresh snapshot for a rebuild after a write.
    Status reloadAfterWrite();
    // The read becomes the map's snapshot, shared with the choices, its
    // links kept compact.
    void keepSnapshot(TopologySnapshot read);
    void publish(MapModel&& model, const SharedEntries& entries);
    void publishBusinessRows(const std::vector<MapBusinessRow>& rows);
    void publishSearch(const SharedEntries& entries);
    void publishSearchResults(const MapResourceSearch& found, const SharedEntries& entries);
    // New results; the signals go only when their texts changed.
    void setSearchResults(EntryChoices results);
    // New choices; the signals go only when their texts changed.
    void setChoices(EntryChoices choices);
    // An error's message on the asset map's line; a success writes nothing.
    void showMapError(const Status& result);
    // The same on the businesses view's line.
    void showBusinessError(const Status& result);
    // A read's error on the line of the view open now: both views read the
    // same map.
    void showReadError(const Status& result);
    ViewWait<> m_viewWait;

    AppWindowInterface& m_app;
    WorkspaceDb m_db;
    // The last read, shared by the reload, the search refresh and the view
    // actions: its entries are shared with the choices through `m_entries`,
    // its links kept compact in `m_links` and made again for each build only.
    std::shared_ptr<TopologySnapshot> m_snapshot;
    SharedEntries m_entries;
    CompactLinks m_links;
    // What the map shown was built from the snapshot for (the business
    // list's search and switch apart), and the message the build wrote.
    std::optional<MapViewState> m_builtView;
    QString m_builtStatus;
    ResponsibilityForm m_businessContext{this};
    // What the business and link editors could not read: their saves are refused.
    ReadFailure m_businessRead;
    ReadFailure m_linkRead;
    bool m_businessDetailsOpen{false};
    RowListModel<GridRow> m_mapGridRows{this};
    RowListModel<MapBusinessListRow> m_mapBusinessRows{this};
    RowListModel<MapNodeRow> m_mapDiagramNodes{this};
    RowListModel<MapLinkRow> m_mapDiagramLinks{this};
    int m_mapGridSortColumn{-1};
    int m_selectedBusinessId{0};
    double m_mapHeight{400.0};
    int m_selectedLinkId{0};
    int m_mapPageCount{1};
    bool m_showHiddenBusinesses{false};
    QString m_businessName;
    QString m_businessTags;
    QString m_businessNotes;
    QString m_mapBusinessSearch;
    QStringList m_mapGroupChoices;
    int m_mapGroupIndex{0};
    EntryChoices m_choices;
    // The choices' labels while the link editor shows them, so both of its
    // boxes share one list.
    mutable QStringList m_choiceLabels;
    QString m_mapFocusKey;
    QString m_mapRevealedKeys;
    QString m_mapHiddenKeys;
    QString m_mapCollapsedKeys;
    QString m_mapKindFilter;
    int m_mapPageIndex{0};
    int m_mapHiddenCount{0};
    bool m_mapOverviewMode{false};
    QString m_mapSummary;
    QStringList m_mapRestoreLabels;
    QStringList m_mapRestoreKeys;
    QString m_mapStatusMessage;
    QString m_businessMessage;
    QString m_mapSearch;
    EntryChoices m_searchResults;
    // The results' labels once a view has read them, until they change.
    mutable QStringList m_searchLabels;
    bool m_watchingPages{false};
    int m_linkSourceIndex{0};
    int m_linkTargetIndex{0};
    int m_linkKindIndex{0};
    QString m_linkNotes;
    // Last: its rules watch the properties above.
    MapPageState m_pageState{*this};
};

}  // namespace pelvo
