#include "main/map/diagram_link_layer.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGTexture>

#include <cmath>
#include <memory>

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

// The layer's node: the image of the band and the texture it shows, which
// the node owns so that each paint replaces the last one.
class LinkBandNode : public QSGNode {
public:
    explicit LinkBandNode(QSGImageNode* image) : m_image(image) { appendChildNode(image); }
    ~LinkBandNode() override
    {
        // The image node goes first: it must never outlive its texture.
        removeChildNode(m_image);
        delete m_image;
    }
    Q_DISABLE_COPY_MOVE(LinkBandNode)

    void show(std::unique_ptr<QSGTexture> texture, const QRectF& rect)
    {
        m_image->setTexture(texture.get());
        m_image->setRect(rect);
        m_image->setSourceRect(QRectF(QPointF(0, 0), texture->textureSize()));
        m_texture = std::move(texture);
    }

private:
    QSGImageNode* m_image;
    std::unique_ptr<QSGTexture> m_texture;
};

}  // namespace

DiagramLinkLayer::DiagramLinkLayer(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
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

QSGNode* DiagramLinkLayer::updatePaintNode(QSGNode* old, UpdatePaintNodeData* /*data*/)
{
    auto* node = static_cast<LinkBandNode*>(old);
    QQuickWindow* win = window();
    const double ratio = win ? win->effectiveDevicePixelRatio() : 1.0;
    const QSize size(static_cast<int>(std::ceil(width() * ratio)), static_cast<int>(std::ceil(height() * ratio)));
    if (!win || size.isEmpty()) {
        delete node;
        return nullptr;
    }
    QImage band(size, QImage::Format_ARGB32_Premultiplied);
    band.setDevicePixelRatio(ratio);
    band.fill(Qt::transparent);
    {
        QPainter painter(&band);
        painter.setRenderHint(QPainter::Antialiasing, true);
        paintLinks(&painter, -m_scrollY);
    }
    std::unique_ptr<QSGTexture> texture(win->createTextureFromImage(band));
    if (!texture) {
        delete node;
        return nullptr;
    }
    texture->setFiltering(QSGTexture::Linear);
    if (!node) {
        QSGImageNode* image = win->createImageNode();
        image->setOwnsTexture(false);
        image->setFiltering(QSGTexture::Linear);
        node = new LinkBandNode(image);
    }
    node->show(std::move(texture), boundingRect());
    return node;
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
