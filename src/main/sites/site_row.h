#pragma once

// One web bookmark of the site list as the window's row model holds it: the
// record as read, shared with the read it came from. Its texts are made when
// a view asks for them.

#include <QString>
#include <QVariant>

#include <memory>
#include <span>
#include <vector>

#include "main/window/row_list_model.h"
#include "storage/sites.h"

namespace pelvo {

struct SiteRow {
    int id = 0;
    std::shared_ptr<const SiteRecord> record;  // never null in a model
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
// A row for site `index` of a read (kept alive by the row).
SiteRow site_row(const std::shared_ptr<const std::vector<SiteRecord>>& sites, std::size_t index);

}  // namespace pelvo
