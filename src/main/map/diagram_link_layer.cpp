/*
 * Draws the diagram's links through a single scene graph node. Setters and model signals do no
 * painting; they go through changed(), which schedules a repaint. updatePaintNode then has
 * connectors() filter and order the current rows, and paint_connectors draws the result, either
 * later from a render node or at once into an image uploaded as a texture. Since everything is
 * read afresh at each paint, no cached geometry has to be kept in step with the model.
 */
#include "main/map/diagram_link_layer.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGRenderNode>
#include <QSGRendererInterface>
#include <QSGTexture>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "main/map/map_rows.h"
#include "main/window/row_list_model.h"

namespace pelvo {

namespace {

// The rows the layer draws: the links model's own, read at each paint.
const QList<MapLinkRow>& no_links()
{
    // Static, so that links() can return a reference that stays valid when there is no model to
    // read.
    static const QList<MapLinkRow> kNone;
    return kNone;
}

// The layer's node: the image of the band and the texture it shows, which
// the node owns so that each paint replaces the last one.
class LinkBandNode : public QSGNode {
public:
    explicit LinkBandNode(QSGImageNode* image) : m_image(image) { appendChildNode(image); }
    // Left to the base class, the child would be deleted only after m_texture, as members are
    // destroyed before the base.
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
        // Moved last: the lines above still use `texture`, and this assignment frees the previous
        // one, which the image node no longer points to.
        m_texture = std::move(texture);
    }

private:
    QSGImageNode* m_image;
    std::unique_ptr<QSGTexture> m_texture;
};

// `top` is the canvas y at the layer's upper edge: with top 500, a link at y 520 is drawn at 20.
// The translation stays on the painter, so a caller that goes on using it must save and restore.
void paint_connectors(QPainter* painter, const std::vector<DrawnConnector>& connectors, double top)
{
    painter->translate(0, -top);
    for (const auto& c : connectors) {
        for (const QRectF& r : c.shape.segments)
            painter->fillRect(r, c.colour);
        painter->setPen(QPen(c.colour, c.shape.width));
        painter->setBrush(Qt::NoBrush);
        painter->drawPolyline(c.shape.chevron.data(), static_cast<int>(c.shape.chevron.size()));
    }
}

// With the software renderer the links are painted straight into the
// window's frame: no image of the band is kept at all.
class LinkPainterNode : public QSGRenderNode {
public:
    explicit LinkPainterNode(QQuickWindow* window) : m_window(window) {}

    // Takes the connectors by value, so render() needs neither the item nor its model.
    void show(std::vector<DrawnConnector> connectors, double top, const QSizeF& size)
    {
        m_connectors = std::move(connectors);
        m_top = top;
        m_size = size;
        markDirty(QSGNode::DirtyMaterial);
    }

    // Reports no changed state, as render() restores the painter before it returns.
    StateFlags changedStates() const override { return {}; }
    // Promises that drawing stays inside rect(); the clip to rect() in render() keeps that promise
    // for links that reach beyond the band.
    RenderingFlags flags() const override { return BoundedRectRendering; }
    QRectF rect() const override { return {QPointF(0, 0), m_size}; }

    void render(const RenderState* state) override
    {
        QSGRendererInterface* renderer = m_window->rendererInterface();
        auto* painter =
            static_cast<QPainter*>(renderer->getResource(m_window, QSGRendererInterface::PainterResource));
        if (!painter)
            return;
        painter->save();
        // The clip region is in window pixels, so it goes before the transform.
        if (const QRegion* clip = state->clipRegion(); clip && !clip->isEmpty())
            painter->setClipRegion(*clip, Qt::ReplaceClip);
        // The painter arrives without this node's transform and opacity, so both are applied by
        // hand.
        painter->setTransform(matrix()->toTransform());
        painter->setOpacity(inheritedOpacity());
        // Intersects, so the clip region set above still holds.
        painter->setClipRect(rect(), Qt::IntersectClip);
        painter->setRenderHint(QPainter::Antialiasing, true);
        paint_connectors(painter, m_connectors, m_top);
        painter->restore();
    }

private:
    QQuickWindow* m_window;
    std::vector<DrawnConnector> m_connectors;
    double m_top = 0;
    QSizeF m_size;
};

}  // namespace

DiagramLinkLayer::DiagramLinkLayer(QQuickItem* parent) : QQuickItem(parent)
{
    // Without this flag the scene graph never calls updatePaintNode.
    setFlag(ItemHasContents, true);
    setAcceptedMouseButtons(Qt::NoButton);
    // The height decides which links are culled, and both dimensions set the size of the painted
    // band.
    connect(this, &QQuickItem::heightChanged, this, &DiagramLinkLayer::changed);
    connect(this, &QQuickItem::widthChanged, this, &DiagramLinkLayer::changed);
}

void DiagramLinkLayer::setModel(RowListModelBase* model)
{
    if (m_model == model)
        return;
    // Drops all connections to the old model, so its later changes no longer trigger repaints
    // here.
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

// Yields the empty list when the model is null, already destroyed (the QPointer clears itself) or
// holds another row type.
const QList<MapLinkRow>& DiagramLinkLayer::links() const
{
    if (const auto* rows = dynamic_cast<const RowListModel<MapLinkRow>*>(m_model.data()))
        return rows->rows();
    return no_links();
}

// Several calls before the next frame merge into one repaint, so changing many properties together
// stays cheap.
void DiagramLinkLayer::changed() { update(); }

// The parameter type comes from the member and must match the header's declaration, as int does
// for linkId. Setting an equal value neither signals nor repaints.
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

// Written out because the macro takes its argument by value and cannot define a const reference
// setter.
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

std::vector<DrawnConnector> DiagramLinkLayer::connectors() const
{
    std::vector<DrawnConnector> out;
    // Highlighted links last, so the selected path stays on top.
    for (const bool highlightPass : {false, true}) {
        for (const auto& l : links()) {
            if (!link_visible(l, m_selection, m_scrollY, height()))
                continue;
            const bool lit = link_highlighted(l, m_selection);
            // Each visible link lands in exactly one pass: rows A (lit), B and C (lit) come out as
            // B, A, C.
            if (lit != highlightPass)
                continue;
            out.push_back({connector_shape(l, m_scale, lit),
                           lit ? highlight_colour(m_dark) : relation_colour(l.relation, m_dark)});
        }
    }
    return out;
}

// Runs while the GUI thread is blocked, so the item's members and the model's rows can be read
// directly. `old` is the node returned last time; it must be returned again or deleted here.
QSGNode* DiagramLinkLayer::updatePaintNode(QSGNode* old, UpdatePaintNodeData* /*data*/)
{
    QQuickWindow* win = window();
    const double ratio = win ? win->effectiveDevicePixelRatio() : 1.0;
    // Device pixels, rounded up so that no edge is lost: a width of 401 at ratio 1.25 needs 502.
    const QSize size(static_cast<int>(std::ceil(width() * ratio)), static_cast<int>(std::ceil(height() * ratio)));
    if (!win || size.isEmpty()) {
        delete old;  // whichever kind it is: the destructor is virtual
        return nullptr;
    }
    // The renderer stays the same for the window's life, and so does the
    // kind of node.
    if (win->rendererInterface()->graphicsApi() == QSGRendererInterface::Software) {
        auto* painted = old ? static_cast<LinkPainterNode*>(old) : new LinkPainterNode(win);
        painted->show(connectors(), -m_scrollY, this->size());
        return painted;
    }
    auto* node = static_cast<LinkBandNode*>(old);
    QImage band(size, QImage::Format_ARGB32_Premultiplied);
    // Lets the painter work in item units while the image holds device pixels.
    band.setDevicePixelRatio(ratio);
    // A new QImage has uninitialised pixels, which would show between the links.
    band.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image is handed to the texture.
        QPainter painter(&band);
        painter.setRenderHint(QPainter::Antialiasing, true);
        paint_connectors(&painter, connectors(), -m_scrollY);
    }
    std::unique_ptr<QSGTexture> texture(win->createTextureFromImage(band));
    if (!texture) {
        delete node;
        return nullptr;
    }
    texture->setFiltering(QSGTexture::Linear);
    if (!node) {
        QSGImageNode* image = win->createImageNode();
        // LinkBandNode owns the texture; a second owner would delete it twice.
        image->setOwnsTexture(false);
        image->setFiltering(QSGTexture::Linear);
        node = new LinkBandNode(image);
    }
    node->show(std::move(texture), boundingRect());
    return node;
}

}  // namespace pelvo
