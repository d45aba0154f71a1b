/*
 * Keeps the state of the map screen, including its business and link editing fields, and passes
 * user actions from QML to handlers installed from C++. Simple values live in notifying properties
 * whose setters ignore equal values, store new ones and then emit. Row data lives in list models
 * that are members of this object: C++ reaches them through typed references, QML through
 * base-class pointers that stay the same for the object's lifetime. The invokable methods contain
 * no map logic; each hands its arguments to a Callback slot. Nothing here links one property to
 * another, so handlers have to keep related values consistent.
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

// The object is created by C++ and only used from QML. Its models and the form are declared
// CONSTANT, meaning the pointer does not change; changes inside them have to be announced by those
// objects themselves, since no signal here covers them.
class MapArea final : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the window")
    Q_PROPERTY(pelvo::ResponsibilityForm* businessContext READ businessContext CONSTANT)
    Q_PROPERTY(bool businessDetailsOpen READ businessDetailsOpen WRITE setBusinessDetailsOpen NOTIFY businessDetailsOpenChanged)
    Q_PROPERTY(pelvo::RowListModelBase* mapGridRows READ mapGridRowsModel CONSTANT)
    Q_PROPERTY(int mapGridSortColumn READ mapGridSortColumn WRITE setMapGridSortColumn NOTIFY mapGridSortColumnChanged)
    Q_PROPERTY(bool showHiddenBusinesses READ showHiddenBusinesses WRITE setShowHiddenBusinesses NOTIFY showHiddenBusinessesChanged)
    Q_PROPERTY(int selectedBusinessId READ selectedBusinessId WRITE setSelectedBusinessId NOTIFY selectedBusinessIdChanged)
    Q_PROPERTY(QString businessName READ businessName WRITE setBusinessName NOTIFY businessNameChanged)
    Q_PROPERTY(QString businessNotes READ businessNotes WRITE setBusinessNotes NOTIFY businessNotesChanged)
    Q_PROPERTY(QString mapBusinessSearch READ mapBusinessSearch WRITE setMapBusinessSearch NOTIFY mapBusinessSearchChanged)
    Q_PROPERTY(pelvo::RowListModelBase* mapBusinessRows READ mapBusinessRowsModel CONSTANT)
    Q_PROPERTY(QString businessTags READ businessTags WRITE setBusinessTags NOTIFY businessTagsChanged)
    Q_PROPERTY(QStringList mapGroupChoices READ mapGroupChoices WRITE setMapGroupChoices NOTIFY mapGroupChoicesChanged)
    Q_PROPERTY(QStringList mapResourceChoices READ mapResourceChoices WRITE setMapResourceChoices NOTIFY mapResourceChoicesChanged)
    Q_PROPERTY(pelvo::RowListModelBase* mapDiagramLinks READ mapDiagramLinksModel CONSTANT)
    Q_PROPERTY(int mapGroupIndex READ mapGroupIndex WRITE setMapGroupIndex NOTIFY mapGroupIndexChanged)
    Q_PROPERTY(QString mapKindFilter READ mapKindFilter WRITE setMapKindFilter NOTIFY mapKindFilterChanged)
    Q_PROPERTY(double mapHeight READ mapHeight WRITE setMapHeight NOTIFY mapHeightChanged)
    Q_PROPERTY(int mapHiddenCount READ mapHiddenCount WRITE setMapHiddenCount NOTIFY mapHiddenCountChanged)
    Q_PROPERTY(int selectedLinkId READ selectedLinkId WRITE setSelectedLinkId NOTIFY selectedLinkIdChanged)
    Q_PROPERTY(QStringList resourceSearchKeys READ resourceSearchKeys WRITE setResourceSearchKeys NOTIFY resourceSearchKeysChanged)
    Q_PROPERTY(QStringList resourceSearchLabels READ resourceSearchLabels WRITE setResourceSearchLabels NOTIFY resourceSearchLabelsChanged)
    Q_PROPERTY(pelvo::RowListModelBase* mapDiagramNodes READ mapDiagramNodesModel CONSTANT)
    Q_PROPERTY(QString linkNotes READ linkNotes WRITE setLinkNotes NOTIFY linkNotesChanged)
    Q_PROPERTY(bool mapOverviewMode READ mapOverviewMode WRITE setMapOverviewMode NOTIFY mapOverviewModeChanged)
    Q_PROPERTY(int mapPageIndex READ mapPageIndex WRITE setMapPageIndex NOTIFY mapPageIndexChanged)
    Q_PROPERTY(int mapPageCount READ mapPageCount WRITE setMapPageCount NOTIFY mapPageCountChanged)
    Q_PROPERTY(QString mapSummary READ mapSummary WRITE setMapSummary NOTIFY mapSummaryChanged)
    Q_PROPERTY(QString mapSearch READ mapSearch WRITE setMapSearch NOTIFY mapSearchChanged)
    Q_PROPERTY(QStringList mapRestoreLabels READ mapRestoreLabels WRITE setMapRestoreLabels NOTIFY mapRestoreLabelsChanged)
    Q_PROPERTY(QStringList mapRestoreKeys READ mapRestoreKeys WRITE setMapRestoreKeys NOTIFY mapRestoreKeysChanged)
    Q_PROPERTY(int linkKindIndex READ linkKindIndex WRITE setLinkKindIndex NOTIFY linkKindIndexChanged)
    Q_PROPERTY(int linkSourceIndex READ linkSourceIndex WRITE setLinkSourceIndex NOTIFY linkSourceIndexChanged)
    Q_PROPERTY(QString mapStatusMessage READ mapStatusMessage WRITE setMapStatusMessage NOTIFY mapStatusMessageChanged)
    Q_PROPERTY(int linkTargetIndex READ linkTargetIndex WRITE setLinkTargetIndex NOTIFY linkTargetIndexChanged)
    Q_PROPERTY(QString mapFocusScope READ mapFocusScope WRITE setMapFocusScope NOTIFY mapFocusScopeChanged)
    Q_PROPERTY(QString mapSelectedPath READ mapSelectedPath WRITE setMapSelectedPath NOTIFY mapSelectedPathChanged)
    Q_PROPERTY(QString mapFocusKey READ mapFocusKey WRITE setMapFocusKey NOTIFY mapFocusKeyChanged)
    Q_PROPERTY(QString mapFocusPrevious READ mapFocusPrevious WRITE setMapFocusPrevious NOTIFY mapFocusPreviousChanged)

public:
    // The default member initialisers run after the QObject base is built and before this empty
    // body, so models, form and slots exist once construction finishes. The parent argument has no
    // default and must be stated, even if it is null.
    explicit MapArea(QObject* parent) : QObject(parent) {}
    // Members are constructed with this object's address and collectCallbacks hands out member
    // addresses, so the object has to stay where it was created.
    Q_DISABLE_COPY_MOVE(MapArea)

    [[nodiscard]] ResponsibilityForm* businessContext() { return &m_businessContext; }
    [[nodiscard]] bool businessDetailsOpen() const { return m_businessDetailsOpen; }
    void setBusinessDetailsOpen(bool value)
    {
        // Same guard as in the other setters: without it, a QML control that writes back the value
        // it has just been given would trigger another round of notifications.
        if (m_businessDetailsOpen == value)
            return;
        m_businessDetailsOpen = value;
        emit businessDetailsOpenChanged();
    }
    // Typed access for C++ code that fills or reads the rows as GridRow. It returns the live
    // member, so storing the result in a plain variable instead of a reference would ask for a
    // copy.
    [[nodiscard]] RowListModel<GridRow>& mapGridRows() { return m_mapGridRows; }
    // The same object as mapGridRows(), seen through its base class. The property needs one
    // non-template type that QML can use for the different row types.
    [[nodiscard]] RowListModelBase* mapGridRowsModel() { return &m_mapGridRows; }
    [[nodiscard]] int mapGridSortColumn() const { return m_mapGridSortColumn; }
    // Only records the column; the rows in m_mapGridRows are not reordered here. Code that sorts
    // has to react to the signal or read the value when it next fills the model.
    void setMapGridSortColumn(int value)
    {
        if (m_mapGridSortColumn == value)
            return;
        m_mapGridSortColumn = value;
        emit mapGridSortColumnChanged();
    }
    [[nodiscard]] bool showHiddenBusinesses() const { return m_showHiddenBusinesses; }
    // Changes the flag alone. mapBusinessRows and mapHiddenCount keep their contents until other
    // code updates them.
    void setShowHiddenBusinesses(bool value)
    {
        if (m_showHiddenBusinesses == value)
            return;
        m_showHiddenBusinesses = value;
        emit showHiddenBusinessesChanged();
    }
    [[nodiscard]] int selectedBusinessId() const { return m_selectedBusinessId; }
    // Writing the id does not run the select-business slot, and selectBusiness(7) does not set
    // this property by itself. A handler that wants both has to call this setter.
    void setSelectedBusinessId(int value)
    {
        if (m_selectedBusinessId == value)
            return;
        m_selectedBusinessId = value;
        emit selectedBusinessIdChanged();
    }
    [[nodiscard]] const QString& businessName() const { return m_businessName; }
    // Stores the text as given, without trimming or checking it for emptiness. saveBusiness passes
    // no arguments, so this property is where its handler can find the edited name.
    void setBusinessName(const QString& value)
    {
        if (m_businessName == value)
            return;
        m_businessName = value;
        emit businessNameChanged();
    }
    [[nodiscard]] const QString& businessNotes() const { return m_businessNotes; }
    void setBusinessNotes(const QString& value)
    {
        // Qt treats a null and an empty QString as equal, so writing an empty string to the
        // untouched initial value emits nothing.
        if (m_businessNotes == value)
            return;
        m_businessNotes = value;
        emit businessNotesChanged();
    }
    [[nodiscard]] const QString& mapBusinessSearch() const { return m_mapBusinessSearch; }
    void setMapBusinessSearch(const QString& value)
    {
        // The comparison is case sensitive: going from "shop" to "Shop" counts as a change and
        // emits. This search text is separate from mapSearch, and writing one leaves the other
        // alone.
        if (m_mapBusinessSearch == value)
            return;
        m_mapBusinessSearch = value;
        emit mapBusinessSearchChanged();
    }
    // Typed counterpart of mapBusinessRowsModel(); rows changed through this reference are the
    // ones QML sees, since both return the same member.
    [[nodiscard]] RowListModel<BusinessRow>& mapBusinessRows() { return m_mapBusinessRows; }
    [[nodiscard]] RowListModelBase* mapBusinessRowsModel() { return &m_mapBusinessRows; }
    [[nodiscard]] const QString& businessTags() const { return m_businessTags; }
    void setBusinessTags(const QString& value)
    {
        if (m_businessTags == value)
            return;
        m_businessTags = value;
        emit businessTagsChanged();
    }
    [[nodiscard]] const QStringList& mapGroupChoices() const { return m_mapGroupChoices; }
    void setMapGroupChoices(const QStringList& value)
    {
        // Lists compare by length, order and content. Replacing [a, b] with [b, a] is therefore a
        // change and emits, although the entries are the same.
        if (m_mapGroupChoices == value)
            return;
        m_mapGroupChoices = value;
        emit mapGroupChoicesChanged();
    }
    [[nodiscard]] const QStringList& mapResourceChoices() const { return m_mapResourceChoices; }
    // Stored link indexes are left untouched when the choices are replaced, so code that reorders
    // or shortens the list has to set them again where needed.
    void setMapResourceChoices(const QStringList& value)
    {
        if (m_mapResourceChoices == value)
            return;
        m_mapResourceChoices = value;
        emit mapResourceChoicesChanged();
    }
    // Links and nodes sit in two separate models, so an update of both happens in two steps and a
    // view can be notified between them.
    [[nodiscard]] RowListModel<MapLink>& mapDiagramLinks() { return m_mapDiagramLinks; }
    [[nodiscard]] RowListModelBase* mapDiagramLinksModel() { return &m_mapDiagramLinks; }
    [[nodiscard]] int mapGroupIndex() const { return m_mapGroupIndex; }
    // Accepts any int and does not compare it with the length of mapGroupChoices. The caller keeps
    // the index in range.
    void setMapGroupIndex(int value)
    {
        if (m_mapGroupIndex == value)
            return;
        m_mapGroupIndex = value;
        emit mapGroupIndexChanged();
    }
    [[nodiscard]] const QString& mapKindFilter() const { return m_mapKindFilter; }
    // The filter is kept as text, unlike linkKindIndex, which is a number; the two are not
    // converted into each other here.
    void setMapKindFilter(const QString& value)
    {
        if (m_mapKindFilter == value)
            return;
        m_mapKindFilter = value;
        emit mapKindFilterChanged();
    }
    [[nodiscard]] double mapHeight() const { return m_mapHeight; }
    void setMapHeight(double value)
    {
        // Exact comparison of doubles. Writing 400.0 over the initial 400.0 is silent, while 400.5
        // emits, as does a tiny rounding difference. NaN is unequal to itself, so writing it
        // repeatedly would emit each time.
        if (m_mapHeight == value)
            return;
        m_mapHeight = value;
        emit mapHeightChanged();
    }
    [[nodiscard]] int mapHiddenCount() const { return m_mapHiddenCount; }
    // The count is supplied from outside rather than derived from a model, so it has to be written
    // again whenever the hidden set changes.
    void setMapHiddenCount(int value)
    {
        if (m_mapHiddenCount == value)
            return;
        m_mapHiddenCount = value;
        emit mapHiddenCountChanged();
    }
    [[nodiscard]] int selectedLinkId() const { return m_selectedLinkId; }
    // Independent of selectResourceLink(), which only invokes its slot. Writing the id also leaves
    // linkNotes and the link indexes as they are.
    void setSelectedLinkId(int value)
    {
        if (m_selectedLinkId == value)
            return;
        m_selectedLinkId = value;
        emit selectedLinkIdChanged();
    }
    [[nodiscard]] const QStringList& resourceSearchKeys() const { return m_resourceSearchKeys; }
    // Keys and labels are set by separate calls with separate signals. A slot reacting to the
    // first signal sees the new keys beside the old labels, so code that combines both lists has
    // to tolerate that moment.
    void setResourceSearchKeys(const QStringList& value)
    {
        if (m_resourceSearchKeys == value)
            return;
        m_resourceSearchKeys = value;
        emit resourceSearchKeysChanged();
    }
    [[nodiscard]] const QStringList& resourceSearchLabels() const { return m_resourceSearchLabels; }
    void setResourceSearchLabels(const QStringList& value)
    {
        if (m_resourceSearchLabels == value)
            return;
        m_resourceSearchLabels = value;
        emit resourceSearchLabelsChanged();
    }
    // Returns the member itself, so the reference is valid only as long as this object exists.
    [[nodiscard]] RowListModel<MapNode>& mapDiagramNodes() { return m_mapDiagramNodes; }
    [[nodiscard]] RowListModelBase* mapDiagramNodesModel() { return &m_mapDiagramNodes; }
    [[nodiscard]] const QString& linkNotes() const { return m_linkNotes; }
    void setLinkNotes(const QString& value)
    {
        if (m_linkNotes == value)
            return;
        m_linkNotes = value;
        emit linkNotesChanged();
    }
    [[nodiscard]] bool mapOverviewMode() const { return m_mapOverviewMode; }
    // Switches the flag only; page index, page count and diagram models are not reset along with
    // it.
    void setMapOverviewMode(bool value)
    {
        if (m_mapOverviewMode == value)
            return;
        m_mapOverviewMode = value;
        emit mapOverviewModeChanged();
    }
    [[nodiscard]] int mapPageIndex() const { return m_mapPageIndex; }
    // No check against mapPageCount is made. Writing 3 while the count is 1 stores 3, so callers
    // bound the index before setting it.
    void setMapPageIndex(int value)
    {
        if (m_mapPageIndex == value)
            return;
        m_mapPageIndex = value;
        emit mapPageIndexChanged();
    }
    [[nodiscard]] int mapPageCount() const { return m_mapPageCount; }
    // Lowering the count does not pull the page index back. Going from 4 pages to 2 with index 3
    // leaves the index at 3 until it is set too.
    void setMapPageCount(int value)
    {
        if (m_mapPageCount == value)
            return;
        m_mapPageCount = value;
        emit mapPageCountChanged();
    }
    [[nodiscard]] const QString& mapSummary() const { return m_mapSummary; }
    void setMapSummary(const QString& value)
    {
        if (m_mapSummary == value)
            return;
        m_mapSummary = value;
        emit mapSummaryChanged();
    }
    [[nodiscard]] const QString& mapSearch() const { return m_mapSearch; }
    // Stores the search text and notifies; it does not invoke reload-map, so any refresh has to be
    // started by whoever listens to the signal or calls reloadMap().
    void setMapSearch(const QString& value)
    {
        if (m_mapSearch == value)
            return;
        m_mapSearch = value;
        emit mapSearchChanged();
    }
    [[nodiscard]] const QStringList& mapRestoreLabels() const { return m_mapRestoreLabels; }
    // Like the resource search lists, the restore labels and keys change one after the other, with
    // a signal after each step that differs from the stored list.
    void setMapRestoreLabels(const QStringList& value)
    {
        if (m_mapRestoreLabels == value)
            return;
        m_mapRestoreLabels = value;
        emit mapRestoreLabelsChanged();
    }
    [[nodiscard]] const QStringList& mapRestoreKeys() const { return m_mapRestoreKeys; }
    void setMapRestoreKeys(const QStringList& value)
    {
        if (m_mapRestoreKeys == value)
            return;
        m_mapRestoreKeys = value;
        emit mapRestoreKeysChanged();
    }
    [[nodiscard]] int linkKindIndex() const { return m_linkKindIndex; }
    void setLinkKindIndex(int value)
    {
        if (m_linkKindIndex == value)
            return;
        m_linkKindIndex = value;
        emit linkKindIndexChanged();
    }
    [[nodiscard]] int linkSourceIndex() const { return m_linkSourceIndex; }
    // Source and target are independent numbers, and equal values are accepted. A rule against
    // linking an entry to itself would have to sit in the code that saves the link.
    void setLinkSourceIndex(int value)
    {
        if (m_linkSourceIndex == value)
            return;
        m_linkSourceIndex = value;
        emit linkSourceIndexChanged();
    }
    [[nodiscard]] const QString& mapStatusMessage() const { return m_mapStatusMessage; }
    void setMapStatusMessage(const QString& value)
    {
        if (m_mapStatusMessage == value)
            return;
        m_mapStatusMessage = value;
        emit mapStatusMessageChanged();
    }
    [[nodiscard]] int linkTargetIndex() const { return m_linkTargetIndex; }
    void setLinkTargetIndex(int value)
    {
        if (m_linkTargetIndex == value)
            return;
        m_linkTargetIndex = value;
        emit linkTargetIndexChanged();
    }
    [[nodiscard]] const QString& mapFocusScope() const { return m_mapFocusScope; }
    // Scope and key have separate setters, so moving the focus to another scope and key can notify
    // twice, with a mixed pair visible in between.
    void setMapFocusScope(const QString& value)
    {
        if (m_mapFocusScope == value)
            return;
        m_mapFocusScope = value;
        emit mapFocusScopeChanged();
    }
    [[nodiscard]] const QString& mapSelectedPath() const { return m_mapSelectedPath; }
    void setMapSelectedPath(const QString& value)
    {
        if (m_mapSelectedPath == value)
            return;
        m_mapSelectedPath = value;
        emit mapSelectedPathChanged();
    }
    [[nodiscard]] const QString& mapFocusKey() const { return m_mapFocusKey; }
    // The old key is not carried into mapFocusPrevious. Moving from "a" to "b" leaves
    // mapFocusPrevious unchanged, so code that wants to go back has to save "a" itself.
    void setMapFocusKey(const QString& value)
    {
        if (m_mapFocusKey == value)
            return;
        m_mapFocusKey = value;
        emit mapFocusKeyChanged();
    }
    // As with the other string getters, the result refers to the live member. Take a copy before
    // calling the setter if the old text is still needed, because a held reference would show the
    // new one.
    [[nodiscard]] const QString& mapFocusPrevious() const { return m_mapFocusPrevious; }
    void setMapFocusPrevious(const QString& value)
    {
        if (m_mapFocusPrevious == value)
            return;
        m_mapFocusPrevious = value;
        emit mapFocusPreviousChanged();
    }
    // toggle-business-hidden; installed by wire_map_callbacks
    Q_INVOKABLE void toggleBusinessHidden() { m_toggleBusinessHidden.invoke(); }
    // The handler is taken by value and moved into the slot, which allows a temporary lambda to be
    // passed without an extra copy at this step.
    void onToggleBusinessHidden(Callback<>::Handler handler) { m_toggleBusinessHidden.install(std::move(handler)); }
    // save-business; installed by wire_map_callbacks
    Q_INVOKABLE void saveBusiness() { m_saveBusiness.invoke(); }
    void onSaveBusiness(Callback<>::Handler handler) { m_saveBusiness.install(std::move(handler)); }
    // select-business; installed by wire_map_callbacks
    Q_INVOKABLE void selectBusiness(int businessId) { m_selectBusiness.invoke(businessId); }
    // The handler type must accept the int that selectBusiness forwards. That id is passed on
    // unchecked, so deciding whether it exists belongs to the handler.
    void onSelectBusiness(Callback<int>::Handler handler) { m_selectBusiness.install(std::move(handler)); }
    // open-map-node; installed by wire_map_callbacks
    Q_INVOKABLE void openMapNode(const QString& kind, int id) { m_openMapNode.invoke(kind, id); }
    // Argument order is text kind first, then numeric id. focusMapResource uses the opposite
    // pattern, an int kind followed by a text key, so a handler written for one does not fit the
    // other.
    void onOpenMapNode(Callback<QString, int>::Handler handler) { m_openMapNode.install(std::move(handler)); }
    // reload-map; installed by wire_map_callbacks
    Q_INVOKABLE void reloadMap() { m_reloadMap.invoke(); }
    void onReloadMap(Callback<>::Handler handler) { m_reloadMap.install(std::move(handler)); }
    // delete-resource-link; installed by wire_map_callbacks
    Q_INVOKABLE void deleteResourceLink() { m_deleteResourceLink.invoke(); }
    // The slot receives no link id. Its handler has to find out which link is meant on its own,
    // for example from selectedLinkId.
    void onDeleteResourceLink(Callback<>::Handler handler) { m_deleteResourceLink.install(std::move(handler)); }
    // save-resource-link; installed by wire_map_callbacks
    Q_INVOKABLE void saveResourceLink() { m_saveResourceLink.invoke(); }
    void onSaveResourceLink(Callback<>::Handler handler) { m_saveResourceLink.install(std::move(handler)); }
    // refresh-map-if-changed; installed by wire_map_callbacks
    Q_INVOKABLE void refreshMapIfChanged() { m_refreshMapIfChanged.invoke(); }
    // Whether anything has changed is not decided here: the call is forwarded each time, and the
    // comparison is up to the handler. reloadMap() is a separate slot with its own handler.
    void onRefreshMapIfChanged(Callback<>::Handler handler) { m_refreshMapIfChanged.install(std::move(handler)); }
    // select-resource-link; installed by wire_map_callbacks
    Q_INVOKABLE void selectResourceLink(int linkId) { m_selectResourceLink.invoke(linkId); }
    void onSelectResourceLink(Callback<int>::Handler handler) { m_selectResourceLink.install(std::move(handler)); }
    // focus-map-resource; installed by wire_map_callbacks
    Q_INVOKABLE void focusMapResource(int kind, const QString& key) { m_focusMapResource.invoke(kind, key); }
    // The kind is an int here and is forwarded as is, together with the key; mapFocusScope and
    // mapFocusKey are not written by this call.
    void onFocusMapResource(Callback<int, QString>::Handler handler) { m_focusMapResource.install(std::move(handler)); }

    // Every callback slot of this object, in table order.
    void collectCallbacks(std::vector<CallbackEntry>& out)
    {
        // The texts repeat the slot and installer names given above each invokable. They are plain
        // strings that the compiler does not check, so renaming a slot means changing them by
        // hand.
        out.push_back({"toggle-business-hidden", "wire_map_callbacks", &m_toggleBusinessHidden});
        out.push_back({"save-business", "wire_map_callbacks", &m_saveBusiness});
        out.push_back({"select-business", "wire_map_callbacks", &m_selectBusiness});
        out.push_back({"open-map-node", "wire_map_callbacks", &m_openMapNode});
        out.push_back({"reload-map", "wire_map_callbacks", &m_reloadMap});
        out.push_back({"delete-resource-link", "wire_map_callbacks", &m_deleteResourceLink});
        out.push_back({"save-resource-link", "wire_map_callbacks", &m_saveResourceLink});
        out.push_back({"refresh-map-if-changed", "wire_map_callbacks", &m_refreshMapIfChanged});
        out.push_back({"select-resource-link", "wire_map_callbacks", &m_selectResourceLink});
        // Calling this method twice on the same vector adds the whole table twice, because
        // existing entries are kept.
        out.push_back({"focus-map-resource", "wire_map_callbacks", &m_focusMapResource});
    }

signals:
    // Emitted only from the setters in this class. The form and the list models have no signal in
    // this list because their properties are CONSTANT.
    void businessDetailsOpenChanged();
    void mapGridSortColumnChanged();
    void showHiddenBusinessesChanged();
    void selectedBusinessIdChanged();
    void businessNameChanged();
    void businessNotesChanged();
    void mapBusinessSearchChanged();
    void businessTagsChanged();
    void mapGroupChoicesChanged();
    void mapResourceChoicesChanged();
    void mapGroupIndexChanged();
    void mapKindFilterChanged();
    void mapHeightChanged();
    void mapHiddenCountChanged();
    void selectedLinkIdChanged();
    void resourceSearchKeysChanged();
    void resourceSearchLabelsChanged();
    void linkNotesChanged();
    void mapOverviewModeChanged();
    void mapPageIndexChanged();
    void mapPageCountChanged();
    void mapSummaryChanged();
    void mapSearchChanged();
    void mapRestoreLabelsChanged();
    void mapRestoreKeysChanged();
    void linkKindIndexChanged();
    void linkSourceIndexChanged();
    void mapStatusMessageChanged();
    void linkTargetIndexChanged();
    void mapFocusScopeChanged();
    void mapSelectedPathChanged();
    void mapFocusKeyChanged();
    void mapFocusPreviousChanged();

private:
    // Held by value, so the form lives exactly as long as this object and businessContext() does
    // not return null.
    ResponsibilityForm m_businessContext{this};
    bool m_businessDetailsOpen{false};
    RowListModel<GridRow> m_mapGridRows{this};
    // Starts at -1, outside the range of zero-based columns, so a first write of 0 is a real
    // change and emits.
    int m_mapGridSortColumn{-1};
    bool m_showHiddenBusinesses{false};
    // Starts at 0, so writing 0 before anything else has been stored produces no signal.
    int m_selectedBusinessId{0};
    QString m_businessName;
    QString m_businessNotes;
    QString m_mapBusinessSearch;
    RowListModel<BusinessRow> m_mapBusinessRows{this};
    QString m_businessTags;
    QStringList m_mapGroupChoices;
    QStringList m_mapResourceChoices;
    RowListModel<MapLink> m_mapDiagramLinks{this};
    int m_mapGroupIndex{0};
    QString m_mapKindFilter;
    // Gives bindings a usable height before any code has set one.
    double m_mapHeight{400.0};
    int m_mapHiddenCount{0};
    int m_selectedLinkId{0};
    QStringList m_resourceSearchKeys;
    QStringList m_resourceSearchLabels;
    RowListModel<MapNode> m_mapDiagramNodes{this};
    QString m_linkNotes;
    bool m_mapOverviewMode{false};
    int m_mapPageIndex{0};
    // Starts at 1 while the page index starts at 0, so the pair is consistent from the start:
    // index 0 lies within one page.
    int m_mapPageCount{1};
    QString m_mapSummary;
    QString m_mapSearch;
    QStringList m_mapRestoreLabels;
    QStringList m_mapRestoreKeys;
    int m_linkKindIndex{0};
    int m_linkSourceIndex{0};
    QString m_mapStatusMessage;
    int m_linkTargetIndex{0};
    QString m_mapFocusScope;
    QString m_mapSelectedPath;
    QString m_mapFocusKey;
    QString m_mapFocusPrevious;
    // The slots are given this while the object is still under construction. The QObject base and
    // the members declared above are complete by then; members declared below are not.
    Callback<> m_toggleBusinessHidden{this};
    Callback<> m_saveBusiness{this};
    Callback<int> m_selectBusiness{this};
    // The template arguments fix what the handler receives, and they must match the order in which
    // openMapNode passes its values. A changed signature has to be changed in the invokable, the
    // installer and here.
    Callback<QString, int> m_openMapNode{this};
    Callback<> m_reloadMap{this};
    Callback<> m_deleteResourceLink{this};
    Callback<> m_saveResourceLink{this};
    Callback<> m_refreshMapIfChanged{this};
    Callback<int> m_selectResourceLink{this};
    Callback<int, QString> m_focusMapResource{this};
};

}  // namespace pelvo
