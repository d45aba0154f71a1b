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
    if (has_content(text))
        m_row_has_content = true;
    for (std::uint64_t c = column; c < last; ++c)
        m_row.emplace_back(c, text);
    m_row.emplace_back(last, std::move(text));
    return {};
}

TableResult<void> SheetBuilder::end_row(std::uint64_t repeat)
{
    auto clear = [this] {
        m_row.clear();
        m_row_has_content = false;
    };
    if (m_row.empty() || repeat == 0) {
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
        m_kept.push_back(StoredRow{std::move(m_row), repeat});
    }
    clear();
    return {};
}

TableResult<ImportTable> SheetBuilder::finish()
{
    if (!m_have_header)
        return table_error(ImportFileErrorKind::MissingData, "no cell");
    const std::size_t width = static_cast<std::size_t>(m_max_column - m_min_column + 1);
    std::vector<std::string> header_cells(width);
    for (auto& [c, t] : m_header)
        header_cells[c - m_min_column] = std::move(t);
    ImportTable table;
    table.headers = unique_headers(header_cells);
    if (m_kept_count == 0)
        return table_error(ImportFileErrorKind::MissingData, "no data row");
    table.rows.reserve(m_kept_count);
    for (auto& stored : m_kept) {
        std::vector<std::string> row(width);
        for (auto& [c, t] : stored.cells)
            row[c - m_min_column] = std::move(t);
        for (std::uint64_t i = 1; i < stored.repeat; ++i)
            table.rows.push_back(row);
        table.rows.push_back(std::move(row));
    }
    return table;
}

}  // namespace pelvo
