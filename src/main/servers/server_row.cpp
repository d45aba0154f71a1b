/*
 * Turns a server row into window values on demand: a row carries only an id, a shared list and an
 * index, and value() looks up the record and converts the one field asked for. same() compares two
 * rows field by field on the storage values, without building any QVariant.
 */
#include "main/servers/server_row.h"

#include <array>

#include "main/servers/server_sort_keys.h"
#include "main/tables/grid_rows.h"
#include "main/window/qt_text.h"
#include "storage/tags.h"

namespace pelvo {

std::span<const char* const> RowTraits<ServerRow>::roles()
{
    // Names stand in the order of Field, so a field number is also the index of its name: Tags is
    // 7 and kRoles[7] is "tags".
    static constexpr std::array<const char*, 10> kRoles{"rowId",  "name",    "ipAddress", "ports",        "environment",
                                                         "status", "purpose", "tags",      "customValues", "extraValues"};
    return kRoles;
}

QVariant RowTraits<ServerRow>::value(const ServerRow& row, int field)
{
    const ServerRecord r = row.record();
    switch (field) {
    case RowId: return row.id;
    case Name: return to_qstring(r.name());
    case IpAddress: return to_qstring(r.ip_address());
    case Ports: return to_qstring(r.ports());
    case Environment: return to_qstring(r.environment());
    case Status: return to_qstring(r.status());
    case Purpose: return to_qstring(r.purpose());
    case Tags: return to_qstring(join_tags(r.tags()));
    case CustomValues: return to_qstring_list(r.custom_values());
    case ExtraValues: return QStringList();
    default: return {};
    }
}

bool RowTraits<ServerRow>::same(const ServerRow& a, const ServerRow& b, int field)
{
    // One place in one list is one record, so its cells need no comparing.
    if (a.list == b.list && a.index == b.index)
        return a.id == b.id;
    const ServerRecord x = a.record();
    const ServerRecord y = b.record();
    switch (field) {
    case RowId: return a.id == b.id;
    case Name: return x.name() == y.name();
    case IpAddress: return x.ip_address() == y.ip_address();
    case Ports: return x.ports() == y.ports();
    case Environment: return x.environment() == y.environment();
    case Status: return x.status() == y.status();
    case Purpose: return x.purpose() == y.purpose();
    case Tags: return x.tags() == y.tags();
    case CustomValues: return x.custom_values() == y.custom_values();
    default: return true;
    }
}

ServerRow server_row(std::shared_ptr<const void> read, const ServerList& list, std::size_t index)
{
    // The pointer aims at the list but shares ownership of the read, so the list must live inside
    // what that read owns. The index must be within the list.
    return {clamp_row_id(list[index].id()), std::shared_ptr<const ServerList>(std::move(read), &list), index};
}

}  // namespace pelvo
