#include "table_import/sheet_builder.h"

#include <algorithm>
#include <unordered_map>

#include "table_import/table_text.h"

namespace pelvo {

TableResult<void> SheetBuilder::any_cell(std::uint64_t column, std::string_view text, std::uint64_t repeat)
{
    if (repeat == 0)
        return {};
    if (auto r = open_cells(column, repeat, !m_row_has_content && has_content(text)); !r)
        return r;
    // Spans stay below the shared bit.
    if (text.size() > kRowTextMax - m_row.text.size()) {
        pack_row();
        if (text.size() > kRowTextMax - m_row.text.size())
            return table_error(ImportFileErrorKind::Spreadsheet, "table text too large");
    }
    const ImportCellSpan span{static_cast<std::uint32_t>(m_row.text.size()), static_cast<std::uint32_t>(text.size())};
    m_row.text.append(text);
    return put_cells(column, repeat, span);
}

TableResult<void> SheetBuilder::add_shared(std::string_view text)
{
    if (m_shared.size() >= m_limits.max_shared_strings)
        return table_error(ImportFileErrorKind::Spreadsheet, "too many shared strings");
    m_shared_bytes += text.size();
    if (m_shared_bytes > m_limits.max_shared_string_bytes || text.size() > kRowTextMax - m_text.size())
        return table_error(ImportFileErrorKind::Spreadsheet, "shared strings too large");
    m_shared.push_back({{static_cast<std::uint32_t>(m_text.size()), static_cast<std::uint32_t>(text.size())},
                        has_content(text)});
    m_text.append(text);
    return {};
}

TableResult<void> SheetBuilder::any_shared_cell(std::uint64_t column, std::uint64_t index)
{
    if (index >= m_shared.size())
        return table_error(ImportFileErrorKind::Spreadsheet, "shared string out of range");
    const SharedText& shared = m_shared[index];
    if (auto r = open_cells(column, 1, shared.content); !r)
        return r;
    return put_cells(column, 1, {shared.span.offset | kSharedText, shared.span.size});
}

TableResult<void> SheetBuilder::open_cells(std::uint64_t column, std::uint64_t repeat, bool content)
{
    const std::uint64_t last = column + repeat - 1;
    if (last < column)
        return table_error(ImportFileErrorKind::TooManyColumns, "column index overflow");
    const std::uint64_t lo = std::min(m_min_column, column);
    const std::uint64_t hi = std::max(m_max_column, last);
    if (hi - lo >= m_limits.max_columns)
        return table_error(ImportFileErrorKind::TooManyColumns);
    m_min_column = lo;
    m_max_column = hi;
    if (content)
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
        cells.insert(cells.begin(), static_cast<std::size_t>(m_row.first - column), ImportCellSpan{});
        m_row.first = column;
    }
    return {};
}

TableResult<void> SheetBuilder::put_cells(std::uint64_t column, std::uint64_t repeat, ImportCellSpan span)
{
    auto& cells = m_row.cells;
    const auto from = static_cast<std::size_t>(column - m_row.first);
    const auto end = static_cast<std::size_t>(column + repeat - m_row.first);
    // Every cell's text counts, however many share it; a cell given again
    // gives its old text back. Within the column limit, so no overflow.
    std::uint64_t given_back = 0;
    for (std::size_t i = from; i < std::min(end, cells.size()); ++i)
        given_back += cells[i].size;
    const std::uint64_t added = std::uint64_t{span.size} * repeat;
    if (added > text_room() + given_back)
        return table_error(ImportFileErrorKind::Spreadsheet, "table text over its cap");
    m_row_bytes = m_row_bytes - given_back + added;
    if (repeat == 1 && cells.size() + 1 == end) {
        // The usual next cell of the row.
        cells.push_back(span);
        return {};
    }
    if (cells.size() < end)
        cells.resize(end);
    for (std::size_t i = from; i < end; ++i) {
        auto& at = cells[i];
        if ((at.offset & kSharedText) == 0)
            m_row.dead += at.size;
        at = span;
    }
    // Texts given again and again in one row do not pile up.
    if (m_row.dead > (std::size_t{1} << 16) && m_row.dead > m_row.text.size() / 2)
        pack_row();
    return {};
}

std::string_view SheetBuilder::text_of(ImportCellSpan span) const
{
    if (span.offset & kSharedText)
        return std::string_view(m_text).substr(span.offset & ~kSharedText, span.size);
    return std::string_view(m_row.text).substr(span.offset, span.size);
}

// The row's live texts only, cells that shared a text still sharing it.
void SheetBuilder::pack_row()
{
    std::string packed;
    std::unordered_map<std::uint32_t, std::uint32_t> moved;
    for (auto& span : m_row.cells) {
        if (span.size == 0) {
            span.offset = 0;
            continue;
        }
        if (span.offset & kSharedText)
            continue;
        auto [it, added] = moved.try_emplace(span.offset, static_cast<std::uint32_t>(packed.size()));
        if (added)
            packed.append(m_row.text, span.offset, span.size);
        span.offset = it->second;
    }
    m_row.text = std::move(packed);
    m_row.dead = 0;
}

void SheetBuilder::clear_row()
{
    m_row.first = 0;
    m_row.text.clear();
    m_row.cells.clear();
    m_row.dead = 0;
    m_row_bytes = 0;
    m_row_has_content = false;
}

TableResult<void> SheetBuilder::text_too_long()
{
    return table_error(ImportFileErrorKind::Spreadsheet, "cell text too long");
}

TableResult<void> SheetBuilder::append_text(std::size_t count, char c, std::size_t cap)
{
    if (count > cap || m_pending + count > cap)
        return text_too_long();
    m_row.text.append(count, c);
    m_pending += count;
    return {};
}

std::string SheetBuilder::take_text()
{
    std::string text(std::string_view(m_row.text).substr(m_row.text.size() - m_pending));
    drop_text();
    return text;
}

void SheetBuilder::put_back_text(std::string_view text)
{
    m_row.text.append(text);
    m_pending = text.size();
}

TableResult<void> SheetBuilder::any_cell_keeping_text(std::uint64_t column, std::string_view text, std::uint64_t repeat)
{
    if (m_pending == 0)
        return any_cell(column, text, repeat);
    const std::string kept = take_text();
    auto r = any_cell(column, text, repeat);
    put_back_text(kept);
    return r;
}

TableResult<void> SheetBuilder::any_shared_cell_keeping_text(std::uint64_t column, std::uint64_t index)
{
    if (m_pending == 0)
        return any_shared_cell(column, index);
    const std::string kept = take_text();
    auto r = any_shared_cell(column, index);
    put_back_text(kept);
    return r;
}

TableResult<void> SheetBuilder::any_text_cell(std::uint64_t column, std::uint64_t repeat)
{
    const std::string text = take_text();
    return any_cell(column, text, repeat);
}

TableResult<void> SheetBuilder::end_row(std::uint64_t repeat)
{
    auto ended = m_pending == 0 ? close_row(repeat) : end_row_keeping_text(repeat);
    if (m_limits.progress && ended) [[unlikely]]
        return note_progress();
    return ended;
}

TableResult<void> SheetBuilder::note_progress()
{
    // Every reader ends its rows here, so one check serves them all.
    if (m_limits.progress->cancel.load(std::memory_order_relaxed))
        return table_error(ImportFileErrorKind::Cancelled);
    m_limits.progress->done.store(m_kept_count, std::memory_order_relaxed);
    return {};
}

TableResult<void> SheetBuilder::end_row_keeping_text(std::uint64_t repeat)
{
    const std::string kept = take_text();
    auto r = close_row(repeat);
    put_back_text(kept);
    return r;
}

TableResult<void> SheetBuilder::close_row(std::uint64_t repeat)
{
    if (m_row.cells.empty() || repeat == 0) {
        clear_row();
        return {};
    }
    if (!m_have_header) {
        m_have_header = true;
        m_header_first = m_row.first;
        m_header.clear();
        for (const auto& span : m_row.cells)
            m_header.emplace_back(text_of(span));
        --repeat;
        if (repeat == 0) {
            clear_row();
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
        // Every copy's text counts.
        if (m_row_bytes > 0 && repeat > (m_limits.max_table_text_bytes - m_table_bytes) / m_row_bytes)
            return table_error(ImportFileErrorKind::Spreadsheet, "table text over its cap");
        if (m_row.dead > 0)
            pack_row();
        const std::size_t bytes = m_row.text.size();
        // Cells are 32-bit spans of the kept text.
        if (bytes > UINT32_MAX - m_text.size())
            return table_error(ImportFileErrorKind::Spreadsheet, "table text too large");
        if (m_cells.empty()) {
            // Room at once for rows like this one up to the row limit, so the
            // text and cells are not copied as they grow; pages never
            // written to cost nothing. Later rows' texts often grow (longer
            // numbers and names): twice this one's, as a copy while growing
            // would hold both buffers at once.
            const auto rows = std::min<std::size_t>(m_limits.max_rows, 100'000);
            const auto width = static_cast<std::size_t>(m_max_column - m_min_column + 1);
            m_cells.reserve(std::min<std::size_t>(width * rows, 4u << 20));
            m_text.reserve(std::min<std::size_t>(2 * bytes * rows, 32u << 20));
        }
        m_kept_count += repeat;
        m_table_bytes += m_row_bytes * repeat;
        m_kept.push_back({m_row.first, m_cells.size(), m_row.cells.size(), repeat});
        // The row's text moves over whole; its spans shift by where it lands,
        // and those of shared texts point into the table's text as they are.
        const auto base = static_cast<std::uint32_t>(m_text.size());
        m_text.append(m_row.text);
        for (const auto& span : m_row.cells)
            m_cells.push_back((span.offset & kSharedText) ? ImportCellSpan{span.offset & ~kSharedText, span.size}
                                                          : ImportCellSpan{span.offset + base, span.size});
    }
    clear_row();
    return {};
}

TableResult<ImportTable> SheetBuilder::finish()
{
    if (!m_have_header)
        return table_error(ImportFileErrorKind::MissingData, "no cell");
    const std::size_t width = static_cast<std::size_t>(m_max_column - m_min_column + 1);
    ImportTable table;
    {
        auto header = std::move(m_header);
        const auto lead = static_cast<std::size_t>(m_header_first - m_min_column);
        if (lead > 0)
            header.insert(header.begin(), lead, std::string());
        header.resize(width);
        auto names = unique_headers(std::move(header), m_limits.progress);
        if (!names)
            return std::unexpected(names.error());
        table.headers = std::move(*names);
    }
    if (m_kept_count == 0)
        return table_error(ImportFileErrorKind::MissingData, "no data row");
    // Usually every row spans the used area already: its cells are the
    // table's as they stand.
    const bool laid_out = std::ranges::all_of(m_kept, [&](const KeptRow& k) {
        return k.first == m_min_column && k.count == width && k.repeat == 1;
    });
    std::vector<ImportCellSpan> cells;
    if (!laid_out)
        cells.swap(m_cells);
    ImportRows& rows = table.rows;
    rows.text() = std::move(m_text);
    if (laid_out) {
        rows.adopt_cells(std::move(m_cells), width);
        m_kept.clear();
        return table;
    }
    rows.reserve(static_cast<std::size_t>(m_kept_count), static_cast<std::size_t>(m_kept_count) * width);
    for (const KeptRow& k : m_kept) {
        const auto lead = static_cast<std::size_t>(k.first - m_min_column);
        for (std::uint64_t i = 0; i < k.repeat; ++i) {
            rows.start_row();
            for (std::size_t c = 0; c < width; ++c)
                rows.add_cell(c >= lead && c - lead < k.count ? cells[k.cell + c - lead] : ImportCellSpan{});
        }
    }
    m_kept.clear();
    return table;
}

}  // namespace pelvo
