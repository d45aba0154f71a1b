#pragma once

// The rows of the map page: the business list, the diagram's boxes and its
// link routes. Boxes are matched across rebuilds by their resource key (a
// group by "group:<kind>"), routes by the link id.

#include <QString>

#include <array>
#include <span>

#include "main/window/row_list_model.h"

namespace pelvo {

// A business of the map's list; `detail` is its contact line.
struct MapBusinessListRow {
    int id = 0;
    QString name;
    QString detail;
    QString tags;
};

template <>
struct RowTraits<MapBusinessListRow> {
    static std::span<const RowField<MapBusinessListRow>> fields()
    {
        static const std::array<RowField<MapBusinessListRow>, 4> kFields{{
            {"rowId", &MapBusinessListRow::id},
            {"name", &MapBusinessListRow::name},
            {"detail", &MapBusinessListRow::detail},
            {"tags", &MapBusinessListRow::tags},
        }};
        return kFields;
    }
};

// One box of the diagram. x and y are grid units (x of a 1220-wide grid).
// A selected box's title and subtitle are its label and detail.
struct MapNodeRow {
    QString key;
    QString detail;
    QString kind;
    QString label;
    int childCount = 0;
    int resourceId = 0;
    double x = 0;
    double y = 0;
    bool collapsed = false;
    bool group = false;
};

template <>
struct RowTraits<MapNodeRow> {
    static std::span<const RowField<MapNodeRow>> fields()
    {
        static const std::array<RowField<MapNodeRow>, 10> kFields{{
            {"key", &MapNodeRow::key},
            {"detail", &MapNodeRow::detail},
            {"kind", &MapNodeRow::kind},
            {"label", &MapNodeRow::label},
            {"childCount", &MapNodeRow::childCount},
            {"resourceId", &MapNodeRow::resourceId},
            {"x", &MapNodeRow::x},
            {"y", &MapNodeRow::y},
            {"collapsed", &MapNodeRow::collapsed},
            {"group", &MapNodeRow::group},
        }};
        return kFields;
    }
};

// One routed link: start, across to lane A, along mid-y to lane B, down to
// the end's height and across to the end.
struct MapLinkRow {
    int id = 0;
    QString relation;
    QString description;
    QString sourceKey;
    QString targetKey;
    double laneAX = 0;
    double laneBX = 0;
    double midY = 0;
    double startX = 0;
    double startY = 0;
    double endX = 0;
    double endY = 0;
    bool drawn = true;
    bool endOnRight = false;
    bool structural = false;
};

template <>
struct RowTraits<MapLinkRow> {
    static std::span<const RowField<MapLinkRow>> fields()
    {
        static const std::array<RowField<MapLinkRow>, 15> kFields{{
            {"rowId", &MapLinkRow::id},
            {"relation", &MapLinkRow::relation},
            {"description", &MapLinkRow::description},
            {"sourceKey", &MapLinkRow::sourceKey},
            {"targetKey", &MapLinkRow::targetKey},
            {"laneAX", &MapLinkRow::laneAX},
            {"laneBX", &MapLinkRow::laneBX},
            {"midY", &MapLinkRow::midY},
            {"startX", &MapLinkRow::startX},
            {"startY", &MapLinkRow::startY},
            {"endX", &MapLinkRow::endX},
            {"endY", &MapLinkRow::endY},
            {"drawn", &MapLinkRow::drawn},
            {"endOnRight", &MapLinkRow::endOnRight},
            {"structural", &MapLinkRow::structural},
        }};
        return kFields;
    }
};

}  // namespace pelvo
