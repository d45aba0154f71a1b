/*
 * Serves the fields of a record card straight from a shared, prepared inventory list, building Qt
 * values when a field is read. value() produces one field, and same() tells whether two rows agree
 * on a field, mostly by comparing the prepared texts without converting them. Both accept a row
 * that has no list behind it.
 */
#include "main/records/record_rows.h"

#include "main/window/qt_text.h"

namespace pelvo {

namespace {

// The same record of the same list, or texts that read alike; `read`
// takes a list and an index.
template <class Read>
bool same_read(const RecordCells& a, const RecordCells& b, Read read)
{
    // Same list and same index means the same record, so the read is skipped.
    if (a.table == b.table && a.index == b.index)
        return true;
    // Two rows without a list are equal; one with and one without differ. Past this point both
    // pointers can be followed.
    if (!a.table || !b.table)
        return !a.table && !b.table;
    return read(*a.table, a.index) == read(*b.table, b.index);
}

bool same_text(const RecordCells& a, const RecordCells& b, std::uint32_t which)
{
    return same_read(a, b, [which](const InventoryRows& rows, std::uint32_t i) { return rows.text(i, which); });
}

bool same_cell(const RecordCells& a, const RecordCells& b, std::size_t column)
{
    return same_read(a, b, [column](const InventoryRows& rows, std::uint32_t i) { return rows.cell(i, column); });
}

QStringList host_list(const RecordCells& c)
{
    QStringList out;
    // Without a list there is no entry to ask for its host count, so the result is empty.
    if (!c.table)
        return out;
    const auto n = c.table->entry(c.index).hosts;
    out.reserve(static_cast<qsizetype>(n));
    for (std::uint32_t h = 0; h < n; ++h)
        out.append(to_qstring(c.table->host(c.index, h)));
    return out;
}

}  // namespace

std::span<const char* const> RowTraits<RecordCardRow>::roles()
{
    // The array is static, so the returned span stays valid after the call.
    static const std::array<const char*, 13> kRoles{"hosts",  "title", "detail", "summary", "notes",
                                                    "tags",   "updated", "verification", "rowId", "kind",
                                                    "hidden", "pending", "verified"};
    return kRoles;
}

QVariant RowTraits<RecordCardRow>::value(const RecordCardRow& row, int field)
{
    const RecordCells& c = row.record;
    // The id is kept in the row itself, so it is answered before the list is checked and works for
    // a row without one.
    if (field == RowId)
        return QVariant::fromValue(row.id);
    if (!c.table)
        return {};
    const InventoryRows& rows = *c.table;
    const InventoryRows::Entry& e = rows.entry(c.index);
    const auto text = [](std::string_view t) { return QVariant::fromValue(to_qstring(t)); };
    switch (field) {
    case Hosts: return QVariant::fromValue(host_list(c));
    case Title: return text(rows.cell(c.index, 0));
    case Detail: return text(rows.detail(c.index));
    case Summary: return text(rows.summary(c.index));
    case Notes: return text(rows.text(c.index, InventoryRows::kNotes));
    // Tags are the last grid column, so the index follows the column count.
    case Tags: return text(rows.cell(c.index, kRecordColumns - 1));
    case Updated: return text(rows.text(c.index, InventoryRows::kUpdated));
    case Verification: return text(rows.verification(c.index));
    case Kind: return QVariant::fromValue(static_cast<int>(e.kind));
    case Hidden: return QVariant::fromValue(e.hidden);
    case Pending: return QVariant::fromValue(e.pending);
    case Verified: return QVariant::fromValue(e.verified);
    default: return {};
    }
}

bool RowTraits<RecordCardRow>::same(const RecordCardRow& a, const RecordCardRow& b, int field)
{
    const RecordCells& x = a.record;
    const RecordCells& y = b.record;
    // Ids are compared ahead of the shortcut below, which looks at the list and index and not at
    // the row's id.
    if (field == RowId)
        return a.id == b.id;
    if (x.table == y.table && x.index == y.index)
        return true;
    switch (field) {
    case Hosts: return host_list(x) == host_list(y);
    case Title: return same_cell(x, y, 0);
    case Detail:
        return same_read(x, y, [](const InventoryRows& r, std::uint32_t i) { return r.detail(i); });
    case Summary:
        return same_read(x, y, [](const InventoryRows& r, std::uint32_t i) { return r.summary(i); });
    case Notes: return same_text(x, y, InventoryRows::kNotes);
    case Tags: return same_cell(x, y, kRecordColumns - 1);
    case Updated: return same_text(x, y, InventoryRows::kUpdated);
    case Verification:
        return same_read(x, y, [](const InventoryRows& r, std::uint32_t i) { return r.verification(i); });
    // Kind and the flags are cheap to wrap, so they are compared as QVariants. An unknown field
    // gives two invalid values, which compare equal.
    default: return value(a, field) == value(b, field);
    }
}

}  // namespace pelvo
