#pragma once

// The services and domains the page lists, as a CSV file for spreadsheets
// and handover. Saved access accounts are never read.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "operational/inventory_view.h"
#include "storage/app_error.h"

struct sqlite3;

namespace pelvo {

inline constexpr const char* kInventoryExportFileName = "pelvo-inventory.csv";

struct InventoryCsv {
    std::string text;
    std::int64_t records = 0;
};

// The file's text: the header line and one line per record the filter takes,
// every field quoted, CR LF line ends, no byte-order mark.
Result<InventoryCsv> build_inventory_csv(sqlite3* db, const InventoryFilter& filter);

// Builds the text, then writes it through a temporary file (mode 0600) in
// the destination's folder and a rename, so a failed write leaves any
// earlier export in place. Returns the number of records written.
Result<std::int64_t> export_inventory_csv(sqlite3* db, const std::filesystem::path& path,
                                          const InventoryFilter& filter);

// "Exported N records without credentials".
std::string inventory_export_status(std::int64_t records);

// One CSV field: quoted, inner quotes doubled, and a value that spreadsheets
// would read as a formula (first non-blank character + - = @) kept as text
// with a leading apostrophe.
std::string csv_field(std::string_view value);

// Replaces the file with the text in one step; the file is created 0600.
// A path reaching the workspace's own files is refused first.
// A failure is refused with "Could not write CSV export: " and the reason.
Status write_file_atomically(const std::filesystem::path& path, std::string_view text);

}  // namespace pelvo
