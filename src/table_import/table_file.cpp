/*
 * Turns a path into an ImportTable, or into an error that names the kind of failure.
 * import_table_file goes from cheap checks to costly work: size by stat, format by extension, then
 * the bytes, then the parser. Delimited text and workbooks part ways after the read, since
 * delimited bytes are handed over to their parser while workbook bytes are only viewed. The
 * contents choose the format only for a workbook whose extension is not written in lower case;
 * otherwise the extension decides. Cancellation is a relaxed atomic flag, looked at here after the
 * read and again after the parse.
 */
#include "table_import/table_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "storage/text.h"
#include "table_import/csv_reader.h"
#include "table_import/file_bytes.h"
#include "table_import/ods_reader.h"
#include "table_import/table_text.h"
#include "table_import/xls_reader.h"
#include "table_import/xlsb_reader.h"
#include "table_import/xlsx_reader.h"
#include "table_import/zip_package.h"

namespace pelvo {

std::optional<TableFormat> table_format_of(const std::filesystem::path& path)
{
    const std::string& full = path.native();
    std::string_view name = full;
    // Cutting at the last slash first keeps a dot in a directory name out of the search:
    // "/data.csv/list" has no extension.
    if (const auto slash = name.rfind('/'); slash != std::string_view::npos)
        name = name.substr(slash + 1);
    const auto dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == name.size())
        return std::nullopt;
    // "a.." has no extension either: the last dot closes the name.
    const std::string_view ext_raw = name.substr(dot + 1);
    if (!is_valid_utf8(ext_raw))
        return std::nullopt;
    const std::string ext = text::ascii_lower(ext_raw);
    if (ext == "xlsx")
        return TableFormat::Xlsx;
    if (ext == "xlsb")
        return TableFormat::Xlsb;
    if (ext == "xls")
        return TableFormat::Xls;
    if (ext == "ods")
        return TableFormat::Ods;
    if (ext == "csv")
        return TableFormat::Csv;
    if (ext == "tsv")
        return TableFormat::Tsv;
    return std::nullopt;
}

namespace {

std::string_view extension_name(TableFormat f)
{
    switch (f) {
    case TableFormat::Xlsx:
        return "xlsx";
    case TableFormat::Xlsb:
        return "xlsb";
    case TableFormat::Xls:
        return "xls";
    case TableFormat::Ods:
        return "ods";
    case TableFormat::Csv:
        return "csv";
    case TableFormat::Tsv:
        return "tsv";
    }
    return "";
}

// Relaxed order is enough because the flag carries no other data with it; limits without a
// progress object never count as stopped.
bool stopped(const ReadLimits& limits)
{
    return limits.progress && limits.progress->cancel.load(std::memory_order_relaxed);
}

// Compares with the lower-case spelling, so "book.xlsx" passes and "book.XLSX" does not, although
// table_format_of gives Xlsx for both.
bool extension_as_written(const std::filesystem::path& path, TableFormat f)
{
    return path.native().ends_with("." + std::string(extension_name(f)));
}

}  // namespace

std::optional<TableFormat> sniff_workbook(std::string_view bytes)
{
    // This signature marks any compound file, not just a workbook; whether a Workbook stream is
    // inside shows only when parse_xls_table looks for it.
    if (bytes.starts_with("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1"))
        return TableFormat::Xls;
    if (!bytes.starts_with("PK"))
        return std::nullopt;
    const ReadLimits limits;
    auto package = ZipPackage::open(bytes, limits);
    if (!package)
        return std::nullopt;
    // All three formats are zip packages, so the name of the main part tells them apart.
    if (package->has("xl/workbook.xml"))
        return TableFormat::Xlsx;
    if (package->has("xl/workbook.bin"))
        return TableFormat::Xlsb;
    if (package->has("content.xml"))
        return TableFormat::Ods;
    return std::nullopt;
}

TableResult<ImportTable> parse_table_bytes(std::string_view bytes, TableFormat format, const ReadLimits& limits)
{
    switch (format) {
    case TableFormat::Csv:
        return parse_delimited_table(bytes, ',', limits);
    case TableFormat::Tsv:
        return parse_delimited_table(bytes, '\t', limits);
    case TableFormat::Xlsx:
        return parse_xlsx_table(bytes, limits);
    case TableFormat::Xlsb:
        return parse_xlsb_table(bytes, limits);
    case TableFormat::Xls:
        return parse_xls_table(bytes, limits);
    case TableFormat::Ods:
        return parse_ods_table(bytes, limits);
    }
    return table_error(ImportFileErrorKind::UnsupportedFormat);
}

TableResult<ImportTable> import_table_file(const std::filesystem::path& path, const ReadLimits& limits)
{
    struct stat st {};
    // The empty path is tested first, so errno is read only after stat has really failed.
    if (path.empty() || ::stat(path.c_str(), &st) != 0)
        return table_error(ImportFileErrorKind::Read, path.empty() ? "empty path" : std::strerror(errno));
    // Comes before the format check, so an oversized file reports TooLarge even when its extension
    // is unsupported.
    if (static_cast<std::uint64_t>(st.st_size) > limits.max_file_bytes)
        return table_error(ImportFileErrorKind::TooLarge);
    const auto format = table_format_of(path);
    if (!format)
        return table_error(ImportFileErrorKind::UnsupportedFormat);
    const bool delimited = *format == TableFormat::Csv || *format == TableFormat::Tsv;
    const auto reader_failure = delimited ? ImportFileErrorKind::Csv : ImportFileErrorKind::Spreadsheet;
    // The limit is passed again because the file can grow between stat and this read.
    auto bytes = read_file_bytes(path, limits.max_file_bytes);
    if (!bytes) {
        // TooLarge keeps its own kind; another read failure is reported under the kind of the
        // reader that would have run, with the detail kept.
        const auto kind = bytes.error().kind == ImportFileErrorKind::TooLarge ? ImportFileErrorKind::TooLarge
                                                                              : reader_failure;
        return table_error(kind, bytes.error().detail);
    }
    if (stopped(limits))
        return table_error(ImportFileErrorKind::Cancelled);
    TableResult<ImportTable> table;
    if (delimited) {  // the table keeps the bytes its cells are read from
        table = parse_delimited_table(std::move(*bytes), *format == TableFormat::Csv ? ',' : '\t', limits);
    } else {
        // An extension written in another case gives no format of its own:
        // the workbook formats are tried in turn, by what the file holds.
        auto chosen = *format;
        // Delimited formats never get here, so ".CSV" is still split at commas. When the bytes are
        // not recognised, the format from the extension stands.
        if (!extension_as_written(path, chosen))
            if (auto sniffed = sniff_workbook(*bytes))
                chosen = *sniffed;
        table = parse_table_bytes(*bytes, chosen, limits);
    }
    // A delimited file's rows are counted only once it is read whole.
    if (limits.progress && table)
        limits.progress->done.store(table->rows.size(), std::memory_order_relaxed);
    // Checked whatever the parser returned: a cancel that arrives during parsing replaces both a
    // finished table and a parse error.
    if (stopped(limits))
        return table_error(ImportFileErrorKind::Cancelled);
    return table;
}

}  // namespace pelvo
