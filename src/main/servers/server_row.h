#pragma once

// One server of the server list as the window's row model holds it: its
// place in the list as read, which the row shares. The window's values
// are made when a view asks for them, so the list keeps one form of its
// rows in memory.

#include <QVariant>

#include <memory>
#include <span>

#include "main/window/row_list_model.h"
#include "storage/servers.h"

namespace pelvo {

struct ServerRow {
    int id = 0;
    std::shared_ptr<const ServerList> list;  // never null in a model
    std::size_t index = 0;

    [[nodiscard]] ServerRecord record() const { return (*list)[index]; }
};

template <>
struct RowTraits<ServerRow> {
    enum Field { RowId, Name, IpAddress, Ports, Environment, Status, Purpose, Tags, CustomValues, ExtraValues };
    // customValues: one per custom column, in the order of serverColumnTitles;
    // extraValues is always empty.
    static std::span<const char* const> roles();
    static QVariant value(const ServerRow& row, int field);
    static bool same(const ServerRow& a, const ServerRow& b, int field);
};

// A row for a server of a list of the given read (kept alive by the row).
ServerRow server_row(std::shared_ptr<const void> read, const ServerList& list, std::size_t index);

}  // namespace pelvo
