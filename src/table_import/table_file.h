#pragma once

// Reading a table file chosen by the user: size first, then the format by
// the file name's extension, then the format's reader.

#include <filesystem>
#include <optional>
#include <string_view>

#include "table_import/import_table.h"

namespace pelvo {

enum class TableFormat { Xlsx, Xlsb, Xls, Ods, Csv, Tsv };

// The lower-cased extension of the last path component as a format; none for
// a name without one (".csv", "a..") or any other extension.
std::optional<TableFormat> table_format_of(const std::filesystem::path& path);

// The workbook format the bytes hold, tried in the order xls, xlsx, xlsb,
// ods; none when none of them opens.
std::optional<TableFormat> sniff_workbook(std::string_view bytes);

// Parses bytes already read as the given format.
TableResult<ImportTable> parse_table_bytes(std::string_view bytes, TableFormat format, const ReadLimits& limits);

TableResult<ImportTable> import_table_file(const std::filesystem::path& path, const ReadLimits& limits = {});

}  // namespace pelvo
