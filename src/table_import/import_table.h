#pragma once

// A table read from an import file and the reasons a file cannot be read.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace pelvo {

// Where a cell's text lies in its rows' text, which stays under 4 GiB.
struct ImportCellSpan {
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
};

// One row of an ImportRows: its cells as views of the rows' text, valid
// while the rows are neither changed nor gone.
class ImportRow {
public:
    ImportRow(const char* text, const ImportCellSpan* cells, std::size_t count)
        : m_text(text), m_cells(cells), m_count(count)
    {
    }

    [[nodiscard]] std::size_t size() const { return m_count; }
    [[nodiscard]] bool empty() const { return m_count == 0; }
    [[nodiscard]] std::string_view operator[](std::size_t i) const
    {
        return {m_text + m_cells[i].offset, m_cells[i].size};
    }

    class iterator {
    public:
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        iterator() = default;
        iterator(const ImportRow* row, std::size_t i) : m_row(row), m_i(i) {}
        std::string_view operator*() const { return (*m_row)[m_i]; }
        iterator& operator++()
        {
            ++m_i;
            return *this;
        }
        iterator operator++(int)
        {
            auto old = *this;
            ++m_i;
            return old;
        }
        bool operator==(const iterator& o) const { return m_i == o.m_i; }

    private:
        const ImportRow* m_row = nullptr;
        std::size_t m_i = 0;
    };
    [[nodiscard]] iterator begin() const { return {this, 0}; }
    [[nodiscard]] iterator end() const { return {this, m_count}; }

    [[nodiscard]] std::vector<std::string> strings() const;
    bool operator==(const ImportRow& o) const;
    bool operator==(const std::vector<std::string>& o) const;

private:
    const char* m_text;
    const ImportCellSpan* m_cells;
    std::size_t m_count;
};

// A table's data rows: every cell's text in one buffer and each cell a span
// of it, far fewer allocations and bytes than a string per cell. A reader
// may hand over its input as the buffer and point cells into it.
class ImportRows {
public:
    ImportRows() = default;
    ImportRows(std::initializer_list<std::vector<std::string>> rows);

    [[nodiscard]] std::size_t size() const { return m_starts.size(); }
    [[nodiscard]] bool empty() const { return m_starts.empty(); }
    [[nodiscard]] ImportRow operator[](std::size_t r) const
    {
        const std::size_t first = m_starts[r];
        const std::size_t next = r + 1 < m_starts.size() ? m_starts[r + 1] : m_cells.size();
        return {m_text.data(), m_cells.data() + first, next - first};
    }

    class iterator {
    public:
        using value_type = ImportRow;
        using difference_type = std::ptrdiff_t;
        iterator() = default;
        iterator(const ImportRows* rows, std::size_t r) : m_rows(rows), m_r(r) {}
        ImportRow operator*() const { return (*m_rows)[m_r]; }
        iterator& operator++()
        {
            ++m_r;
            return *this;
        }
        iterator operator++(int)
        {
            auto old = *this;
            ++m_r;
            return old;
        }
        bool operator==(const iterator& o) const { return m_r == o.m_r; }

    private:
        const ImportRows* m_rows = nullptr;
        std::size_t m_r = 0;
    };
    [[nodiscard]] iterator begin() const { return {this, 0}; }
    [[nodiscard]] iterator end() const { return {this, size()}; }

    // A row of these texts, copied in; the texts stay under 4 GiB in all.
    void push_back(const std::vector<std::string>& cells);
    // The last row once more, sharing its texts.
    void repeat_last();
    void reserve(std::size_t rows, std::size_t cells);

    // For a reader building in place: the buffer, then rows of spans of it.
    std::string& text() { return m_text; }
    void start_row() { m_starts.push_back(m_cells.size()); }
    void add_cell(ImportCellSpan span) { m_cells.push_back(span); }
    // Cells already in row order, `width` to a row.
    void adopt_cells(std::vector<ImportCellSpan> cells, std::size_t width);

    // Every row's texts, for a caller that wants strings.
    [[nodiscard]] std::vector<std::vector<std::string>> strings() const;

    bool operator==(const ImportRows& o) const;
    bool operator==(const std::vector<std::vector<std::string>>& o) const;

private:
    std::string m_text;
    std::vector<ImportCellSpan> m_cells;
    std::vector<std::size_t> m_starts;  // each row's first cell
};

struct ImportTable {
    std::vector<std::string> headers;  // unique without regard to ASCII case
    ImportRows rows;                   // each exactly headers.size() texts

    bool operator==(const ImportTable&) const = default;
};

enum class ImportFileErrorKind {
    Read,
    Csv,
    Spreadsheet,
    UnsupportedFormat,
    TooLarge,
    MissingData,
    TooManyColumns,
    TooManyRows,
    // The caller asked the read to stop (`ImportProgress::cancel`).
    Cancelled,
};

struct ImportFileError {
    ImportFileErrorKind kind = ImportFileErrorKind::Spreadsheet;
    // The reader's own reason; for debugging only, never shown.
    std::string detail;

    [[nodiscard]] std::string_view message() const;
};

template <class T>
using TableResult = std::expected<T, ImportFileError>;

inline std::unexpected<ImportFileError> table_error(ImportFileErrorKind kind, std::string detail = {})
{
    return std::unexpected(ImportFileError{kind, std::move(detail)});
}

std::string_view message_of(ImportFileErrorKind kind);

// A read or an apply watched from another thread: how many rows it has
// done so far (of `total`, when known), and whether it should stop.
struct ImportProgress {
    std::atomic<bool> cancel{false};
    std::atomic<std::uint64_t> done{0};
    std::atomic<std::uint64_t> total{0};
};

// What one read may cost. Compressed and repeated input is bounded by what it
// expands to, never by what a header claims.
struct ReadLimits {
    std::uint64_t max_file_bytes = 20ull * 1024 * 1024;
    std::size_t max_columns = 100;
    std::size_t max_rows = 10'000;
    // Inflated bytes of one container entry and of all entries of one read.
    std::uint64_t max_entry_bytes = 256ull * 1024 * 1024;
    std::uint64_t max_total_bytes = 512ull * 1024 * 1024;
    // Nesting of XML elements.
    std::size_t max_depth = 64;
    // Shared strings of a workbook, and their bytes.
    std::size_t max_shared_strings = 2'000'000;
    std::uint64_t max_shared_string_bytes = 64ull * 1024 * 1024;
    // The text of all the table's cells, each cell counted even where many
    // show one shared or repeated text: the dialog, the mapping and the
    // import walk every cell.
    std::uint64_t max_table_text_bytes = 256ull * 1024 * 1024;
    // Counts the rows kept as the sheet is read, and stops the read when
    // asked to; none for a read nobody watches.
    ImportProgress* progress = nullptr;
};

}  // namespace pelvo
