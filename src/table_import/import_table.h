#pragma once

// A table read from an import file and the reasons a file cannot be read.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace pelvo {

struct ImportTable {
    std::vector<std::string> headers;            // unique without regard to ASCII case
    std::vector<std::vector<std::string>> rows;  // each exactly headers.size() texts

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
};

}  // namespace pelvo
