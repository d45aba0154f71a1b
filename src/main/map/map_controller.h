#pragma once

#include <QObject>

#include "main/window/property.h"
#include <QtQml/qqmlregistration.h>
#include <QString>
#include <QStringList>

#include "main/responsibility/responsibility_form.h"
#include "main/window/row_list_model.h"
#include "main/window/rows.h"

namespace pelvo {

class AppWindowInterface;

// The asset map: businesses, resource links and the diagram.
class MapController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the window")
    Q_PROPERTY(pelvo::ResponsibilityForm* businessContext READ businessContext CONSTANT)
    Q_PROPERTY(bool businessDetailsOpen READ businessDetailsOpen WRITE setBusinessDetailsOpen NOTIFY businessDetailsOpenChanged)
    Q_PROPERTY(pelvo::RowListModelBase* mapGridRows READ mapGridRowsModel CONSTANT)
    Q_PROPERTY(int mapGridSortColumn READ mapGridSortColumn WRITE setMapGridSortColumn NOTIFY mapGridSortColumnChanged)
    Q_PROPERTY(int selectedBusinessId READ selectedBusinessId WRITE setSelectedBusinessId NOTIFY selectedBusinessIdChanged)
    Q_PROPERTY(double mapHeight READ mapHeight WRITE setMapHeight NOTIFY mapHeightChanged)
    Q_PROPERTY(int selectedLinkId READ selectedLinkId WRITE setSelectedLinkId NOTIFY selectedLinkIdChanged)
    Q_PROPERTY(int mapPageCount READ mapPageCount WRITE setMapPageCount NOTIFY mapPageCountChanged)

public:
    explicit MapController(AppWindowInterface& app);
    Q_DISABLE_COPY_MOVE(MapController)

    [[nodiscard]] ResponsibilityForm* businessContext() { return &m_businessContext; }
    [[nodiscard]] bool businessDetailsOpen() const { return m_businessDetailsOpen; }
    void setBusinessDetailsOpen(bool value) { assign_property(this, m_businessDetailsOpen, value, &MapController::businessDetailsOpenChanged); }
    [[nodiscard]] RowListModel<GridRow>& mapGridRows() { return m_mapGridRows; }
    [[nodiscard]] RowListModelBase* mapGridRowsModel() { return &m_mapGridRows; }
    [[nodiscard]] int mapGridSortColumn() const { return m_mapGridSortColumn; }
    void setMapGridSortColumn(int value) { assign_property(this, m_mapGridSortColumn, value, &MapController::mapGridSortColumnChanged); }
    [[nodiscard]] int selectedBusinessId() const { return m_selectedBusinessId; }
    void setSelectedBusinessId(int value) { assign_property(this, m_selectedBusinessId, value, &MapController::selectedBusinessIdChanged); }
    [[nodiscard]] double mapHeight() const { return m_mapHeight; }
    void setMapHeight(double value) { assign_property(this, m_mapHeight, value, &MapController::mapHeightChanged); }
    [[nodiscard]] int selectedLinkId() const { return m_selectedLinkId; }
    void setSelectedLinkId(int value) { assign_property(this, m_selectedLinkId, value, &MapController::selectedLinkIdChanged); }
    [[nodiscard]] int mapPageCount() const { return m_mapPageCount; }
    void setMapPageCount(int value) { assign_property(this, m_mapPageCount, value, &MapController::mapPageCountChanged); }
    // The asset map is not built yet. Each call is announced through
    // `requested` (for the map view to come) and refused on the status line;
    // a reload only announces itself.
    Q_INVOKABLE void reloadMap();
    Q_INVOKABLE void selectBusiness(int businessId);
    Q_INVOKABLE void openMapNode(const QString& kind, int id);
    Q_INVOKABLE void focusMapResource(int kind, const QString& key);

signals:
    // A call of the map, as "openMapNode server 7".
    void requested(const QString& call);
    void businessDetailsOpenChanged();
    void mapGridSortColumnChanged();
    void selectedBusinessIdChanged();
    void mapHeightChanged();
    void selectedLinkIdChanged();
    void mapPageCountChanged();

private:
    AppWindowInterface& m_app;
    ResponsibilityForm m_businessContext{this};
    bool m_businessDetailsOpen{false};
    RowListModel<GridRow> m_mapGridRows{this};
    int m_mapGridSortColumn{-1};
    int m_selectedBusinessId{0};
    double m_mapHeight{400.0};
    int m_selectedLinkId{0};
    int m_mapPageCount{1};
};

}  // namespace pelvo
