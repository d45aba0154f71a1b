#include "table_import/sheet_builder.h"

#include <algorithm>

#include "table_import/table_text.h"

namespace pelvo {

TableResult<void> SheetBuilder::cell(std::uint64_t column, std::string text, std::uint64_t repeat)
{
    if (repeat == 0)
        return {};
    const std::uint64_t last = column + repeat - 1;
    if (last < column)
        return table_error(ImportFileErrorKind::TooManyColumns, "column index overflow");
    const std::uint64_t lo = std::min(m_min_column, column);
    const std::uint64_t hi = std::max(m_max_column, last);
    if (hi - lo >= m_limits.max_columns)
        return table_error(ImportFileErrorKind::TooManyColumns);
    m_min_column = lo;
    m_max_column = hi;
    if (!m_row_has_content && has_content(text))
        m_row_has_content = true;
    auto& cells = m_row.cells;
    if (cells.empty()) {
        m_row.first = column;
        // Rows are mostly as wide as those before them: room for that at once.
        if (m_have_header && m_min_column <= m_max_column)
            cells.reserve(static_cast<std::size_t>(m_max_column - m_min_column + 1));
    } else if (column < m_row.first) {
        // Out of order: room at the front. Both ends lie within the limits
        // checked above, so the gap is bounded.
        cells.insert(cells.begin(), static_cast<std::size_t>(m_row.first - column), std::string());
        m_row.first = column;
    }
    const auto end = static_cast<std::size_t>(last - m_row.first + 1);
    if (repeat == 1 && cells.size() + 1 == end) {
        // The usual next cell of the row.
        cells.push_back(std::move(text));
        return {};
    }
    if (cells.size() < end)
        cells.resize(end);
    for (std::uint64_t c = column; c < last; ++c)
        cells[static_cast<std::size_t>(c - m_row.first)] = text;
    cells[static_cast<std::size_t>(last - m_row.first)] = std::move(text);
    return {};
}

TableResult<void> SheetBuilder::end_row(std::uint64_t repeat)
{
    auto clear = [this] {
        m_row = StoredRow{};
        m_row_has_content = false;
    };
    if (m_row.cells.empty() || repeat == 0) {
        clear();
        return {};
    }
    if (!m_have_header) {
        m_have_header = true;
        m_header = m_row;
        --repeat;
        if (repeat == 0) {
            clear();
            return {};
        }
    }
    // Each further copy is a candidate row: one met while the table is full
    // is one too many, kept or not.
    if (m_kept_count >= m_limits.max_rows)
        return table_error(ImportFileErrorKind::TooManyRows);
    if (m_row_has_content) {
        if (repeat > m_limits.max_rows - m_kept_count)
            return table_error(ImportFileErrorKind::TooManyRows);
        m_kept_count += repeat;
        m_row.repeat = repeat;
        m_kept.push_back(std::move(m_row));
    }
    clear();
    return {};
}

TableResult<ImportTable> SheetBuilder::finish()
{
    if (!m_have_header)
        return table_error(ImportFileErrorKind::MissingData, "no cell");
    const std::size_t width = static_cast<std::size_t>(m_max_column - m_min_column + 1);
    ImportTable table;
    table.headers = unique_headers(table_row(m_header, width));
    if (m_kept_count == 0)
        return table_error(ImportFileErrorKind::MissingData, "no data row");
    table.rows.reserve(m_kept_count);
    for (auto& stored : m_kept) {
        auto row = table_row(stored, width);
        for (std::uint64_t i = 1; i < stored.repeat; ++i)
            table.rows.push_back(row);
        table.rows.push_back(std::move(row));
    }
    return table;
}

std::vector<std::string> SheetBuilder::table_row(StoredRow& stored, std::size_t width) const
{
    auto cells = std::move(stored.cells);
    const auto lead = static_cast<std::size_t>(stored.first - m_min_column);
    if (lead > 0)
        cells.insert(cells.begin(), lead, std::string());
    cells.resize(width);
    return cells;
}

}  // namespace pelvo
