#pragma once

// What the map page keeps of the connection diagram while it is shown: the
// selected resource, the "More options" and "All links" switches, the
// canvas's scroll offsets and visible height. The map page and the diagram
// share it through `app.map.diagram`. It follows the map's rebuilds (a new
// diagram drops the selection, a new view scrolls back to the top) and
// starts afresh whenever the user leaves both map pages.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "main/window/property.h"

namespace pelvo {

class MapController;
class NavigationController;

class MapDiagramState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the map")
    Q_PROPERTY(QString selectedMapKey MEMBER m_selectedMapKey NOTIFY selectedMapKeyChanged)
    Q_PROPERTY(QString selectedMapKind MEMBER m_selectedMapKind NOTIFY selectedMapKindChanged)
    Q_PROPERTY(int selectedMapId MEMBER m_selectedMapId NOTIFY selectedMapIdChanged)
    Q_PROPERTY(QString selectedMapTitle MEMBER m_selectedMapTitle NOTIFY selectedMapTitleChanged)
    Q_PROPERTY(QString selectedMapSubtitle MEMBER m_selectedMapSubtitle NOTIFY selectedMapSubtitleChanged)
    Q_PROPERTY(bool moreOptionsOpen MEMBER m_moreOptionsOpen NOTIFY moreOptionsOpenChanged)
    Q_PROPERTY(bool showAllLinks MEMBER m_showAllLinks NOTIFY showAllLinksChanged)
    // Offsets are 0 at the start of the canvas and negative further on.
    Q_PROPERTY(double canvasScrollX MEMBER m_canvasScrollX NOTIFY canvasScrollXChanged)
    Q_PROPERTY(double canvasScrollY MEMBER m_canvasScrollY NOTIFY canvasScrollYChanged)
    Q_PROPERTY(double canvasVisibleHeight READ canvasVisibleHeight WRITE setCanvasVisibleHeight NOTIFY canvasVisibleHeightChanged)
    // The larger of the visible height and the diagram's own height.
    Q_PROPERTY(double canvasHeight READ canvasHeight NOTIFY canvasHeightChanged)

public:
    MapDiagramState(MapController& map, NavigationController& navigation);

    // Selects one resource of the diagram (key, kind, id, label, detail).
    Q_INVOKABLE void selectResource(const QString& key, const QString& kind, int id, const QString& title,
                                    const QString& subtitle);
    // The page's own state back to how a newly opened page starts.
    Q_INVOKABLE void resetPageState();

    [[nodiscard]] const QString& selectedMapKey() const { return m_selectedMapKey; }
    void setSelectedMapKey(const QString& v) { assign_property(this, m_selectedMapKey, v, &MapDiagramState::selectedMapKeyChanged); }
    [[nodiscard]] bool moreOptionsOpen() const { return m_moreOptionsOpen; }
    void setMoreOptionsOpen(bool v) { assign_property(this, m_moreOptionsOpen, v, &MapDiagramState::moreOptionsOpenChanged); }
    [[nodiscard]] bool showAllLinks() const { return m_showAllLinks; }
    [[nodiscard]] double canvasScrollX() const { return m_canvasScrollX; }
    [[nodiscard]] double canvasScrollY() const { return m_canvasScrollY; }
    void setCanvasScrollY(double v) { assign_property(this, m_canvasScrollY, v, &MapDiagramState::canvasScrollYChanged); }
    [[nodiscard]] double canvasVisibleHeight() const { return m_canvasVisibleHeight; }
    void setCanvasVisibleHeight(double v);
    [[nodiscard]] double canvasHeight() const;

signals:
    void selectedMapKeyChanged();
    void selectedMapKindChanged();
    void selectedMapIdChanged();
    void selectedMapTitleChanged();
    void selectedMapSubtitleChanged();
    void moreOptionsOpenChanged();
    void showAllLinksChanged();
    void canvasScrollXChanged();
    void canvasScrollYChanged();
    void canvasVisibleHeightChanged();
    void canvasHeightChanged();

private:
    // A shrinking canvas never stays scrolled past its end.
    void clampScroll();

    MapController& m_map;
    QString m_selectedMapKey;
    QString m_selectedMapKind;
    int m_selectedMapId = 0;
    QString m_selectedMapTitle;
    QString m_selectedMapSubtitle;
    bool m_moreOptionsOpen = false;
    bool m_showAllLinks = false;
    double m_canvasScrollX = 0;
    double m_canvasScrollY = 0;
    double m_canvasVisibleHeight = 0;
    double m_lastCanvasHeight = 0;
};

}  // namespace pelvo
