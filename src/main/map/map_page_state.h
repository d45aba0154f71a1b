#pragma once

// What the map page keeps while it is open and its parts share: the search
// bar's options, the link editor's switches, the resource selected on the
// diagram and the diagram's scroll position. The page starts it afresh each
// time it is made (`reset`); the rules that keep it consistent with the map
// (back to the top when the shown resources change, the selection dropped
// when the map is rebuilt) run here, so every part sees the same state.

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace pelvo {

class MapController;

class MapPageState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the map area")
    // "More options" of the resource search: the links row and view actions.
    Q_PROPERTY(bool moreOptionsOpen MEMBER m_moreOptionsOpen NOTIFY moreOptionsOpenChanged)
    Q_PROPERTY(bool showAllLinks MEMBER m_showAllLinks NOTIFY showAllLinksChanged)
    Q_PROPERTY(int resourceSearchIndex MEMBER m_resourceSearchIndex NOTIFY resourceSearchIndexChanged)
    Q_PROPERTY(bool linkEditorOpen MEMBER m_linkEditorOpen NOTIFY linkEditorOpenChanged)
    // The "Relationships" toggle: the list of the map's links.
    Q_PROPERTY(bool relationshipsOpen MEMBER m_relationshipsOpen NOTIFY relationshipsOpenChanged)
    // "<kind>:<id>" of the resource selected on the diagram, empty for none;
    // kind, id, label and detail are set with it and kept when it empties.
    Q_PROPERTY(QString selectedMapKey MEMBER m_selectedMapKey NOTIFY selectedMapKeyChanged)
    Q_PROPERTY(QString selectedMapKind MEMBER m_selectedMapKind NOTIFY selectedMapKindChanged)
    Q_PROPERTY(int selectedMapId MEMBER m_selectedMapId NOTIFY selectedMapIdChanged)
    Q_PROPERTY(QString selectedMapLabel MEMBER m_selectedMapLabel NOTIFY selectedMapLabelChanged)
    Q_PROPERTY(QString selectedMapDetail MEMBER m_selectedMapDetail NOTIFY selectedMapDetailChanged)
    // The diagram's scroll offsets: 0 at the top left, negative further
    // right or down. The diagram writes its visible height.
    Q_PROPERTY(double viewportX MEMBER m_viewportX NOTIFY viewportXChanged)
    Q_PROPERTY(double viewportY MEMBER m_viewportY NOTIFY viewportYChanged)
    Q_PROPERTY(double visibleHeight MEMBER m_visibleHeight NOTIFY visibleHeightChanged)
    // The larger of the visible height and the map's height.
    Q_PROPERTY(double contentHeight READ contentHeight NOTIFY contentHeightChanged)

public:
    explicit MapPageState(MapController& map);
    Q_DISABLE_COPY_MOVE(MapPageState)

    // Every value back to how a new page starts.
    Q_INVOKABLE void reset();
    Q_INVOKABLE void scrollToTop() { setViewportY(0.0); }
    // A page (80 % of the visible height) up (-1) or down (+1), within the
    // content.
    Q_INVOKABLE void scrollPage(int direction);
    // Scrolls just enough that the band from `top` (canvas pixels) of
    // `height` shows with a small margin; a band already shown stays put.
    Q_INVOKABLE void scrollToShow(double top, double height);
    // The same across: the band from `left` of `width` on a canvas
    // `contentWidth` wide of which `visibleWidth` shows.
    Q_INVOKABLE void scrollAcrossToShow(double left, double width, double visibleWidth, double contentWidth);
    // A new map: nothing on it is selected yet.
    void mapRebuilt();

    [[nodiscard]] bool moreOptionsOpen() const { return m_moreOptionsOpen; }
    [[nodiscard]] bool showAllLinks() const { return m_showAllLinks; }
    [[nodiscard]] int resourceSearchIndex() const { return m_resourceSearchIndex; }
    [[nodiscard]] bool linkEditorOpen() const { return m_linkEditorOpen; }
    [[nodiscard]] bool relationshipsOpen() const { return m_relationshipsOpen; }
    [[nodiscard]] const QString& selectedMapKey() const { return m_selectedMapKey; }
    [[nodiscard]] double viewportX() const { return m_viewportX; }
    [[nodiscard]] double viewportY() const { return m_viewportY; }
    [[nodiscard]] double visibleHeight() const { return m_visibleHeight; }
    [[nodiscard]] double contentHeight() const;
    void setViewportX(double v);
    void setViewportY(double v);
    void setVisibleHeight(double v);
    void setSelectedMapKey(const QString& v);
    void setResourceSearchIndex(int v);

signals:
    void moreOptionsOpenChanged();
    void showAllLinksChanged();
    void resourceSearchIndexChanged();
    void linkEditorOpenChanged();
    void relationshipsOpenChanged();
    void selectedMapKeyChanged();
    void selectedMapKindChanged();
    void selectedMapIdChanged();
    void selectedMapLabelChanged();
    void selectedMapDetailChanged();
    void viewportXChanged();
    void viewportYChanged();
    void visibleHeightChanged();
    void contentHeightChanged();

private:
    void keepInsideContent();

    MapController& m_map;
    bool m_moreOptionsOpen{false};
    bool m_showAllLinks{false};
    int m_resourceSearchIndex{0};
    bool m_linkEditorOpen{false};
    bool m_relationshipsOpen{false};
    QString m_selectedMapKey;
    QString m_selectedMapKind;
    int m_selectedMapId{0};
    QString m_selectedMapLabel;
    QString m_selectedMapDetail;
    double m_viewportX{0.0};
    double m_viewportY{0.0};
    double m_visibleHeight{0.0};
};

}  // namespace pelvo
