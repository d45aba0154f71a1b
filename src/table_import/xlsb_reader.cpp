/*
 * Turns the first sheet of a zipped binary workbook into an ImportTable. parse_xlsb_table makes up
 * to three passes through stream_records: the workbook part for the first sheet's relationship id,
 * the shared strings if the workbook has them, then the sheet's cells. In each pass the inflated
 * chunks go to a RecordStream, which cuts out whole records for a lambda, and the lambda decodes
 * what it needs with a Reader. The last two passes fill one SheetBuilder, so the strings must be
 * loaded before the cells that name them by index.
 */
#include "table_import/xlsb_reader.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "storage/text.h"
#include "table_import/package_parts.h"
#include "table_import/sheet_builder.h"
#include "table_import/table_text.h"
#include "table_import/zip_package.h"

namespace pelvo {

namespace {

// Record types of the parts read here.
enum : std::uint32_t {
    kRowHeader = 0,
    kCellBlank = 1,
    kCellRk = 2,
    kCellError = 3,
    kCellBool = 4,
    kCellReal = 5,
    kCellString = 6,
    kCellSharedString = 7,
    kFormulaString = 8,
    kFormulaNumber = 9,
    kFormulaBool = 10,
    kFormulaError = 11,
    kSharedStringItem = 19,
    kBundleSheet = 156,
};

// No record of these parts comes near this; a larger claim is damage.
constexpr std::uint32_t kMaxRecordBytes = 1024 * 1024;

TableResult<void> damaged(const char* what) { return table_error(ImportFileErrorKind::Spreadsheet, what); }

// Splits a part's bytes, as they inflate, into records.
class RecordStream {
public:
    using Handler = std::function<TableResult<bool>(std::uint32_t type, std::string_view payload)>;
    explicit RecordStream(Handler handler) : m_handler(std::move(handler)) {}

    // Chunks end anywhere, even inside a record's type or size, so the bytes collect in m_buffer
    // and only whole records reach the handler. The result passes on the handler's wish: true for
    // more input, false to stop, or an error. The payload is a view into m_buffer and is valid
    // only during the handler call, since a later append or erase may move the bytes.
    TableResult<bool> feed(std::string_view chunk)
    {
        m_buffer.append(chunk);
        std::size_t pos = 0;
        for (;;) {
            // The header is read with a copy of pos. If the record turns out to be incomplete, pos
            // still marks its first byte and the next chunk starts it over.
            std::size_t p = pos;
            std::uint32_t type = 0;
            std::uint32_t size = 0;
            int got = read_varint(p, 2, type);
            if (got == 0)
                break;
            if (got < 0)
                return std::unexpected(ImportFileError{ImportFileErrorKind::Spreadsheet, "bad record type"});
            got = read_varint(p, 4, size);
            if (got == 0)
                break;
            // The size is judged before waiting for the payload. Four length bytes can claim up to
            // 268,435,455 bytes, and a damaged claim would otherwise keep the buffer growing until
            // the part ends.
            if (got < 0 || size > kMaxRecordBytes)
                return std::unexpected(ImportFileError{ImportFileErrorKind::Spreadsheet, "bad record size"});
            if (m_buffer.size() - p < size)
                break;
            auto more = m_handler(type, std::string_view(m_buffer).substr(p, size));
            if (!more || !*more)
                return more;
            pos = p + size;
        }
        // Erasing once per chunk, after all its whole records are handled, avoids shifting the
        // remaining bytes for every record.
        m_buffer.erase(0, pos);
        return true;
    }
    // Bytes left over at the end are a cut record.
    [[nodiscard]] bool clean_end() const { return m_buffer.empty(); }

private:
    // 1: read, 0: needs more bytes, -1: too long.
    int read_varint(std::size_t& p, int max_bytes, std::uint32_t& out) const
    {
        // Each byte gives seven bits, lowest group first, and a set high bit says another byte
        // follows. For example, 0x9C 0x01 gives 28 + (1 << 7) = 156, the type kBundleSheet. If the
        // last permitted byte still has its high bit set, the result is -1.
        out = 0;
        for (int i = 0; i < max_bytes; ++i) {
            if (p >= m_buffer.size())
                return 0;
            const auto b = static_cast<unsigned char>(m_buffer[p++]);
            out |= static_cast<std::uint32_t>(b & 0x7F) << (7 * i);
            if ((b & 0x80) == 0)
                return 1;
        }
        return -1;
    }

    Handler m_handler;
    std::string m_buffer;
};

// A forward cursor over one record's payload, which it borrows and must not outlive. The
// fixed-size reads check the remaining length first, and on a short payload return false with both
// the position and the output unchanged.
class Reader {
public:
    explicit Reader(std::string_view bytes) : m_in(bytes) {}
    [[nodiscard]] std::size_t left() const { return m_in.size() - m_pos; }
    bool u8(std::uint8_t& v)
    {
        if (left() < 1)
            return false;
        v = static_cast<std::uint8_t>(m_in[m_pos++]);
        return true;
    }
    bool u32(std::uint32_t& v)
    {
        if (left() < 4)
            return false;
        std::memcpy(&v, m_in.data() + m_pos, 4);
        v = std::endian::native == std::endian::little ? v : std::byteswap(v);
        m_pos += 4;
        return true;
    }
    bool f64(double& v)
    {
        std::uint64_t bits = 0;
        if (left() < 8)
            return false;
        std::memcpy(&bits, m_in.data() + m_pos, 8);
        if constexpr (std::endian::native != std::endian::little)
            bits = std::byteswap(bits);
        v = std::bit_cast<double>(bits);
        m_pos += 8;
        return true;
    }
    // A length-prefixed UTF-16LE text; nullopt for the null string.
    bool wide_string(std::optional<std::string>& out)
    {
        std::uint32_t count = 0;
        if (!u32(count))
            return false;
        // The null marker has to be tested before the length check, which would reject it as an
        // impossibly long text.
        if (count == 0xFFFFFFFF) {
            out.reset();
            return true;
        }
        // The count is in 16-bit units. Dividing the remaining bytes avoids overflow from doubling
        // the count, and it bounds both the reserve and the unchecked byte reads in the loop.
        if (count > left() / 2)
            return false;
        std::u32string chars;
        chars.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) {
            char16_t u = static_cast<char16_t>(static_cast<unsigned char>(m_in[m_pos]) |
                                               (static_cast<unsigned char>(m_in[m_pos + 1]) << 8));
            m_pos += 2;
            // A high surrogate looks ahead only if another unit belongs to this string. With a low
            // one it forms a single character: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
            // 0x1F600. Without one, the next unit is left for the next round.
            if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count) {
                const char16_t lo = static_cast<char16_t>(static_cast<unsigned char>(m_in[m_pos]) |
                                                          (static_cast<unsigned char>(m_in[m_pos + 1]) << 8));
                if (lo >= 0xDC00 && lo <= 0xDFFF) {
                    m_pos += 2;
                    ++i;
                    chars.push_back(0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (lo - 0xDC00));
                    continue;
                }
            }
            // A lone surrogate cannot be UTF-8: it shows as U+FFFD.
            chars.push_back(u >= 0xD800 && u <= 0xDFFF ? U'\uFFFD' : static_cast<char32_t>(u));
        }
        out = text::to_utf8(chars);
        return true;
    }

private:
    std::string_view m_in;
    std::size_t m_pos = 0;
};

// Runs one part through a RecordStream. A handler that returns false ends the pass successfully,
// while its errors and the package's own come back to the caller.
TableResult<void> stream_records(ZipPackage& package, const std::string& part, RecordStream::Handler handler)
{
    RecordStream records(std::move(handler));
    bool stopped = false;
    auto r = package.stream(part, [&](std::string_view chunk) -> TableResult<bool> {
        auto more = records.feed(chunk);
        if (more && !*more)
            stopped = true;
        return more;
    });
    if (!r)
        return r;
    // After an early stop the buffer still holds the unread records, so leftover bytes count as
    // damage only when the part was read to its end.
    if (!stopped && !records.clean_end())
        return damaged("record cut short");
    return {};
}

}  // namespace

TableResult<ImportTable> parse_xlsb_table(std::string_view bytes, const ReadLimits& limits)
{
    auto package = ZipPackage::open(bytes, limits);
    if (!package)
        return std::unexpected(package.error());
    auto workbook = workbook_part(*package, "xl/workbook.bin", limits);
    if (!workbook)
        return std::unexpected(workbook.error());
    if (workbook->empty())
        return table_error(ImportFileErrorKind::Spreadsheet, "workbook outside the package");

    // The count is kept apart from the id so that a workbook with no sheet and a first sheet whose
    // id is the null string give different errors.
    std::size_t sheets = 0;
    std::optional<std::string> first_rel;
    auto book = stream_records(*package, *workbook, [&](std::uint32_t type, std::string_view payload) -> TableResult<bool> {
        if (type != kBundleSheet)
            return true;
        if (++sheets > 1)
            return false;
        Reader r(payload);
        std::uint32_t state = 0;
        std::uint32_t tab = 0;
        std::optional<std::string> rel;
        // The two leading numbers are read just to reach the relationship id behind them.
        if (!r.u32(state) || !r.u32(tab) || !r.wide_string(rel))
            return std::unexpected(ImportFileError{ImportFileErrorKind::Spreadsheet, "bad sheet record"});
        first_rel = rel;
        return false;  // the first sheet is all we need
    });
    if (!book)
        return std::unexpected(book.error());
    if (sheets == 0)
        return table_error(ImportFileErrorKind::MissingData, "no sheet");
    if (!first_rel)
        return table_error(ImportFileErrorKind::Spreadsheet, "sheet without relationship");
    auto rels = read_relationships(*package, *workbook, limits);
    if (!rels)
        return std::unexpected(rels.error());
    const auto* sheet = find_relationship_id(*rels, *first_rel);
    // A sheet target equal to the workbook would feed the workbook's own records to the cell
    // handler, so it is refused like a missing one.
    if (!sheet || sheet->target.empty() || sheet->target == *workbook)
        return table_error(ImportFileErrorKind::Spreadsheet, "first sheet not found");

    // The shared strings go to the builder, which keeps each once for all
    // the cells that show it.
    SheetBuilder builder(limits);
    if (const auto* strings = find_relationship(*rels, "sharedStrings")) {
        if (strings->target.empty() || strings->target == *workbook || strings->target == sheet->target)
            return table_error(ImportFileErrorKind::Spreadsheet, "shared strings not found");
        auto read = stream_records(*package, strings->target,
                                   [&](std::uint32_t type, std::string_view payload) -> TableResult<bool> {
                                       if (type != kSharedStringItem)
                                           return true;
                                       Reader r(payload);
                                       std::uint8_t flags = 0;
                                       std::optional<std::string> s;
                                       if (!r.u8(flags) || !r.wide_string(s))
                                           return std::unexpected(ImportFileError{ImportFileErrorKind::Spreadsheet,
                                                                                  "bad shared string"});
                                       // A null string is still added, as empty text. Skipping it
                                       // would shift the index of every string after it.
                                       const std::string_view text = s ? std::string_view(*s) : std::string_view();
                                       if (auto added = builder.add_shared(text); !added)
                                           return std::unexpected(added.error());
                                       return true;
                                   });
        if (!read)
            return std::unexpected(read.error());
    }

    bool in_row = false;
    auto cells = stream_records(*package, sheet->target,
                                [&](std::uint32_t type, std::string_view payload) -> TableResult<bool> {
        // A row is closed by the header of the next one, so the first header closes nothing and
        // the last row is closed after the stream ends.
        if (type == kRowHeader) {
            if (in_row)
                if (auto e = builder.end_row(); !e)
                    return std::unexpected(e.error());
            in_row = true;
            return true;
        }
        // Blank cells and record types outside the cell range add nothing to the row.
        if (type < kCellBlank || type > kFormulaError || type == kCellBlank)
            return true;
        Reader r(payload);
        std::uint32_t column = 0;
        std::uint32_t style = 0;
        // The handled cell records all begin with column and style. The style is read to step over
        // it and is not used, so no number format is applied to the value.
        if (!r.u32(column) || !r.u32(style))
            return std::unexpected(ImportFileError{ImportFileErrorKind::Spreadsheet, "bad cell"});
        std::string text;
        bool ok = true;
        // A formula record carries its cached result at the same place as the plain cell of that
        // kind, so the two share a case. Bytes after the value are not read.
        switch (type) {
        case kCellRk: {
            std::uint32_t rk = 0;
            ok = r.u32(rk);
            text = number_text(excel_rk_value(rk));
            break;
        }
        case kCellError:
        case kFormulaError: {
            std::uint8_t code = 0;
            ok = r.u8(code);
            text = excel_error_text(code);
            break;
        }
        case kCellBool:
        case kFormulaBool: {
            std::uint8_t b = 0;
            ok = r.u8(b);
            text = b ? "true" : "false";
            break;
        }
        case kCellReal:
        case kFormulaNumber: {
            double v = 0;
            ok = r.f64(v);
            text = number_text(v);
            break;
        }
        case kCellString:
        case kFormulaString: {
            std::optional<std::string> s;
            ok = r.wide_string(s);
            text = s.value_or(std::string());
            break;
        }
        case kCellSharedString: {
            std::uint32_t index = 0;
            // The index goes to the builder instead of a text, which is why this case returns
            // before the common cell call below.
            if (!r.u32(index))
                return std::unexpected(ImportFileError{ImportFileErrorKind::Spreadsheet, "bad cell value"});
            if (auto e = builder.shared_cell(column, index); !e)
                return std::unexpected(e.error());
            return true;
        }
        default:
            return true;
        }
        // A failed read leaves the default value, and the text made from it is dropped here before
        // it can reach the builder.
        if (!ok)
            return std::unexpected(ImportFileError{ImportFileErrorKind::Spreadsheet, "bad cell value"});
        if (auto e = builder.cell(column, std::move(text)); !e)
            return std::unexpected(e.error());
        return true;
    });
    if (!cells)
        return std::unexpected(cells.error());
    // No header follows the last row to close it. A sheet without any row header skips this.
    if (in_row)
        if (auto e = builder.end_row(); !e)
            return std::unexpected(e.error());
    return builder.finish();
}

}  // namespace pelvo
