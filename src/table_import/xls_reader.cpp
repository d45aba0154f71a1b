/*
 * Reads the first sheet listed in a BIFF8 workbook into an ImportTable. Data passes through three
 * layers: CompoundFile follows sector chains to rebuild the Workbook stream as one string, Records
 * cuts that string into typed records, and Segments joins a record with its CONTINUE records where
 * text may run across them. parse_xls_table works in two passes, first the globals for the sheet
 * offset and the shared strings, then the sheet's cells, because cells refer to shared strings by
 * index. Records and Segments hold views, so the rebuilt stream has to outlive them.
 */
#include "table_import/xls_reader.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <vector>

#include "storage/text.h"
#include "table_import/sheet_builder.h"
#include "table_import/table_text.h"

namespace pelvo {

namespace {

// Marks in the FAT rather than sector numbers: the first ends a chain, the second means that the
// sector belongs to none.
constexpr std::uint32_t kEndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t kFreeSector = 0xFFFFFFFF;
// A chain read to its end, whatever its length (the directory, the mini FAT).
constexpr std::uint64_t kWholeChain = UINT64_MAX;

std::unexpected<ImportFileError> damaged(const char* what)
{
    return std::unexpected(ImportFileError{ImportFileErrorKind::Spreadsheet, what});
}

// These helpers read little-endian values a byte at a time, so neither alignment nor the host's
// byte order matters; the caller makes sure that enough bytes follow `p`.
std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t le32(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8)
           | (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
double le_double(const unsigned char* p)
{
    std::uint64_t bits = 0;
    // Goes from the last byte down, so p[7] ends up in the top bits, where the sign and exponent
    // are.
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | p[i];
    return std::bit_cast<double>(bits);
}

// Views the file without copying it, so the file's bytes must outlive the object; streams come
// back as strings of their own. Objects come from open(), as the constructor alone leaves the FAT
// empty.
class CompoundFile {
public:
    static TableResult<CompoundFile> open(std::string_view file)
    {
        CompoundFile cf(file);
        if (file.size() < 512 || file.substr(0, 8) != std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))
            return damaged("not a compound file");
        const auto* h = cf.bytes(0);
        // The sector size is stored as a power of two: 9 gives 512 bytes, 12 gives 4096.
        const unsigned shift = le16(h + 30);
        if (shift != 9 && shift != 12)
            return damaged("bad sector size");
        cf.m_sector = 1u << shift;
        const unsigned mini_shift = le16(h + 32);
        // mini_chain relies on this, as it counts in fixed mini sectors of 1 << 6 = 64 bytes.
        if (mini_shift != 6)
            return damaged("bad mini sector size");
        // The header fills the first sector-sized block; sector 0 follows it.
        if (file.size() < cf.m_sector)
            return damaged("file shorter than its header");
        // Rounded up so that a cut last sector counts, less one for the header block. With
        // 512-byte sectors, a file of 2000 bytes gives 4 - 1 = 3 sectors, the last one holding 464
        // bytes.
        cf.m_sectors = (file.size() + cf.m_sector - 1) / cf.m_sector - 1;
        const std::uint32_t fat_sectors = le32(h + 44);
        cf.m_dir_start = le32(h + 48);
        cf.m_mini_cutoff = le32(h + 56);
        cf.m_mini_fat_start = le32(h + 60);
        std::uint32_t difat = le32(h + 68);
        const std::uint32_t difat_count = le32(h + 72);
        // The FAT's own sectors: 109 in the header, the rest in a chain.
        std::vector<std::uint32_t> fat_list;
        for (int i = 0; i < 109 && fat_list.size() < fat_sectors; ++i)
            fat_list.push_back(le32(h + 76 + 4 * i));
        // The last entry of a DIFAT sector is the number of the next one, which leaves 127 FAT
        // sector numbers in a 512-byte sector.
        const std::size_t per_difat = cf.m_sector / 4 - 1;
        for (std::uint32_t n = 0; n < difat_count && fat_list.size() < fat_sectors; ++n) {
            // The bound on `n` ends a chain that runs in a circle, since a sound one cannot have
            // more links than the file has sectors.
            if (!cf.whole_sector(difat) || n > cf.m_sectors)
                return damaged("bad DIFAT chain");
            const auto* d = cf.bytes(cf.offset(difat));
            for (std::size_t i = 0; i < per_difat && fat_list.size() < fat_sectors; ++i)
                fat_list.push_back(le32(d + 4 * i));
            difat = le32(d + 4 * per_difat);
        }
        // Fails when the list ran out before the header's count was met, or when the header claims
        // more FAT sectors than the file has sectors.
        if (fat_list.size() < fat_sectors || fat_sectors > cf.m_sectors)
            return damaged("FAT incomplete");
        // m_fat is the FAT sectors laid end to end in list order, so that m_fat[s] is the sector
        // after `s`; reading them in another order would break each lookup.
        for (auto s : fat_list) {
            if (!cf.whole_sector(s))
                return damaged("FAT sector past the file");
            const auto* f = cf.bytes(cf.offset(s));
            for (std::size_t i = 0; i < cf.m_sector / 4; ++i)
                cf.m_fat.push_back(le32(f + 4 * i));
        }
        return cf;
    }

    // A stream of the regular sectors, `size` bytes long.
    TableResult<std::string> chain(std::uint32_t start, std::uint64_t size) const
    {
        // A number past the last sector gives null, which follow() reports; a cut last sector
        // passes, as follow() takes what is left of it.
        return follow(start, size, m_fat, m_sector, [&](std::uint32_t s) -> const unsigned char* {
            return s < m_sectors ? bytes(offset(s)) : nullptr;
        });
    }

    // Returns the first stream whose name matches. The directory is rebuilt at each call, and its
    // entries are scanned in stored order, not through the tree they form.
    TableResult<std::string> stream(std::u16string_view name) const
    {
        auto dir = chain(m_dir_start, kWholeChain);
        if (!dir)
            return std::unexpected(dir.error());
        const auto* d = reinterpret_cast<const unsigned char*>(dir->data());
        std::optional<std::pair<std::uint32_t, std::uint64_t>> root;
        // Directory entries are 128 bytes each; an incomplete one at the end is ignored.
        for (std::size_t off = 0; off + 128 <= dir->size(); off += 128) {
            const auto* e = d + off;
            const unsigned type = e[66];
            const unsigned name_bytes = le16(e + 64);
            // The root entry's start and size describe the mini stream, the container for small
            // streams, so they are kept for mini_chain.
            if (type == 5)
                root = {le32(e + 116), le32(e + 120)};
            // Type 2 is a stream. The name length is in bytes and counts the closing zero:
            // "Workbook" is stored as 18, and the loop below reads 16 bytes.
            if (type != 2 || name_bytes < 2 || name_bytes > 64)
                continue;
            std::u16string entry;
            for (unsigned i = 0; i + 2 < name_bytes + 1 && i < name_bytes - 2; i += 2)
                entry.push_back(static_cast<char16_t>(le16(e + i)));
            if (!same_name(entry, name))
                continue;
            const std::uint32_t start = le32(e + 116);
            const std::uint64_t size = le32(e + 120);  // version 3 files keep the size in 32 bits
            // Smaller streams lie in 64-byte pieces inside the mini stream. Their start number
            // counts mini sectors, so passing it to chain() would read unrelated data.
            if (size >= m_mini_cutoff)
                return chain(start, size);
            if (!root)
                return damaged("mini stream before the root");
            return mini_chain(start, size, *root);
        }
        return damaged("stream not found");
    }

private:
    explicit CompoundFile(std::string_view file) : m_file(file) {}

    // Sector 0 starts one sector into the file: with 512-byte sectors, sector 2 starts at 1536.
    // The number is widened first so that the sum is done in std::size_t.
    [[nodiscard]] std::size_t offset(std::uint32_t s) const { return (std::size_t(s) + 1) * m_sector; }
    // A sector that lies wholly inside the file (the last one may be cut).
    [[nodiscard]] bool whole_sector(std::uint32_t s) const
    {
        return s < m_sectors && offset(s) + m_sector <= m_file.size();
    }

    const unsigned char* bytes(std::size_t off) const
    {
        return reinterpret_cast<const unsigned char*>(m_file.data()) + off;
    }

    static bool same_name(std::u16string_view a, std::u16string_view b)
    {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            // Only a to z are folded; other letters have to match exactly.
            auto fold = [](char16_t c) { return (c >= u'a' && c <= u'z') ? char16_t(c - 32) : c; };
            if (fold(a[i]) != fold(b[i]))
                return false;
        }
        return true;
    }

    // Joins the sectors of one chain; `sector` maps a number to its bytes or to null. The walk
    // stops at the end mark or once `size` bytes are in. No output gets as long as kWholeChain, so
    // such a read goes on to the end mark or to the cut end of the file.
    template <class Sector>
    TableResult<std::string> follow(std::uint32_t start, std::uint64_t size, const std::vector<std::uint32_t>& fat,
                                    std::size_t sector_size, Sector sector) const
    {
        std::string out;
        std::uint32_t s = start;
        std::vector<bool> seen(fat.size());
        while (out.size() < size && s != kEndOfChain) {
            if (s == kFreeSector || s >= fat.size())
                return damaged("sector chain leaves the file");
            // A sector met twice is a loop.
            if (seen[s])
                return damaged("sector chain loops");
            seen[s] = true;
            const unsigned char* p = sector(s);
            if (!p || (p - bytes(0)) + sector_size > m_file.size()) {
                // The last sector of a file may be cut short.
                if (p && static_cast<std::size_t>(p - bytes(0)) < m_file.size()) {
                    // What remains is taken and the walk ends; for a stream of known size, the
                    // check below decides whether that was enough.
                    out.append(reinterpret_cast<const char*>(p), m_file.size() - (p - bytes(0)));
                    break;
                }
                return damaged("sector past the file");
            }
            out.append(reinterpret_cast<const char*>(p), sector_size);
            s = fat[s];
        }
        if (size == kWholeChain)
            return out;
        if (out.size() < size)
            return damaged("stream shorter than its size");
        // Drops the filler of the last sector: a stream of 700 bytes is read as two 512-byte
        // sectors and cut back from 1024.
        out.resize(static_cast<std::size_t>(size));
        return out;
    }

    // Does the work of follow() for 64-byte sectors inside the root's stream. The mini stream and
    // the mini FAT are themselves ordinary chains, so both are rebuilt first.
    TableResult<std::string> mini_chain(std::uint32_t start, std::uint64_t size,
                                        std::pair<std::uint32_t, std::uint64_t> root) const
    {
        auto mini_stream = chain(root.first, root.second);
        if (!mini_stream)
            return std::unexpected(mini_stream.error());
        auto mini_fat_bytes = chain(m_mini_fat_start, kWholeChain);
        if (!mini_fat_bytes)
            return std::unexpected(mini_fat_bytes.error());
        std::vector<std::uint32_t> mini_fat;
        for (std::size_t i = 0; i + 4 <= mini_fat_bytes->size(); i += 4)
            mini_fat.push_back(le32(reinterpret_cast<const unsigned char*>(mini_fat_bytes->data()) + i));
        const std::string& ms = *mini_stream;
        std::string out;
        std::uint32_t s = start;
        std::vector<bool> seen(mini_fat.size());
        while (out.size() < size && s != kEndOfChain) {
            // The range test comes first, as it guards the index into `seen`. Mini sector 3 covers
            // bytes 192 to 255, so the mini stream must hold at least 256.
            if (s >= mini_fat.size() || seen[s] || std::size_t(s) * 64 + 64 > ms.size())
                return damaged("mini chain loops or leaves the stream");
            seen[s] = true;
            out.append(ms, std::size_t(s) * 64, 64);
            s = mini_fat[s];
        }
        if (out.size() < size)
            return damaged("mini stream shorter than its size");
        out.resize(static_cast<std::size_t>(size));
        return out;
    }

    std::string_view m_file;
    std::size_t m_sector = 512;
    std::size_t m_sectors = 0;
    std::uint32_t m_dir_start = 0;
    std::uint32_t m_mini_cutoff = 4096;
    std::uint32_t m_mini_fat_start = kEndOfChain;
    std::vector<std::uint32_t> m_fat;
};

// BIFF record types read here.
enum : std::uint16_t {
    kFormula = 0x0006,
    kEof = 0x000A,
    kContinue = 0x003C,
    kBoundSheet = 0x0085,
    kMulRk = 0x00BD,
    kSst = 0x00FC,
    kLabelSst = 0x00FD,
    kRString = 0x00D6,
    kNumber = 0x0203,
    kLabel = 0x0204,
    kBoolErr = 0x0205,
    kString = 0x0207,
    kRk = 0x027E,
    kBof = 0x0809,
};

// `data` is a view into the stream without the four header bytes. It covers this record alone;
// what follows in CONTINUE records comes from Records::continues().
struct Record {
    std::uint16_t type;
    std::string_view data;
};

// The records of the stream from `pos`: a record and its CONTINUE records.
class Records {
public:
    Records(std::string_view stream, std::size_t pos) : m_in(stream), m_pos(pos) {}
    TableResult<std::optional<Record>> next()
    {
        // Fewer than four bytes cannot hold a record header and count as the end of the stream,
        // not as damage.
        if (m_pos + 4 > m_in.size())
            return std::optional<Record>{};
        const auto* p = reinterpret_cast<const unsigned char*>(m_in.data()) + m_pos;
        const std::uint16_t type = le16(p);
        const std::uint16_t len = le16(p + 2);
        if (m_pos + 4 + len > m_in.size())
            return damaged("record past the stream");
        Record r{type, m_in.substr(m_pos + 4, len)};
        m_pos += 4 + len;
        return std::optional<Record>(r);
    }
    // The CONTINUE records that follow, without consuming anything else.
    std::vector<std::string_view> continues()
    {
        std::vector<std::string_view> out;
        while (m_pos + 4 <= m_in.size()) {
            const auto* p = reinterpret_cast<const unsigned char*>(m_in.data()) + m_pos;
            // Other records stay unread for next(). A caller that wants the rest of a long record
            // must call this before next(), or the pieces come out as records of their own.
            if (le16(p) != kContinue)
                break;
            const std::uint16_t len = le16(p + 2);
            // A cut CONTINUE record is left in place, so the following next() reports it.
            if (m_pos + 4 + len > m_in.size())
                break;
            out.push_back(m_in.substr(m_pos + 4, len));
            m_pos += 4 + len;
        }
        return out;
    }

private:
    std::string_view m_in;
    std::size_t m_pos;
};

// Reads across a record and its CONTINUE records. Character data that
// crosses into a CONTINUE record starts there with a new width flag.
class Segments {
public:
    explicit Segments(std::vector<std::string_view> parts) : m_parts(std::move(parts)) {}

    // Reads `n` bytes across part borders, or skips them when `out` is null. It expects no width
    // flag at a border, so character data has to go through chars(). A failed read has already
    // used up the bytes before the end.
    bool bytes(std::size_t n, std::string* out = nullptr)
    {
        while (n > 0) {
            if (!ensure())
                return false;
            const std::size_t take = std::min(n, m_parts[m_i].size() - m_off);
            if (out)
                out->append(m_parts[m_i].substr(m_off, take));
            m_off += take;
            n -= take;
        }
        return true;
    }
    bool u8(std::uint8_t& v)
    {
        std::string b;
        if (!bytes(1, &b))
            return false;
        v = static_cast<std::uint8_t>(b[0]);
        return true;
    }
    bool u16(std::uint16_t& v)
    {
        std::string b;
        if (!bytes(2, &b))
            return false;
        v = le16(reinterpret_cast<const unsigned char*>(b.data()));
        return true;
    }
    bool u32(std::uint32_t& v)
    {
        std::string b;
        if (!bytes(4, &b))
            return false;
        v = le32(reinterpret_cast<const unsigned char*>(b.data()));
        return true;
    }
    // Appends `count` characters of one or two bytes each; a one-byte character is the low byte of
    // its UTF-16 unit. Callers read a flags byte first, so m_i names an existing part here.
    bool chars(std::size_t count, bool wide, std::u16string& out)
    {
        while (count > 0) {
            if (m_off >= m_parts[m_i].size()) {
                if (m_i + 1 >= m_parts.size())
                    return false;
                ++m_i;
                m_off = 0;
                std::uint8_t flag = 0;
                if (!u8(flag))
                    return false;
                // The new flag sets the width from here on: a string may start with one-byte
                // characters and go on with two-byte ones.
                wide = flag & 1;
            }
            const std::size_t width = wide ? 2 : 1;
            const std::size_t fit = (m_parts[m_i].size() - m_off) / width;
            // Either nothing follows the flag or one byte of a two-byte character is left;
            // characters are not joined across parts, so the read fails.
            if (fit == 0)
                return false;
            const std::size_t take = std::min(count, fit);
            const auto* p = reinterpret_cast<const unsigned char*>(m_parts[m_i].data()) + m_off;
            for (std::size_t k = 0; k < take; ++k)
                out.push_back(wide ? static_cast<char16_t>(le16(p + 2 * k)) : static_cast<char16_t>(p[k]));
            m_off += take * width;
            count -= take;
        }
        return true;
    }
    [[nodiscard]] bool at_end() const
    {
        return m_i >= m_parts.size() || (m_i + 1 == m_parts.size() && m_off >= m_parts[m_i].size());
    }

private:
    // Moves past used-up and empty parts; false once none is left.
    bool ensure()
    {
        while (m_i < m_parts.size() && m_off >= m_parts[m_i].size()) {
            ++m_i;
            m_off = 0;
        }
        return m_i < m_parts.size();
    }
    std::vector<std::string_view> m_parts;
    std::size_t m_i = 0;
    std::size_t m_off = 0;
};

std::string utf8_of(const std::u16string& s)
{
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char16_t u = s[i];
        // A surrogate pair makes one code point: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
        // 0x1F600. A half without its partner becomes U+FFFD, as it has no valid UTF-8 form.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
            out.push_back(0x10000 + ((char32_t(u) - 0xD800) << 10) + (s[i + 1] - 0xDC00));
            ++i;
        } else {
            out.push_back(u >= 0xD800 && u <= 0xDFFF ? U'\uFFFD' : char32_t(u));
        }
    }
    return text::to_utf8(out);
}

// A unicode string of the shared string table or a cell: count, flags,
// optional run and extension sizes, characters, then runs and extension.
bool rich_string(Segments& in, bool long_count, std::string& out)
{
    std::uint16_t count16 = 0;
    std::uint8_t count8 = 0;
    std::size_t count = 0;
    if (long_count) {
        if (!in.u16(count16))
            return false;
        count = count16;
    } else {
        if (!in.u8(count8))
            return false;
        count = count8;
    }
    std::uint8_t flags = 0;
    if (!in.u8(flags))
        return false;
    std::uint16_t runs = 0;
    std::uint32_t ext = 0;
    // Both sizes stand before the characters but describe data after them. Each is present only
    // when its flag is set and stays 0 otherwise.
    if ((flags & 0x08) && !in.u16(runs))
        return false;
    if ((flags & 0x04) && !in.u32(ext))
        return false;
    std::u16string chars;
    if (!in.chars(count, flags & 0x01, chars))
        return false;
    // A run takes four bytes. Runs and extension are stepped over because the next shared string
    // starts right after them.
    if (!in.bytes(std::size_t(runs) * 4) || !in.bytes(ext))
        return false;
    out = utf8_of(chars);
    return true;
}

}  // namespace

TableResult<std::string> read_compound_stream(std::string_view file, std::u16string_view name)
{
    auto cf = CompoundFile::open(file);
    if (!cf)
        return std::unexpected(cf.error());
    return cf->stream(name);
}

TableResult<ImportTable> parse_xls_table(std::string_view bytes, const ReadLimits& limits)
{
    auto stream = read_compound_stream(bytes, u"Workbook");
    if (!stream)
        return std::unexpected(stream.error());
    const std::string_view wb = *stream;

    // Workbook globals: the version, the sheets and the shared strings.
    Records globals(wb, 0);
    auto first = globals.next();
    if (!first)
        return std::unexpected(first.error());
    // The globals must open with a BOF whose first field is 0x0600, since the record layouts read
    // below belong to that version.
    if (!*first || (*first)->type != kBof || (*first)->data.size() < 4
        || le16(reinterpret_cast<const unsigned char*>((*first)->data.data())) != 0x0600)
        return damaged("not a BIFF8 workbook");
    std::size_t sheets = 0;
    std::uint32_t sheet_pos = 0;
    // The shared strings go to the builder, which keeps each once for all
    // the cells that show it.
    SheetBuilder builder(limits);
    for (;;) {
        auto r = globals.next();
        if (!r)
            return std::unexpected(r.error());
        // A stream that ends without an EOF record is accepted here and judged by what was found
        // in it.
        if (!*r || (*r)->type == kEof)
            break;
        const auto& rec = **r;
        if (rec.type == kBoundSheet) {
            if (rec.data.size() < 6)
                return damaged("bad sheet record");
            // Only the first sheet's offset is kept; later ones just raise the count, which is
            // needed to tell a workbook without sheets.
            if (sheets++ == 0)
                sheet_pos = le32(reinterpret_cast<const unsigned char*>(rec.data.data()));
        } else if (rec.type == kSst) {
            std::vector<std::string_view> parts{rec.data};
            // A record's length has 16 bits, so a large table goes on in CONTINUE records; they
            // are collected before next() can take them.
            for (auto c : globals.continues())
                parts.push_back(c);
            Segments in(parts);
            std::uint32_t total = 0;
            std::uint32_t unique = 0;
            if (!in.u32(total) || !in.u32(unique))
                return damaged("bad shared strings");
            // The stored count is an upper bound: the loop also ends with the data, so a count
            // that is too large does not fail by itself.
            for (std::uint32_t i = 0; i < unique && !in.at_end(); ++i) {
                std::string s;
                if (!rich_string(in, true, s))
                    return damaged("bad shared string");
                // Strings are added in table order, empty ones included, because a kLabelSst cell
                // names its string by position.
                if (auto added = builder.add_shared(s); !added)
                    return std::unexpected(added.error());
            }
        }
    }
    if (sheets == 0)
        return table_error(ImportFileErrorKind::MissingData, "no sheet");
    // The sheet's own substream; it may not start inside the globals' BOF.
    if (sheet_pos < 4 || sheet_pos >= wb.size())
        return damaged("sheet offset past the stream");

    Records cells(wb, sheet_pos);
    auto bof = cells.next();
    if (!bof)
        return std::unexpected(bof.error());
    // The offset must land on a BOF, the record that opens a substream; starting elsewhere would
    // take arbitrary bytes for cells.
    if (!*bof || (*bof)->type != kBof)
        return damaged("sheet without BOF");

    // The row being filled, empty until the first cell arrives.
    std::optional<std::uint32_t> row;
    // A formula whose text comes in the next STRING record.
    bool pending_string = false;
    std::uint16_t pending_row = 0;
    std::uint16_t pending_col = 0;
    // Closes the open row when a cell of a later row arrives. Going from row 3 to row 7 calls
    // end_row once, so the empty rows between are not passed on. A lower number is refused, as its
    // row has been closed already.
    auto at_row = [&](std::uint32_t r) -> TableResult<void> {
        if (row && r != *row) {
            if (r < *row)
                return damaged("rows out of order");
            if (auto e = builder.end_row(); !e)
                return e;
        }
        row = r;
        return {};
    };
    // The builder is given only a column, so at_row has to run before the cell is added.
    auto put = [&](std::uint32_t r, std::uint32_t c, std::string t) -> TableResult<void> {
        if (auto e = at_row(r); !e)
            return e;
        return builder.cell(c, std::move(t));
    };
    for (;;) {
        auto next = cells.next();
        if (!next)
            return std::unexpected(next.error());
        // A second BOF ends the loop as well, because what follows it belongs to another
        // substream.
        if (!*next || (*next)->type == kEof || (*next)->type == kBof)
            break;
        const auto& rec = **next;
        const auto* p = reinterpret_cast<const unsigned char*>(rec.data.data());
        const std::size_t n = rec.data.size();
        // Starts as success, so records that give no cell pass the check after the switch.
        TableResult<void> put_result;
        switch (rec.type) {
        case kLabelSst: {
            // Cell records start with row, column and format index, two bytes each, so the value
            // begins at offset 6; here it is the four-byte index of a shared string.
            if (n < 10)
                return damaged("bad cell");
            put_result = at_row(le16(p));
            if (put_result)
                put_result = builder.shared_cell(le16(p + 2), le32(p + 6));
            break;
        }
        case kLabel:
        case kRString: {
            if (n < 8)
                return damaged("bad cell");
            // The six cell header bytes are left out, so that the character count is the first
            // thing read.
            std::vector<std::string_view> parts{rec.data.substr(6)};
            for (auto c : cells.continues())
                parts.push_back(c);
            Segments in(parts);
            // Rich strings carry their runs after the text; the text is what
            // counts here.
            std::uint16_t count = 0;
            std::uint8_t flags = 0;
            std::u16string chars;
            if (!in.u16(count) || !in.u8(flags) || !in.chars(count, flags & 1, chars))
                return damaged("bad label");
            put_result = put(le16(p), le16(p + 2), utf8_of(chars));
            break;
        }
        case kNumber:
            if (n < 14)
                return damaged("bad cell");
            put_result = put(le16(p), le16(p + 2), number_text(le_double(p + 6)));
            break;
        case kRk:
            if (n < 10)
                return damaged("bad cell");
            put_result = put(le16(p), le16(p + 2), number_text(excel_rk_value(le32(p + 6))));
            break;
        case kMulRk: {
            if (n < 6)
                return damaged("bad cell");
            const std::uint16_t r = le16(p);
            std::uint16_t c = le16(p + 2);
            // Each entry is a two-byte format index and a four-byte RK value; the record's last
            // two bytes hold the last column and are left out. A record of 18 bytes has entries at
            // 4 and 10, which gives cells in columns c and c + 1.
            for (std::size_t off = 4; off + 6 <= n - 2; off += 6, ++c) {
                put_result = put(r, c, number_text(excel_rk_value(le32(p + off + 2))));
                if (!put_result)
                    break;
            }
            break;
        }
        case kBoolErr:
            if (n < 8)
                return damaged("bad cell");
            // p[7] tells the two kinds apart: when set, p[6] is an error code, otherwise a truth
            // value.
            put_result = put(le16(p), le16(p + 2), p[7] ? excel_error_text(p[6]) : (p[6] ? "true" : "false"));
            break;
        case kFormula: {
            if (n < 20)
                return damaged("bad cell");
            const auto* v = p + 6;
            // The cached result takes eight bytes. Two 0xFF bytes at its end would make a NaN if
            // read as a double, so they mark a result that is not a number, with its kind in v[0].
            if (v[6] == 0xFF && v[7] == 0xFF) {
                switch (v[0]) {
                case 0:  // text in the STRING record that follows
                    pending_string = true;
                    // The cell is added only when its text arrives, so its position is kept until
                    // then. Records in between that are not handled here do not clear it.
                    pending_row = le16(p);
                    pending_col = le16(p + 2);
                    break;
                case 1:
                    put_result = put(le16(p), le16(p + 2), v[2] ? "true" : "false");
                    break;
                case 2:
                    put_result = put(le16(p), le16(p + 2), excel_error_text(v[2]));
                    break;
                default:
                    // Kinds other than text, truth value and error become an empty text.
                    put_result = put(le16(p), le16(p + 2), std::string());
                    break;
                }
            } else {
                put_result = put(le16(p), le16(p + 2), number_text(le_double(v)));
            }
            break;
        }
        case kString: {
            // Without a waiting formula the text has no cell to go to.
            if (!pending_string)
                break;
            std::vector<std::string_view> parts{rec.data};
            for (auto c : cells.continues())
                parts.push_back(c);
            Segments in(parts);
            std::uint16_t count = 0;
            std::uint8_t flags = 0;
            std::u16string chars;
            if (!in.u16(count) || !in.u8(flags) || !in.chars(count, flags & 1, chars))
                return damaged("bad formula text");
            put_result = put(pending_row, pending_col, utf8_of(chars));
            // Cleared so that a further STRING record cannot write to the same cell again.
            pending_string = false;
            break;
        }
        default:
            break;
        }
        if (!put_result)
            return std::unexpected(put_result.error());
    }
    // at_row closes a row only when a later one begins, so the last row is closed here; a sheet
    // without cells has none to close.
    if (row)
        if (auto e = builder.end_row(); !e)
            return std::unexpected(e.error());
    return builder.finish();
}

}  // namespace pelvo
