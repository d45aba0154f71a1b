#include "main/sites/site_row.h"

#include <array>

#include "main/tables/grid_rows.h"
#include "main/window/qt_text.h"

namespace pelvo {

namespace {

const RowText& own_text(const SiteRow& row, int column)
{
    switch (column) {
    case 0: return row.name;
    case 1: return row.url;
    case 2: return row.environment;
    case 3: return row.status;
    case 4: return row.purpose;
    default: return row.tags;
    }
}

}  // namespace

std::span<const char* const> RowTraits<SiteRow>::roles()
{
    static constexpr std::array<const char*, 7> kRoles{"rowId",  "name",    "url", "environment",
                                                       "status", "purpose", "tags"};
    return kRoles;
}

QString site_row_text(const SiteRow& row, int column)
{
    if (!row.table)
        return own_text(row, column).text();
    if (column >= 0 && column < static_cast<int>(SiteTable::kFields))
        return to_qstring(row.table->field(row.index, static_cast<std::size_t>(column)));
    return to_qstring(row.table->joined_tags(row.index));
}

QVariant RowTraits<SiteRow>::value(const SiteRow& row, int field)
{
    if (field == RowId)
        return row.id;
    if (field > RowId && field <= Tags)
        return site_row_text(row, field - 1);
    return {};
}

bool RowTraits<SiteRow>::same(const SiteRow& a, const SiteRow& b, int field)
{
    if (field == RowId)
        return a.id == b.id;
    if (field <= RowId || field > Tags)
        return true;
    const int column = field - 1;
    if (a.table && b.table) {
        if (a.table == b.table && a.index == b.index)
            return true;
        if (column < static_cast<int>(SiteTable::kFields))
            return a.table->field(a.index, static_cast<std::size_t>(column)) ==
                   b.table->field(b.index, static_cast<std::size_t>(column));
        if (a.table->tag_count(a.index) != b.table->tag_count(b.index))
            return false;
        for (std::size_t k = 0; k < a.table->tag_count(a.index); ++k)
            if (a.table->tag(a.index, k) != b.table->tag(b.index, k))
                return false;
        return true;
    }
    if (!a.table && !b.table)
        return own_text(a, column) == own_text(b, column);
    return site_row_text(a, column) == site_row_text(b, column);
}

SiteRow site_row(const std::shared_ptr<const SiteTable>& table, std::size_t index)
{
    SiteRow row;
    row.id = clamp_row_id(table->id(index));
    row.table = table;
    row.index = static_cast<std::uint32_t>(index);
    return row;
}

}  // namespace pelvo
