// Files written by LibreOffice Calc (fixtures/make_fixtures.py) and by hand
// (fixtures/make_hostile.py), read through the entry point the dialog uses.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "table_import/table_file.h"

namespace pelvo {
namespace {

using Rows = std::vector<std::vector<std::string>>;

std::filesystem::path fixture(const std::string& name) { return std::filesystem::path(PELVO_TABLE_FIXTURES) / name; }

const std::vector<std::string> kWorkbookFormats = {"xlsx", "ods", "xls"};

TEST(TableFile, TypicalInventoryReadsAlikeInEveryWorkbookFormat)
{
    // Blank and repeated headers, a number among texts, a blank row and a
    // row of blanks in the middle, a later sheet that is not read.
    const std::vector<std::string> headers = {"Name", "IP Address", "Ports", "Env", "Column 5", "name (2)", "NAME (3)"};
    const Rows rows = {
        {"web-01", "192.0.2.10", "22,443", "production", "x", "a", "b"},
        {"db-01", "198.51.100.20", "5432", "staging", "", "", ""},
        {"app-01", "2001:db8::1", "80", "dev", "", "", "z"},
    };
    for (const auto& ext : kWorkbookFormats) {
        SCOPED_TRACE(ext);
        auto t = import_table_file(fixture("inventory." + ext));
        ASSERT_TRUE(t) << t.error().detail;
        EXPECT_EQ(t->headers, headers);
        EXPECT_EQ(t->rows, rows);
    }
}

// Every reader's rows are counted as it reads them, and a stop asked for
// ends the read with nothing kept.
TEST(TableFile, AWatchedReadCountsItsRowsAndStopsWhenAsked)
{
    test::TempDir tmp;
    const auto csv = tmp.path() / "three.csv";
    std::ofstream(csv, std::ios::binary) << "Name,IP\na,192.0.2.1\nb,192.0.2.2\nc,192.0.2.3\n";
    const std::vector<std::pair<std::filesystem::path, std::uint64_t>> files = {
        {fixture("rows10000.xlsx"), 10'000}, {fixture("rows10000.ods"), 10'000}, {fixture("inventory.xls"), 3}, {csv, 3}};
    for (const auto& [file, rows] : files) {
        SCOPED_TRACE(file.filename().string());
        ImportProgress watched;
        ReadLimits limits;
        limits.progress = &watched;
        auto t = import_table_file(file, limits);
        ASSERT_TRUE(t) << t.error().detail;
        EXPECT_EQ(t->rows.size(), rows);
        EXPECT_EQ(watched.done.load(), rows);

        ImportProgress stopped;
        stopped.cancel = true;
        limits.progress = &stopped;
        auto none = import_table_file(file, limits);
        ASSERT_FALSE(none);
        EXPECT_EQ(none.error().kind, ImportFileErrorKind::Cancelled);
    }
}

TEST(TableFile, CellsBecomeTheTextTheFileStores)
{
    // Excel formats store dates as serial numbers; OpenDocument stores ISO
    // texts. Formulas read as their stored results, errors as their codes.
    struct Case {
        std::string ext;
        Rows rows;
    };
    const Case cases[] = {
        {"xlsx",
         {{"abc", "42", "0.5", "45292", "true", "#DIV/0!", "5"},
          {"d e", "-7", "100000000000000000000", "45292.5", "false", "#N/A", "xy"},
          {"0.1+0.2", "42", "0.3", "", "", "#VALUE!", "0.333333333333333"}}},
        {"ods",
         {{"abc", "42", "0.5", "2024-01-01", "true", "#DIV/0!", "5"},
          {"d e", "-7", "100000000000000000000", "2024-01-01T12:00:00", "false", "#N/A", "xy"},
          // Calc stores its own code for this error in OpenDocument.
          {"0.1+0.2", "42", "0.3", "", "", "Err:502", "0.333333333333333"}}},
        // Legacy Excel keeps the computed doubles whole.
        {"xls",
         {{"abc", "42", "0.5", "45292", "true", "#DIV/0!", "5"},
          {"d e", "-7", "100000000000000000000", "45292.5", "false", "#N/A", "xy"},
          {"0.1+0.2", "42", "0.30000000000000004", "", "", "#VALUE!", "0.3333333333333333"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ext);
        auto t = import_table_file(fixture("cells." + c.ext));
        ASSERT_TRUE(t) << t.error().detail;
        EXPECT_EQ(t->headers, (std::vector<std::string>{"Text", "Whole", "Float", "Date", "Bool", "Error", "Formula"}));
        EXPECT_EQ(t->rows, c.rows);
    }
}

TEST(TableFile, LimitsHoldJustUnderAndJustOver)
{
    for (const auto& ext : kWorkbookFormats) {
        SCOPED_TRACE(ext);
        auto cols100 = import_table_file(fixture("cols100." + ext));
        ASSERT_TRUE(cols100) << cols100.error().detail;
        EXPECT_EQ(cols100->headers.size(), 100u);
        auto cols101 = import_table_file(fixture("cols101." + ext));
        ASSERT_FALSE(cols101);
        EXPECT_EQ(cols101.error().message(), "The import can contain at most 100 columns");
    }
    // The row limit is the same code for every workbook format; legacy Excel
    // files of that size are left out of the fixtures.
    for (const std::string ext : {"xlsx", "ods"}) {
        SCOPED_TRACE(ext);
        auto rows10000 = import_table_file(fixture("rows10000." + ext));
        ASSERT_TRUE(rows10000) << rows10000.error().detail;
        EXPECT_EQ(rows10000->rows.size(), 10'000u);
        auto rows10001 = import_table_file(fixture("rows10001." + ext));
        ASSERT_FALSE(rows10001);
        EXPECT_EQ(rows10001.error().message(), "The import can contain at most 10,000 rows");
    }
}

void write(const std::filesystem::path& p, const std::string& bytes)
{
    std::ofstream(p, std::ios::binary) << bytes;
}

TEST(TableFile, ChoosesByNameAfterTheSize)
{
    test::TempDir dir;
    const std::string csv = "Name,IP\nweb,192.0.2.1\n";
    struct Case {
        const char* name;
        const char* message;  // nullptr: read
    };
    const Case cases[] = {
        {"servers.csv", nullptr},
        {"servers.CSV", nullptr},
        {"servers.Tsv", nullptr},
        {"servers.txt", "Use an Excel, OpenDocument, CSV, or TSV file"},
        {"servers", "Use an Excel, OpenDocument, CSV, or TSV file"},
        {".csv", "Use an Excel, OpenDocument, CSV, or TSV file"},
        {"servers..", "Use an Excel, OpenDocument, CSV, or TSV file"},
        {"servers.xlsx", "Cannot parse the spreadsheet"},
        {"servers.ods", "Cannot parse the spreadsheet"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        write(dir.path() / c.name, csv);
        auto t = import_table_file(dir.path() / c.name);
        if (!c.message) {
            EXPECT_TRUE(t) << t.error().message();
        } else {
            ASSERT_FALSE(t);
            EXPECT_EQ(t.error().message(), c.message);
        }
    }
    auto missing = import_table_file(dir.path() / "absent.csv");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message(), "Cannot read the selected file");
    auto empty = import_table_file("");
    ASSERT_FALSE(empty);
    EXPECT_EQ(empty.error().message(), "Cannot read the selected file");
    // A folder with a table's name passes the metadata step and fails to read.
    std::filesystem::create_directory(dir.path() / "folder.csv");
    auto folder = import_table_file(dir.path() / "folder.csv");
    ASSERT_FALSE(folder);
    EXPECT_EQ(folder.error().message(), "Cannot parse the delimited file");
}

TEST(TableFile, UpperCaseExtensionsFindTheWorkbookByContent)
{
    test::TempDir dir;
    // An ods file named as xlsx in capitals still opens; named in lower case
    // it is read as what its name says and fails.
    std::filesystem::copy_file(fixture("inventory.ods"), dir.path() / "Book.XLSX");
    std::filesystem::copy_file(fixture("inventory.ods"), dir.path() / "book.xlsx");
    auto upper = import_table_file(dir.path() / "Book.XLSX");
    ASSERT_TRUE(upper) << upper.error().detail;
    EXPECT_EQ(upper->rows.size(), 3u);
    EXPECT_FALSE(import_table_file(dir.path() / "book.xlsx"));
}

TEST(TableFile, SizeLimitIsExactAndComesBeforeTheName)
{
    test::TempDir dir;
    // 20 MiB exactly: a header and rows padded to the byte.
    const std::uint64_t limit = 20ull * 1024 * 1024;
    std::string bytes = "Name,Notes\n";
    const std::string row_head = "web,";
    const std::size_t row_len = 4000;
    while (bytes.size() + row_len <= limit)
        bytes += row_head + std::string(row_len - row_head.size() - 1, 'x') + "\n";
    bytes += std::string(limit - bytes.size() - 1, 'y') + "\n";
    ASSERT_EQ(bytes.size(), limit);
    write(dir.path() / "exact.csv", bytes);
    auto exact = import_table_file(dir.path() / "exact.csv");
    ASSERT_TRUE(exact) << exact.error().message();
    bytes.push_back('\n');
    write(dir.path() / "over.txt", bytes);
    auto over = import_table_file(dir.path() / "over.txt");
    ASSERT_FALSE(over);
    EXPECT_EQ(over.error().message(), "The import file must be 20 MiB or smaller");
}

// Runs the read in a child limited to 1 GiB of address space and `seconds`
// of processor time, and returns the message it ended with ("" when it read).
std::string read_bounded(const std::filesystem::path& path, rlim_t seconds = 60)
{
    int pipefd[2];
    if (pipe(pipefd) != 0)
        return "pipe failed";
    const pid_t pid = fork();
    if (pid == 0) {
        close(pipefd[0]);
        rlimit as{1ull << 30, 1ull << 30};
        setrlimit(RLIMIT_AS, &as);
        rlimit cpu{seconds, seconds};
        setrlimit(RLIMIT_CPU, &cpu);
        auto t = import_table_file(path);
        const std::string out = t ? std::string() : std::string(t.error().message());
        (void)!::write(pipefd[1], out.data(), out.size());
        _exit(0);
    }
    close(pipefd[1]);
    std::string out;
    char buf[256];
    ssize_t n;
    while ((n = ::read(pipefd[0], buf, sizeof buf)) > 0)
        out.append(buf, static_cast<std::size_t>(n));
    close(pipefd[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "child died";
    return out;
}

TEST(TableFile, HostileFilesEndQuicklyInBoundedMemory)
{
    struct Case {
        const char* file;
        const char* message;
    };
    const Case cases[] = {
        {"bomb_blanks.xlsx", "Cannot parse the spreadsheet"},  // inflation capped
        {"dtd.xlsx", "Cannot parse the spreadsheet"},          // entity expansion
        {"loop.xlsx", "Cannot parse the spreadsheet"},         // sheet is the workbook
        {"outside.xlsx", "Cannot parse the spreadsheet"},      // target above the root
        {"bad_index.xlsx", "Cannot parse the spreadsheet"},    // shared string past the end
        {"deep.xlsx", "Cannot parse the spreadsheet"},         // nesting
        {"loop_chain.xls", "Cannot parse the spreadsheet"},     // a sector chain that loops
        {"outside_chain.xls", "Cannot parse the spreadsheet"},  // a chain that starts past the file
        {"fuzz_cut_fat_sector.xls", "Cannot parse the spreadsheet"},  // a FAT sector cut by the file's end
        {"repeat_rows.ods", "The import can contain at most 10,000 rows"},
        {"repeat_columns.ods", "The import can contain at most 100 columns"},
        {"repeat_empty.ods", ""},  // a billion empty rows and cells cost nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(read_bounded(fixture(c.file)), c.message);
    }
    const std::filesystem::path shared = PELVO_SHARED_IMPORT_FIXTURES;
    if (std::filesystem::exists(shared / "bomb_rows.xlsx")) {
        EXPECT_EQ(read_bounded(shared / "bomb_rows.xlsx"), "The import can contain at most 10,000 rows");
    }
}

void put16(std::string& to, std::uint32_t v)
{
    to.push_back(static_cast<char>(v & 0xFF));
    to.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void put32(std::string& to, std::uint32_t v)
{
    put16(to, v & 0xFFFF);
    put16(to, v >> 16);
}

std::string biff(std::uint16_t type, const std::string& data)
{
    std::string r;
    put16(r, type);
    put16(r, static_cast<std::uint32_t>(data.size()));
    return r + data;
}

// A legacy Excel workbook whose one shared string, `text` (one-byte
// characters), fills `rows` rows of 100 cells under a header of C0 to C99.
std::string workbook_of_one_shared_text(const std::string& text, int rows)
{
    // Globals: the sheet, then the shared strings over CONTINUE records.
    std::string sst;
    put32(sst, static_cast<std::uint32_t>(rows) * 100);
    put32(sst, 1);
    put16(sst, static_cast<std::uint32_t>(text.size()));
    sst.push_back('\0');
    std::string globals = biff(0x0809, std::string("\x00\x06\x05\x00", 4) + std::string(12, '\0'));
    const std::size_t sheet_at = globals.size() + 4;  // the BOUNDSHEET's offset field, filled below
    globals += biff(0x0085, std::string(4, '\0') + std::string("\x00\x00\x01\x00S", 5));
    std::size_t at = std::min<std::size_t>(text.size(), 8224 - sst.size());
    globals += biff(0x00FC, sst + text.substr(0, at));
    while (at < text.size()) {
        const std::size_t take = std::min<std::size_t>(text.size() - at, 8223);
        globals += biff(0x003C, '\0' + text.substr(at, take));
        at += take;
    }
    globals += biff(0x000A, {});
    std::string sheet = biff(0x0809, std::string("\x00\x06\x10\x00", 4) + std::string(12, '\0'));
    for (std::uint32_t c = 0; c < 100; ++c) {
        std::string label;
        put16(label, 0);
        put16(label, c);
        put16(label, 0);
        const std::string name = "C" + std::to_string(c);
        put16(label, static_cast<std::uint32_t>(name.size()));
        label += '\0' + name;
        sheet += biff(0x0204, label);
    }
    for (int r = 1; r <= rows; ++r)
        for (std::uint32_t c = 0; c < 100; ++c) {
            std::string cell;
            put16(cell, static_cast<std::uint32_t>(r));
            put16(cell, c);
            put16(cell, 0);
            put32(cell, 0);
            sheet += biff(0x00FD, cell);
        }
    sheet += biff(0x000A, {});
    std::string stream = globals + sheet;
    std::string offset;
    put32(offset, static_cast<std::uint32_t>(globals.size()));
    stream.replace(sheet_at, 4, offset);
    stream.resize(std::max<std::size_t>(stream.size(), 4096), '\0');  // past the mini stream

    // The compound file: header, FAT sectors, the directory, the stream.
    const std::size_t stream_sectors = (stream.size() + 511) / 512;
    std::size_t fat_sectors = 1;
    while (fat_sectors * 128 < fat_sectors + 1 + stream_sectors)
        ++fat_sectors;
    std::vector<std::uint32_t> fat(fat_sectors * 128, 0xFFFFFFFF);
    for (std::size_t i = 0; i < fat_sectors; ++i)
        fat[i] = 0xFFFFFFFD;
    const auto dir_sector = static_cast<std::uint32_t>(fat_sectors);
    fat[dir_sector] = 0xFFFFFFFE;
    const std::uint32_t first = dir_sector + 1;
    for (std::uint32_t i = 0; i < stream_sectors; ++i)
        fat[first + i] = i + 1 < stream_sectors ? first + i + 1 : 0xFFFFFFFE;
    std::string header("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    header.resize(24, '\0');
    for (std::uint32_t v : {0x3Eu, 3u, 0xFFFEu, 9u, 6u})
        put16(header, v);
    header.resize(44, '\0');
    for (std::uint32_t v : {static_cast<std::uint32_t>(fat_sectors), dir_sector, 0u, 4096u, 0xFFFFFFFEu, 0u,
                            0xFFFFFFFEu, 0u})
        put32(header, v);
    for (std::uint32_t i = 0; i < 109; ++i)
        put32(header, i < fat_sectors ? i : 0xFFFFFFFF);
    std::string out = header;
    for (auto v : fat)
        put32(out, v);
    auto entry = [](std::u16string_view name, std::uint8_t type, std::uint32_t start, std::uint32_t size) {
        std::string e;
        for (char16_t ch : name)
            put16(e, ch);
        e.resize(64, '\0');
        put16(e, static_cast<std::uint32_t>((name.size() + 1) * 2));
        e.push_back(static_cast<char>(type));
        e.push_back('\0');
        for (int i = 0; i < 3; ++i)
            put32(e, 0xFFFFFFFF);
        e.resize(116, '\0');
        put32(e, start);
        put32(e, size);
        e.resize(128, '\0');
        return e;
    };
    out += entry(u"Root Entry", 5, 0xFFFFFFFE, 0);
    out += entry(u"Workbook", 2, first, static_cast<std::uint32_t>(stream.size()));
    out += std::string(256, '\0');
    stream.resize(stream_sectors * 512, '\0');
    return out + stream;
}

TEST(TableFile, OneSharedTextShownByEveryCellIsReadOnceAndCapped)
{
    test::TempDir dir;
    // What the built workbook holds, read whole: its text in every cell.
    const std::string text(65'535, 'x');
    write(dir.path() / "one.xls", workbook_of_one_shared_text(text, 2));
    auto one = import_table_file(dir.path() / "one.xls");
    ASSERT_TRUE(one) << one.error().detail;
    ASSERT_EQ(one->rows.size(), 2u);
    EXPECT_EQ(one->headers[99], "C99");
    EXPECT_EQ(one->rows[1], std::vector<std::string>(100, text));

    // Kilobytes of file that would be gigabytes of cell text: refused at
    // the cap at once, the shared text never copied per cell. So is an
    // OpenDocument cell repeated as often, though its text is kept once, and
    // rows repeated each within the cap but past it together.
    write(dir.path() / "amplified.xls", workbook_of_one_shared_text(text, 170));
    for (const auto& path : {fixture("shared_amplified.xlsx"), fixture("shared_amplified.xlsb"),
                             dir.path() / "amplified.xls", fixture("repeat_amplified.ods"),
                             fixture("repeat_rows_amplified.ods")}) {
        SCOPED_TRACE(path.filename().string());
        EXPECT_EQ(read_bounded(path, 5), "Cannot parse the spreadsheet");
    }
}

}  // namespace
}  // namespace pelvo
