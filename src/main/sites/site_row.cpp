/*
 * Gives the row model a site's fields as values and tells whether a field differs between two
 * rows. Fields start with the row id at 0 and columns with the name at 0, so field 3 is column 2,
 * the environment.
 */
#include "main/sites/site_row.h"

#include <array>

#include "main/tables/grid_rows.h"
#include "main/window/qt_text.h"
#include "storage/tags.h"

namespace pelvo {

namespace {

const std::string& field_of(const SiteRecord& s, int column)
{
    switch (column) {
    case 0: return s.name;
    case 1: return s.url;
    case 2: return s.environment;
    case 3: return s.status;
    default: return s.purpose;
    }
}

}  // namespace

std::span<const char* const> RowTraits<SiteRow>::roles()
{
    // In the order of the Field enum.
    static constexpr std::array<const char*, 7> kRoles{"rowId",  "name",    "url", "environment",
                                                       "status", "purpose", "tags"};
    return kRoles;
}

QString site_row_text(const SiteRow& row, int column)
{
    if (column >= 5)
        return to_qstring(join_tags(row.record->tags));
    return to_qstring(field_of(*row.record, column));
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
    // Rows sharing one record need no text comparison.
    if (a.record == b.record)
        return true;
    if (field == Tags)
        return a.record->tags == b.record->tags;
    return field_of(*a.record, field - 1) == field_of(*b.record, field - 1);
}

SiteRow site_row(const std::shared_ptr<const std::vector<SiteRecord>>& sites, std::size_t index)
{
    const SiteRecord& s = (*sites)[index];
    // Points at one record but shares ownership of the whole vector, so no record is copied and
    // the list lives while a row holds it. The index must be in range.
    return {clamp_row_id(s.id), std::shared_ptr<const SiteRecord>(sites, &s)};
}

}  // namespace pelvo
