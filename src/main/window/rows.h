#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <span>

#include "main/window/row_list_model.h"

// Row records of the window's lists. The controller builds them; QML reads
// each field as a role of the same lowerCamel name, except `id`, whose role is
// "rowId" (a QML delegate cannot declare a property named id).

namespace pelvo {

// One server of the server list.
struct ServerRow {
    int id = 0;
    QString name;
    QString ipAddress;
    QString ports;
    QString environment;
    QString status;
    QString purpose;
    QString tags;  // joined with ", "
    QStringList customValues;  // one per custom column, in the order of serverColumnTitles
    int portCount = 0;
    QStringList extraValues;  // always left empty by the controller
};

template <>
struct RowTraits<ServerRow> {
    static std::span<const RowField<ServerRow>> fields()
    {
        static const std::array<RowField<ServerRow>, 11> kFields{{
            {"rowId", &ServerRow::id},
            {"name", &ServerRow::name},
            {"ipAddress", &ServerRow::ipAddress},
            {"ports", &ServerRow::ports},
            {"environment", &ServerRow::environment},
            {"status", &ServerRow::status},
            {"purpose", &ServerRow::purpose},
            {"tags", &ServerRow::tags},
            {"customValues", &ServerRow::customValues},
            {"portCount", &ServerRow::portCount},
            {"extraValues", &ServerRow::extraValues},
        }};
        return kFields;
    }
};

// One web bookmark of the site list.
struct SiteRow {
    int id = 0;
    QString name;
    QString url;
    QString environment;
    QString status;
    QString purpose;
    QString tags;
};

template <>
struct RowTraits<SiteRow> {
    static std::span<const RowField<SiteRow>> fields()
    {
        static const std::array<RowField<SiteRow>, 7> kFields{{
            {"rowId", &SiteRow::id},
            {"name", &SiteRow::name},
            {"url", &SiteRow::url},
            {"environment", &SiteRow::environment},
            {"status", &SiteRow::status},
            {"purpose", &SiteRow::purpose},
            {"tags", &SiteRow::tags},
        }};
        return kFields;
    }
};

// One row of a generic grid: one text per column.
struct GridRow {
    int id = 0;
    QStringList cells;
};

template <>
struct RowTraits<GridRow> {
    static std::span<const RowField<GridRow>> fields()
    {
        static const std::array<RowField<GridRow>, 2> kFields{{
            {"rowId", &GridRow::id},
            {"cells", &GridRow::cells},
        }};
        return kFields;
    }
};

// A selectable record (hosting servers, relation targets).
struct InventoryChoice {
    int id = 0;
    QString label;
    bool selected = false;
};

template <>
struct RowTraits<InventoryChoice> {
    static std::span<const RowField<InventoryChoice>> fields()
    {
        static const std::array<RowField<InventoryChoice>, 3> kFields{{
            {"rowId", &InventoryChoice::id},
            {"label", &InventoryChoice::label},
            {"selected", &InventoryChoice::selected},
        }};
        return kFields;
    }
};

// A project offered by the work editor.
struct WorkProjectChoice {
    QString label;
    int id = 0;
    bool selected = false;
};

template <>
struct RowTraits<WorkProjectChoice> {
    static std::span<const RowField<WorkProjectChoice>> fields()
    {
        static const std::array<RowField<WorkProjectChoice>, 3> kFields{{
            {"label", &WorkProjectChoice::label},
            {"rowId", &WorkProjectChoice::id},
            {"selected", &WorkProjectChoice::selected},
        }};
        return kFields;
    }
};

// A server offered by the work editor (tags, " · ", address).
struct WorkServerChoice {
    QString label;
    int id = 0;
    bool selected = false;
};

template <>
struct RowTraits<WorkServerChoice> {
    static std::span<const RowField<WorkServerChoice>> fields()
    {
        static const std::array<RowField<WorkServerChoice>, 3> kFields{{
            {"label", &WorkServerChoice::label},
            {"rowId", &WorkServerChoice::id},
            {"selected", &WorkServerChoice::selected},
        }};
        return kFields;
    }
};

// A resource offered by the work editor.
struct WorkAssetChoice {
    QString label;
    QString origin;  // "direct", "manual" or empty
    int id = 0;
    bool selected = false;
};

template <>
struct RowTraits<WorkAssetChoice> {
    static std::span<const RowField<WorkAssetChoice>> fields()
    {
        static const std::array<RowField<WorkAssetChoice>, 4> kFields{{
            {"label", &WorkAssetChoice::label},
            {"origin", &WorkAssetChoice::origin},
            {"rowId", &WorkAssetChoice::id},
            {"selected", &WorkAssetChoice::selected},
        }};
        return kFields;
    }
};

// One row of the work inbox list.
struct WorkRow {
    int id = 0;
    QString title;
    QString kind;
    QString status;
    QString priority;
    QString owner;
    QString dueAt;
    QString dueState;
    QString checklist;
    QString scope;
};

template <>
struct RowTraits<WorkRow> {
    static std::span<const RowField<WorkRow>> fields()
    {
        static const std::array<RowField<WorkRow>, 10> kFields{{
            {"rowId", &WorkRow::id},
            {"title", &WorkRow::title},
            {"kind", &WorkRow::kind},
            {"status", &WorkRow::status},
            {"priority", &WorkRow::priority},
            {"owner", &WorkRow::owner},
            {"dueAt", &WorkRow::dueAt},
            {"dueState", &WorkRow::dueState},
            {"checklist", &WorkRow::checklist},
            {"scope", &WorkRow::scope},
        }};
        return kFields;
    }
};

// One row of the projects panel.
struct ProjectRow {
    QString description;
    QString launchAt;
    QString name;
    QString priority;
    QString startAt;
};

template <>
struct RowTraits<ProjectRow> {
    static std::span<const RowField<ProjectRow>> fields()
    {
        static const std::array<RowField<ProjectRow>, 5> kFields{{
            {"description", &ProjectRow::description},
            {"launchAt", &ProjectRow::launchAt},
            {"name", &ProjectRow::name},
            {"priority", &ProjectRow::priority},
            {"startAt", &ProjectRow::startAt},
        }};
        return kFields;
    }
};

// One row of the operations panel.
struct OperationRow {
    QString channel;
    QString media;
    QString name;
    QString publishAt;
};

template <>
struct RowTraits<OperationRow> {
    static std::span<const RowField<OperationRow>> fields()
    {
        static const std::array<RowField<OperationRow>, 4> kFields{{
            {"channel", &OperationRow::channel},
            {"media", &OperationRow::media},
            {"name", &OperationRow::name},
            {"publishAt", &OperationRow::publishAt},
        }};
        return kFields;
    }
};

// One port of the ports dialog.
struct EndpointRow {
    QString address;
    QString command;
    QString port;
    QString protocol;
    QString purpose;
    QString transport;
    int id = 0;
    // The row's extra action: HTTP and HTTPS open in the browser, SSH copies
    // its command; any other protocol offers a second Copy address.
    bool canOpenInBrowser = false;
    bool canCopySsh = false;
};

template <>
struct RowTraits<EndpointRow> {
    static std::span<const RowField<EndpointRow>> fields()
    {
        static const std::array<RowField<EndpointRow>, 9> kFields{{
            {"address", &EndpointRow::address},
            {"command", &EndpointRow::command},
            {"port", &EndpointRow::port},
            {"protocol", &EndpointRow::protocol},
            {"purpose", &EndpointRow::purpose},
            {"transport", &EndpointRow::transport},
            {"rowId", &EndpointRow::id},
            {"canOpenInBrowser", &EndpointRow::canOpenInBrowser},
            {"canCopySsh", &EndpointRow::canCopySsh},
        }};
        return kFields;
    }
};

// One relation of the edited service.
struct ServiceRelationRow {
    QString summary;
    QString notes;
    int id = 0;
};

template <>
struct RowTraits<ServiceRelationRow> {
    static std::span<const RowField<ServiceRelationRow>> fields()
    {
        static const std::array<RowField<ServiceRelationRow>, 3> kFields{{
            {"summary", &ServiceRelationRow::summary},
            {"notes", &ServiceRelationRow::notes},
            {"rowId", &ServiceRelationRow::id},
        }};
        return kFields;
    }
};

// One business of the map's business list.
struct BusinessRow {
    QString name;
    QString detail;
    QString tags;
    int id = 0;
};

template <>
struct RowTraits<BusinessRow> {
    static std::span<const RowField<BusinessRow>> fields()
    {
        static const std::array<RowField<BusinessRow>, 4> kFields{{
            {"name", &BusinessRow::name},
            {"detail", &BusinessRow::detail},
            {"tags", &BusinessRow::tags},
            {"rowId", &BusinessRow::id},
        }};
        return kFields;
    }
};

// One box of the relationship diagram.
struct MapNode {
    QString detail;
    QString kind;
    QString label;
    int childCount = 0;
    int id = 0;
    double nodeX = 0.0;  // top-left corner in diagram coordinates
    double nodeY = 0.0;
    bool collapsed = false;
    bool group = false;
};

template <>
struct RowTraits<MapNode> {
    static std::span<const RowField<MapNode>> fields()
    {
        static const std::array<RowField<MapNode>, 9> kFields{{
            {"detail", &MapNode::detail},
            {"kind", &MapNode::kind},
            {"label", &MapNode::label},
            {"childCount", &MapNode::childCount},
            {"rowId", &MapNode::id},
            {"nodeX", &MapNode::nodeX},
            {"nodeY", &MapNode::nodeY},
            {"collapsed", &MapNode::collapsed},
            {"group", &MapNode::group},
        }};
        return kFields;
    }
};

// One connection line of the relationship diagram.
struct MapLink {
    QString relation;
    QString description;
    QString sourceKey;
    QString targetKey;
    int id = 0;
    double laneAX = 0.0;
    double laneBX = 0.0;
    double midY = 0.0;
    double startX = 0.0;
    double startY = 0.0;
    double endX = 0.0;
    double endY = 0.0;
    bool drawn = false;
    bool endOnRight = false;
    bool structural = false;
};

template <>
struct RowTraits<MapLink> {
    static std::span<const RowField<MapLink>> fields()
    {
        static const std::array<RowField<MapLink>, 15> kFields{{
            {"relation", &MapLink::relation},
            {"description", &MapLink::description},
            {"sourceKey", &MapLink::sourceKey},
            {"targetKey", &MapLink::targetKey},
            {"rowId", &MapLink::id},
            {"laneAX", &MapLink::laneAX},
            {"laneBX", &MapLink::laneBX},
            {"midY", &MapLink::midY},
            {"startX", &MapLink::startX},
            {"startY", &MapLink::startY},
            {"endX", &MapLink::endX},
            {"endY", &MapLink::endY},
            {"drawn", &MapLink::drawn},
            {"endOnRight", &MapLink::endOnRight},
            {"structural", &MapLink::structural},
        }};
        return kFields;
    }
};

// One observation of the shown discovery inbox page.
struct DiscoveryRow {
    QString reviewNote;
    QString evidenceSummary;
    QString id;  // decimal text; passed back to the review and link callbacks
    QString linkedAsset;
    QString status;
    QString title;
    QStringList candidateKeys;
    QStringList candidateLabels;
    QStringList candidateDetails;
    bool confirmable = false;
};

template <>
struct RowTraits<DiscoveryRow> {
    static std::span<const RowField<DiscoveryRow>> fields()
    {
        static const std::array<RowField<DiscoveryRow>, 10> kFields{{
            {"reviewNote", &DiscoveryRow::reviewNote},
            {"evidenceSummary", &DiscoveryRow::evidenceSummary},
            {"rowId", &DiscoveryRow::id},
            {"linkedAsset", &DiscoveryRow::linkedAsset},
            {"status", &DiscoveryRow::status},
            {"title", &DiscoveryRow::title},
            {"candidateKeys", &DiscoveryRow::candidateKeys},
            {"candidateLabels", &DiscoveryRow::candidateLabels},
            {"candidateDetails", &DiscoveryRow::candidateDetails},
            {"confirmable", &DiscoveryRow::confirmable},
        }};
        return kFields;
    }
};

// One row of the loaded import table, cells as text.
struct ImportPreviewRow {
    QStringList cells;
};

template <>
struct RowTraits<ImportPreviewRow> {
    static std::span<const RowField<ImportPreviewRow>> fields()
    {
        static const std::array<RowField<ImportPreviewRow>, 1> kFields{{
            {"cells", &ImportPreviewRow::cells},
        }};
        return kFields;
    }
};

// One checklist step of the selected work item.
struct ChecklistRow {
    QString title;
    int id = 0;
    bool done = false;
};

template <>
struct RowTraits<ChecklistRow> {
    static std::span<const RowField<ChecklistRow>> fields()
    {
        static const std::array<RowField<ChecklistRow>, 3> kFields{{
            {"title", &ChecklistRow::title},
            {"rowId", &ChecklistRow::id},
            {"done", &ChecklistRow::done},
        }};
        return kFields;
    }
};

// One impact suggestion of the selected work item.
struct ImpactRow {
    int assetId = 0;
    QString kind;
    QString label;
    QString reach;
};

template <>
struct RowTraits<ImpactRow> {
    static std::span<const RowField<ImpactRow>> fields()
    {
        static const std::array<RowField<ImpactRow>, 4> kFields{{
            {"assetId", &ImpactRow::assetId},
            {"kind", &ImpactRow::kind},
            {"label", &ImpactRow::label},
            {"reach", &ImpactRow::reach},
        }};
        return kFields;
    }
};

// One entry of the workspace page's short asset lists.
struct AssetListRow {
    QString key;  // kind:id
    QString subtitle;
    QString title;
};

template <>
struct RowTraits<AssetListRow> {
    static std::span<const RowField<AssetListRow>> fields()
    {
        static const std::array<RowField<AssetListRow>, 3> kFields{{
            {"key", &AssetListRow::key},
            {"subtitle", &AssetListRow::subtitle},
            {"title", &AssetListRow::title},
        }};
        return kFields;
    }
};

// One label/value row of the asset details panel.
struct DetailFact {
    QString label;
    QString value;
    bool copyable = false;
};

template <>
struct RowTraits<DetailFact> {
    static std::span<const RowField<DetailFact>> fields()
    {
        static const std::array<RowField<DetailFact>, 3> kFields{{
            {"label", &DetailFact::label},
            {"value", &DetailFact::value},
            {"copyable", &DetailFact::copyable},
        }};
        return kFields;
    }
};

// One recorded-expiry reminder.
struct ReminderRow {
    QString key;
    QString title;
    QString detail;
};

template <>
struct RowTraits<ReminderRow> {
    static std::span<const RowField<ReminderRow>> fields()
    {
        static const std::array<RowField<ReminderRow>, 3> kFields{{
            {"key", &ReminderRow::key},
            {"title", &ReminderRow::title},
            {"detail", &ReminderRow::detail},
        }};
        return kFields;
    }
};

}  // namespace pelvo
