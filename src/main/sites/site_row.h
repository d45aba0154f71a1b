#pragma once

// One web bookmark of the site list as the window's row model holds it. A
// row of a read points into that read's compact table, and its texts are
// made when a view asks for them; a row made of texts (no table) shows
// those.

#include <QString>
#include <QVariant>

#include <cstdint>
#include <memory>
#include <span>

#include "main/window/row_list_model.h"
#include "storage/site_table.h"

namespace pelvo {

struct SiteRow {
    int id = 0;
    QString name;
    QString url;
    QString environment;
    QString status;
    QString purpose;
    QString tags;
    std::shared_ptr<const SiteTable> table;  // when set, the texts come from it
    std::uint32_t index = 0;                 // the site in the table
};

template <>
struct RowTraits<SiteRow> {
    enum Field { RowId, Name, Url, Environment, Status, Purpose, Tags };
    static std::span<const char* const> roles();
    static QVariant value(const SiteRow& row, int field);
    static bool same(const SiteRow& a, const SiteRow& b, int field);
};

// Column 0 name .. 4 purpose, 5 tags (joined with ", ").
QString site_row_text(const SiteRow& row, int column);
// A row of a read (kept alive by the row).
SiteRow site_row(const std::shared_ptr<const SiteTable>& table, std::size_t index);

}  // namespace pelvo
