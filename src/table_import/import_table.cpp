/*
 * Holds a table's rows as spans of one text buffer and gives the user message for each import
 * error. Three members work together: the text, the cells of all rows in row order, and the index
 * of each row's first cell, so a row ends where the next one starts. A row is copied in, repeated
 * by its spans, or built by a reader that fills the buffer and hands over its cells.
 */
#include "table_import/import_table.h"

namespace pelvo {

namespace {

// Equal when both hold equal items in the same order.
template <class A, class B>
bool same_items(const A& a, const B& b)
{
    // The sizes must match before the loop, as it indexes both sides by the length of the first.
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i]))
            return false;
    return true;
}

}  // namespace

std::vector<std::string> ImportRow::strings() const
{
    std::vector<std::string> out;
    out.reserve(m_count);
    for (const std::string_view c : *this)
        out.emplace_back(c);
    return out;
}

bool ImportRow::operator==(const ImportRow& o) const
{
    return same_items(*this, o);
}

bool ImportRow::operator==(const std::vector<std::string>& o) const
{
    return same_items(*this, o);
}

ImportRows::ImportRows(std::initializer_list<std::vector<std::string>> rows)
{
    for (const auto& r : rows)
        push_back(r);
}

void ImportRows::push_back(const std::vector<std::string>& cells)
{
    start_row();
    for (const auto& c : cells) {
        // The span is taken before the text is appended, so its offset is the old end: with 5
        // bytes stored, "abc" becomes offset 5, size 3.
        m_cells.push_back({static_cast<std::uint32_t>(m_text.size()), static_cast<std::uint32_t>(c.size())});
        m_text.append(c);
    }
}

void ImportRows::repeat_last()
{
    if (m_starts.empty())
        return;
    // Both numbers are read before start_row, which would make the new, still empty row the last
    // one. With starts 0 and 3 and 5 cells, cells 3 and 4 are copied and the new row starts at 5.
    const std::size_t first = m_starts.back();
    const std::size_t count = m_cells.size() - first;
    start_row();
    for (std::size_t i = 0; i < count; ++i)
        m_cells.push_back(m_cells[first + i]);
}

void ImportRows::adopt_cells(std::vector<ImportCellSpan> cells, std::size_t width)
{
    m_cells = std::move(cells);
    m_starts.clear();
    // A zero width would keep the loop below from ever advancing.
    if (width == 0)
        return;
    m_starts.reserve(m_cells.size() / width);
    for (std::size_t i = 0; i < m_cells.size(); i += width)
        m_starts.push_back(i);
}

void ImportRows::reserve(std::size_t rows, std::size_t cells)
{
    m_starts.reserve(rows);
    m_cells.reserve(cells);
}

std::vector<std::vector<std::string>> ImportRows::strings() const
{
    std::vector<std::vector<std::string>> out;
    out.reserve(size());
    for (const ImportRow r : *this)
        out.push_back(r.strings());
    return out;
}

bool ImportRows::operator==(const ImportRows& o) const
{
    return same_items(*this, o);
}

bool ImportRows::operator==(const std::vector<std::vector<std::string>>& o) const
{
    return same_items(*this, o);
}

std::string_view message_of(ImportFileErrorKind kind)
{
    switch (kind) {
    case ImportFileErrorKind::Read:
        return "Cannot read the selected file";
    case ImportFileErrorKind::Csv:
        return "Cannot parse the delimited file";
    case ImportFileErrorKind::Spreadsheet:
        return "Cannot parse the spreadsheet";
    case ImportFileErrorKind::UnsupportedFormat:
        return "Use an Excel, OpenDocument, CSV, or TSV file";
    case ImportFileErrorKind::TooLarge:
        // The figures in this message and the two limit messages below repeat the ReadLimits
        // defaults as plain text, so they do not follow a changed limit.
        return "The import file must be 20 MiB or smaller";
    case ImportFileErrorKind::MissingData:
        return "The import file needs a header row and at least one data row";
    case ImportFileErrorKind::TooManyColumns:
        return "The import can contain at most 100 columns";
    case ImportFileErrorKind::TooManyRows:
        return "The import can contain at most 10,000 rows";
    case ImportFileErrorKind::Cancelled:
        return "Loading the file was cancelled";
    }
    return "Cannot parse the spreadsheet";
}

std::string_view ImportFileError::message() const { return message_of(kind); }

}  // namespace pelvo
