#pragma once

// Comma- and tab-separated files: double quotes with doubled quotes inside,
// records ending at CR, LF or CR LF, a leading UTF-8 byte-order mark skipped,
// every record valid UTF-8, nothing trimmed, ragged records padded or cut.

#include <filesystem>
#include <string>
#include <string_view>

#include "table_import/import_table.h"

namespace pelvo {

// The parser itself: a pure function of the bytes. The table keeps the
// bytes its cells are read from: given as a string, they are not copied.
TableResult<ImportTable> parse_delimited_table(std::string&& bytes, char delimiter, const ReadLimits& limits);
TableResult<ImportTable> parse_delimited_table(std::string_view bytes, char delimiter, const ReadLimits& limits);

TableResult<ImportTable> read_csv_table(const std::filesystem::path& path, char delimiter, const ReadLimits& limits);

}  // namespace pelvo
