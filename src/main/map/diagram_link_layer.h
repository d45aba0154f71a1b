#pragma once

// All links of the connection diagram painted by one item, so a focus
// change or a scroll repaints the routes without a QML item per segment.
// The layer covers the visible band of the canvas only: it sits at the
// scroll position and paints what reaches into its height. It has no
// accessible role and takes no input; clicks reach the cards below.
// With the software renderer the links are painted straight into the frame;
// otherwise each paint goes into a scratch image that becomes the node's
// texture and is then dropped. Either way no copy of the band stays in
// memory (a painted item keeps two with the software renderer).

#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

#include <vector>

#include "main/map/diagram_connector.h"

namespace pelvo {

class RowListModelBase;

class DiagramLinkLayer : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(pelvo::RowListModelBase* model READ model WRITE setModel NOTIFY modelChanged)
    // Canvas width / 1220.
    Q_PROPERTY(double gridScale READ gridScale WRITE setGridScale NOTIFY gridScaleChanged)
    Q_PROPERTY(QString selectedKey READ selectedKey WRITE setSelectedKey NOTIFY selectedKeyChanged)
    Q_PROPERTY(int selectedLinkId READ selectedLinkId WRITE setSelectedLinkId NOTIFY selectedLinkIdChanged)
    Q_PROPERTY(bool showAllLinks READ showAllLinks WRITE setShowAllLinks NOTIFY showAllLinksChanged)
    // 0 at the top of the canvas, negative when scrolled down.
    Q_PROPERTY(double scrollY READ scrollY WRITE setScrollY NOTIFY scrollYChanged)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)

public:
    explicit DiagramLinkLayer(QQuickItem* parent = nullptr);


    [[nodiscard]] RowListModelBase* model() const { return m_model; }
    void setModel(RowListModelBase* model);
    [[nodiscard]] double gridScale() const { return m_scale; }
    void setGridScale(double v);
    [[nodiscard]] const QString& selectedKey() const { return m_selection.key; }
    void setSelectedKey(const QString& v);
    [[nodiscard]] int selectedLinkId() const { return m_selection.linkId; }
    void setSelectedLinkId(int v);
    [[nodiscard]] bool showAllLinks() const { return m_selection.showAll; }
    void setShowAllLinks(bool v);
    [[nodiscard]] double scrollY() const { return m_scrollY; }
    void setScrollY(double v);
    [[nodiscard]] bool dark() const { return m_dark; }
    void setDark(bool v);

signals:
    void modelChanged();
    void gridScaleChanged();
    void selectedKeyChanged();
    void selectedLinkIdChanged();
    void showAllLinksChanged();
    void scrollYChanged();
    void darkChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;

private:
    [[nodiscard]] const QList<MapLinkRow>& links() const;
    void changed();
    // The shown links' shapes and colours, in paint order.
    [[nodiscard]] std::vector<DrawnConnector> connectors() const;

    QPointer<RowListModelBase> m_model;
    LinkSelection m_selection;
    double m_scale = 1.0;
    double m_scrollY = 0;
    bool m_dark = false;
};

}  // namespace pelvo
