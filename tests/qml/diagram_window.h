#pragma once

#include <QVariantList>
#include <QVariantMap>

#include "main/map/map_controller.h"
#include "main/map/map_rows.h"
#include "test_window.h"

// A window whose diagram rows come from plain objects, with no workspace:
// the map's handlers change its view and read nothing.
class DiagramTestWindow : public TestWindowInterface {
    Q_OBJECT

public:
    explicit DiagramTestWindow(QObject* parent = nullptr) : TestWindowInterface(parent) {}

    // Cards: {kind, id, label, detail, x, y, childCount, collapsed, group}.
    Q_INVOKABLE void setCardsForTest(const QVariantList& cards)
    {
        QList<pelvo::MapNodeRow> rows;
        for (const QVariant& v : cards) {
            const QVariantMap m = v.toMap();
            pelvo::MapNodeRow r;
            r.kind = m.value("kind").toString();
            r.resourceId = m.value("id").toInt();
            r.group = m.value("group").toBool();
            r.key = r.group ? "group:" + r.kind : r.kind + ":" + QString::number(r.resourceId);
            r.label = m.value("label").toString();
            r.detail = m.value("detail").toString();
            r.x = m.value("x").toDouble();
            r.y = m.value("y").toDouble();
            r.childCount = m.value("childCount").toInt();
            r.collapsed = m.value("collapsed").toBool();
            rows.append(r);
        }
        map()->mapDiagramNodes().syncRows(std::move(rows));
    }
    // Links: {id, relation, from, to, fromX, fromY, fromLaneX, channelY,
    // toLaneX, toX, toY, fromRight, always}.
    Q_INVOKABLE void setLinksForTest(const QVariantList& links)
    {
        QList<pelvo::MapLinkRow> rows;
        for (const QVariant& v : links) {
            const QVariantMap m = v.toMap();
            pelvo::MapLinkRow r;
            r.id = m.value("id").toInt();
            r.relation = m.value("relation").toString();
            r.sourceKey = m.value("from").toString();
            r.targetKey = m.value("to").toString();
            r.startX = m.value("fromX").toDouble();
            r.startY = m.value("fromY").toDouble();
            r.laneAX = m.value("fromLaneX").toDouble();
            r.midY = m.value("channelY").toDouble();
            r.laneBX = m.value("toLaneX").toDouble();
            r.endX = m.value("toX").toDouble();
            r.endY = m.value("toY").toDouble();
            r.endOnRight = m.value("fromRight").toBool();
            r.structural = m.value("always").toBool();
            rows.append(r);
        }
        map()->mapDiagramLinks().syncRows(std::move(rows));
    }
};
