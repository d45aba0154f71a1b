#include "main/map/diagram_link_layer.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include "main/map/map_rows.h"
#include "main/window/row_list_model.h"

namespace pelvo {

namespace {

// The rows the layer draws: the links model's own, read at each paint.
const QList<MapLinkRow>& no_links()
{
    static const QList<MapLinkRow> kNone;
    return kNone;
}

}  // namespace

DiagramLinkLayer::DiagramLinkLayer(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setAcceptedMouseButtons(Qt::NoButton);
    connect(this, &QQuickItem::heightChanged, this, &DiagramLinkLayer::changed);
    connect(this, &QQuickItem::widthChanged, this, &DiagramLinkLayer::changed);
}

void DiagramLinkLayer::setModel(RowListModelBase* model)
{
    if (m_model == model)
        return;
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    if (m_model) {
        // Rows are updated by key: any change, whatever its shape, is
        // read again in one go.
        connect(m_model, &QAbstractItemModel::modelReset, this, &DiagramLinkLayer::changed);
        connect(m_model, &QAbstractItemModel::layoutChanged, this, &DiagramLinkLayer::changed);
        connect(m_model, &QAbstractItemModel::rowsInserted, this, &DiagramLinkLayer::changed);
        connect(m_model, &QAbstractItemModel::rowsRemoved, this, &DiagramLinkLayer::changed);
        connect(m_model, &QAbstractItemModel::rowsMoved, this, &DiagramLinkLayer::changed);
        connect(m_model, &QAbstractItemModel::dataChanged, this, &DiagramLinkLayer::changed);
        // A model going away is never read again, even half destroyed.
        connect(m_model, &QObject::destroyed, this, &DiagramLinkLayer::changed);
    }
    changed();
    emit modelChanged();
}

const QList<MapLinkRow>& DiagramLinkLayer::links() const
{
    if (const auto* rows = dynamic_cast<const RowListModel<MapLinkRow>*>(m_model.data()))
        return rows->rows();
    return no_links();
}

void DiagramLinkLayer::changed() { update(); }

#define PELVO_LAYER_SETTER(name, member, signal)  \
    void DiagramLinkLayer::name(decltype(member) v) \
    {                                             \
        if (member == v)                          \
            return;                               \
        member = v;                               \
        emit signal();                            \
        changed();                                \
    }

void DiagramLinkLayer::setGridScale(double v)
{
    if (m_scale == v)
        return;
    m_scale = v;
    emit gridScaleChanged();
    changed();
}

void DiagramLinkLayer::setSelectedKey(const QString& v)
{
    if (m_selection.key == v)
        return;
    m_selection.key = v;
    emit selectedKeyChanged();
    changed();
}

PELVO_LAYER_SETTER(setSelectedLinkId, m_selection.linkId, selectedLinkIdChanged)
PELVO_LAYER_SETTER(setShowAllLinks, m_selection.showAll, showAllLinksChanged)
PELVO_LAYER_SETTER(setScrollY, m_scrollY, scrollYChanged)
PELVO_LAYER_SETTER(setDark, m_dark, darkChanged)

#undef PELVO_LAYER_SETTER

void DiagramLinkLayer::paintLinks(QPainter* painter, double top) const
{
    painter->translate(0, -top);
    // Highlighted links last, so the selected path stays on top.
    for (const bool highlightPass : {false, true}) {
        for (const auto& l : links()) {
            if (!link_visible(l, m_selection, m_scrollY, height()))
                continue;
            const bool lit = link_highlighted(l, m_selection);
            if (lit != highlightPass)
                continue;
            const ConnectorShape s = connector_shape(l, m_scale, lit);
            const QColor colour = lit ? highlight_colour(m_dark) : relation_colour(l.relation, m_dark);
            for (const QRectF& r : s.segments)
                painter->fillRect(r, colour);
            QPen pen(colour, s.width);
            painter->setPen(pen);
            painter->setBrush(Qt::NoBrush);
            painter->drawPolyline(s.chevron.data(), static_cast<int>(s.chevron.size()));
        }
    }
}

void DiagramLinkLayer::paint(QPainter* painter)
{
    painter->setRenderHint(QPainter::Antialiasing, true);
    paintLinks(painter, -m_scrollY);
}

QStringList DiagramLinkLayer::shownLinksForTest() const
{
    QStringList out;
    for (const auto& l : links())
        if (link_visible(l, m_selection, m_scrollY, height()))
            out.append(QString::number(l.id) + (link_highlighted(l, m_selection) ? QStringLiteral("*") : QString()));
    return out;
}

QString DiagramLinkLayer::colourAtForTest(double x, double y)
{
    QImage image(qMax(1, static_cast<int>(width())), qMax(1, static_cast<int>(height())), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter p(&image);
        paintLinks(&p, -m_scrollY);
    }
    const int px = static_cast<int>(x);
    const int py = static_cast<int>(y + m_scrollY);
    if (!image.valid(px, py))
        return {};
    return image.pixelColor(px, py).name(QColor::HexArgb);
}

}  // namespace pelvo
