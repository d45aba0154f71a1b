#pragma once

// Collects the cells of a spreadsheet's first sheet as a streaming reader
// meets them and turns the used area into an ImportTable. The row and column
// limits are checked as the cells arrive, so a reader stops at the first row
// past the limit; repeated rows and cells, and a workbook's shared strings,
// are counted, not copied, and empty ones cost nothing. The text of all the
// cells is capped as each cell arrives, every cell counted.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "table_import/import_table.h"

namespace pelvo {

class SheetBuilder {
public:
    explicit SheetBuilder(const ReadLimits& limits) : m_limits(limits) {}

    // Columns count from 0 within the row. A cell without a value is not
    // given at all; a value given here is used, even an empty text. The
    // text is copied.
    [[gnu::always_inline]] TableResult<void> cell(std::uint64_t column, std::string_view text,
                                                  std::uint64_t repeat = 1)
    {
        // Inline: the usual next cell (see next_in_row).
        if (repeat == 1 && m_pending == 0 && next_in_row(column) && text.size() <= kRowTextMax - m_row.text.size()
            && text.size() <= text_room()) [[likely]] {
            m_row.cells.push_back({static_cast<std::uint32_t>(m_row.text.size()), static_cast<std::uint32_t>(text.size())});
            m_row.text.append(text);
            m_row_bytes += text.size();
            return {};
        }
        return any_cell_keeping_text(column, text, repeat);
    }

    // A text that cells may show again and again (a workbook's shared
    // strings): kept once in the table's text; `shared_cell` gives it by its
    // index, in the order added, as the cell at `column`, like `cell` but
    // sharing the text instead of copying it.
    TableResult<void> add_shared(std::string_view text);
    [[gnu::always_inline]] TableResult<void> shared_cell(std::uint64_t column, std::uint64_t index)
    {
        // Inline: the usual next cell.
        if (m_pending == 0 && next_in_row(column) && index < m_shared.size()) [[likely]] {
            const ImportCellSpan span = m_shared[index].span;
            if (span.size <= text_room()) [[likely]] {
                m_row.cells.push_back({span.offset | kSharedText, span.size});
                m_row_bytes += span.size;
                return {};
            }
        }
        return any_shared_cell_keeping_text(column, index);
    }

    // A cell's text written straight into the row as a reader meets its
    // pieces, so it is copied once: `append_text` adds to it (at most `cap`
    // bytes in all), `drop_text` forgets it and `text_cell` gives it as the
    // cell at `column`, like `cell`. It outlasts rows ended meanwhile.
    [[gnu::always_inline]] TableResult<void> append_text(std::string_view piece, std::size_t cap)
    {
        if (m_pending + piece.size() > cap) [[unlikely]]
            return text_too_long();
        m_row.text.append(piece);
        m_pending += piece.size();
        return {};
    }
    TableResult<void> append_text(std::size_t count, char c, std::size_t cap);
    [[nodiscard]] std::size_t text_size() const { return m_pending; }
    void drop_text()
    {
        m_row.text.resize(m_row.text.size() - m_pending);
        m_pending = 0;
    }
    [[gnu::always_inline]] TableResult<void> text_cell(std::uint64_t column, std::uint64_t repeat = 1)
    {
        if (repeat == 1 && next_in_row(column) && m_row.text.size() <= kRowTextMax && m_pending <= text_room())
            [[likely]] {
            m_row.cells.push_back({static_cast<std::uint32_t>(m_row.text.size() - m_pending),
                                   static_cast<std::uint32_t>(m_pending)});
            m_row_bytes += m_pending;
            m_pending = 0;
            return {};
        }
        return any_text_cell(column, repeat);
    }
    // Ends the row of the cells given since the last call; `repeat` copies of
    // it follow one another.
    TableResult<void> end_row(std::uint64_t repeat = 1);

    TableResult<ImportTable> finish();

private:
    // A row's cell whose span has this bit set shows a shared text: the rest
    // of its offset is where that lies in the table's text. The row's own
    // texts, and the shared ones, stay below it.
    static constexpr std::uint32_t kSharedText = 1u << 31;
    static constexpr std::size_t kRowTextMax = kSharedText - 1;

    // Cell text the table may still take, counted per cell (none once a
    // refused cell went past the cap).
    [[nodiscard]] std::uint64_t text_room() const
    {
        const std::uint64_t used = m_table_bytes + m_row_bytes;
        return used < m_limits.max_table_text_bytes ? m_limits.max_table_text_bytes - used : 0;
    }

    // The usual next cell of a row that already has content, within the
    // columns met so far (so within the limits).
    [[gnu::always_inline]] bool next_in_row(std::uint64_t column) const
    {
        return m_row_has_content && column == m_row.first + m_row.cells.size() && column >= m_min_column
               && column <= m_max_column;
    }
    TableResult<void> any_cell(std::uint64_t column, std::string_view text, std::uint64_t repeat);
    TableResult<void> any_cell_keeping_text(std::uint64_t column, std::string_view text, std::uint64_t repeat);
    TableResult<void> any_shared_cell(std::uint64_t column, std::uint64_t index);
    TableResult<void> any_shared_cell_keeping_text(std::uint64_t column, std::uint64_t index);
    // The steps of any cell: room made in the used area and the row, then
    // the span placed in the `repeat` columns from `column`.
    TableResult<void> open_cells(std::uint64_t column, std::uint64_t repeat, bool content);
    TableResult<void> put_cells(std::uint64_t column, std::uint64_t repeat, ImportCellSpan span);
    // A row's cell text wherever it lies.
    [[nodiscard]] std::string_view text_of(ImportCellSpan span) const;
    TableResult<void> any_text_cell(std::uint64_t column, std::uint64_t repeat);
    TableResult<void> close_row(std::uint64_t repeat);
    TableResult<void> end_row_keeping_text(std::uint64_t repeat);
    // The rows kept so far to the watcher, or the stop it asked for.
    TableResult<void> note_progress();
    static TableResult<void> text_too_long();
    // The text being written, taken out of the row while the row changes.
    std::string take_text();
    void put_back_text(std::string_view text);

    // The row being read: its texts one after another in `text` and its
    // cells, from its first given column on, as spans of them or of shared
    // texts (gaps empty, repeated cells sharing one span). A cell given
    // again leaves its old text behind as `dead` bytes until the row is
    // packed.
    struct RowCells {
        std::uint64_t first = 0;
        std::string text;
        std::vector<ImportCellSpan> cells;
        std::size_t dead = 0;
    };

    void pack_row();
    void clear_row();

    // Kept rows: their texts one after another and their cells as spans,
    // laid out into the table's rows at the end.
    struct KeptRow {
        std::uint64_t first = 0;
        std::size_t cell = 0;
        std::size_t count = 0;
        std::uint64_t repeat = 1;
    };

    // A shared text: its span of the table's text, and whether it has more
    // than white space.
    struct SharedText {
        ImportCellSpan span;
        bool content = false;
    };

    const ReadLimits& m_limits;
    RowCells m_row;
    // The last bytes of the row's text that are the text being written.
    std::size_t m_pending = 0;
    bool m_row_has_content = false;
    bool m_have_header = false;
    std::uint64_t m_header_first = 0;
    std::vector<std::string> m_header;
    // The shared texts, then the kept rows' texts one after another.
    std::vector<SharedText> m_shared;
    std::uint64_t m_shared_bytes = 0;
    // Cell text of the kept rows and of the row being read, every cell (and
    // every copy of a repeated cell or row) counted.
    std::uint64_t m_table_bytes = 0;
    std::uint64_t m_row_bytes = 0;
    std::string m_text;
    std::vector<ImportCellSpan> m_cells;
    std::vector<KeptRow> m_kept;
    std::uint64_t m_kept_count = 0;
    std::uint64_t m_min_column = UINT64_MAX;
    std::uint64_t m_max_column = 0;
};

}  // namespace pelvo
