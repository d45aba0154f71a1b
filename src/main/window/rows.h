#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <span>

#include "main/servers/server_row.h"
#include "main/sites/site_row.h"
#include "main/window/row_list_model.h"

// Row records of the window's lists. The controller builds them; QML reads
// each field as a role of the same lowerCamel name, except `id`, whose role is
// "rowId" (a QML delegate cannot declare a property named id).

namespace pelvo {

// One row of a generic grid: one text per column.
struct GridRow {
    qint64 id = 0;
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

// A project offered by the work editor.
struct WorkProjectChoice {
    QString label;
    qint64 id = 0;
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
    qint64 id = 0;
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
    qint64 id = 0;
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
    qint64 id = 0;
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

// One resource the work item may affect but does not have in its scope.
struct ImpactRow {
    qint64 id = 0;  // the resource's id
    QString kind;   // "Domain", "Certificate", ... or "Resource"
    QString label;  // "{project} · {name} ({stored kind})"
    QString reach;  // "within 1 relationship hop"
};

template <>
struct RowTraits<ImpactRow> {
    static std::span<const RowField<ImpactRow>> fields()
    {
        static const std::array<RowField<ImpactRow>, 4> kFields{{
            {"rowId", &ImpactRow::id},
            {"kind", &ImpactRow::kind},
            {"label", &ImpactRow::label},
            {"reach", &ImpactRow::reach},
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
    // The protocol as stored, which the edit form starts from; `protocol` is how it shows.
    QString storedProtocol;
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
        static const std::array<RowField<EndpointRow>, 10> kFields{{
            {"address", &EndpointRow::address},
            {"command", &EndpointRow::command},
            {"port", &EndpointRow::port},
            {"protocol", &EndpointRow::protocol},
            {"storedProtocol", &EndpointRow::storedProtocol},
            {"purpose", &EndpointRow::purpose},
            {"transport", &EndpointRow::transport},
            {"rowId", &EndpointRow::id},
            {"canOpenInBrowser", &EndpointRow::canOpenInBrowser},
            {"canCopySsh", &EndpointRow::canCopySsh},
        }};
        return kFields;
    }
};

// One source column of the loaded import table: its header, a few sample
// values and the target field chosen for it.
struct ImportColumnRow {
    QString header;
    QString sample;
    int column = 0;
    int field = 0;
    int id = 0;  // the column again: rows are matched by it
};

template <>
struct RowTraits<ImportColumnRow> {
    static std::span<const RowField<ImportColumnRow>> fields()
    {
        static const std::array<RowField<ImportColumnRow>, 5> kFields{{
            {"header", &ImportColumnRow::header},
            {"sample", &ImportColumnRow::sample},
            {"column", &ImportColumnRow::column},
            {"field", &ImportColumnRow::field},
            {"rowId", &ImportColumnRow::id},
        }};
        return kFields;
    }
};

// One checklist step of the selected work item.
struct ChecklistRow {
    QString title;
    qint64 id = 0;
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

// One entry of the workspace page's short asset lists.
struct AssetEntry {
    QString key;  // kind:id
    QString subtitle;
    QString title;
};

template <>
struct RowTraits<AssetEntry> {
    static std::span<const RowField<AssetEntry>> fields()
    {
        static const std::array<RowField<AssetEntry>, 3> kFields{{
            {"key", &AssetEntry::key},
            {"subtitle", &AssetEntry::subtitle},
            {"title", &AssetEntry::title},
        }};
        return kFields;
    }
};

// One row of the global search's results, matched by its place: a result
// that comes at a place takes over the row shown there, so that a keystroke
// makes no row anew unless the list grows.
struct SearchResultEntry {
    int id = 0;  // the place
    QString key;  // kind:id
    QString subtitle;
    QString title;
};

template <>
struct RowTraits<SearchResultEntry> {
    static std::span<const RowField<SearchResultEntry>> fields()
    {
        static const std::array<RowField<SearchResultEntry>, 4> kFields{{
            {"rowId", &SearchResultEntry::id},
            {"key", &SearchResultEntry::key},
            {"subtitle", &SearchResultEntry::subtitle},
            {"title", &SearchResultEntry::title},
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
struct ExpiryRow {
    QString key;
    QString title;
    QString detail;
};

template <>
struct RowTraits<ExpiryRow> {
    static std::span<const RowField<ExpiryRow>> fields()
    {
        static const std::array<RowField<ExpiryRow>, 3> kFields{{
            {"key", &ExpiryRow::key},
            {"title", &ExpiryRow::title},
            {"detail", &ExpiryRow::detail},
        }};
        return kFields;
    }
};

}  // namespace pelvo
