#pragma once

// Applying a loaded and mapped table to the servers or the sites, in one
// transaction: every row or none.

#include <cstdint>
#include <string>
#include <vector>

#include "storage/app_error.h"
#include "table_import/import_mapping.h"
#include "table_import/import_table.h"

struct sqlite3;

namespace pelvo {

// What a row that matches an active record does: a stored value other than
// 1 or 2 reads as CreateNew.
enum class ImportDuplicatePolicy { CreateNew = 0, SkipExisting = 1, UpdateExisting = 2 };
ImportDuplicatePolicy duplicate_policy_of(std::int64_t stored);

// Used for a row's empty fields; taken as the dialog holds them.
struct ServerImportDefaults {
    std::string name;
    std::string tags;
    std::string ip_address;
    std::string ports;
    std::string environment;
    std::string status;
    std::string purpose;
    ImportDuplicatePolicy duplicate_policy = ImportDuplicatePolicy::CreateNew;
};

struct SiteImportDefaults {
    std::string environment;
    std::string status;
    std::string purpose;
    std::string tags;
    ImportDuplicatePolicy duplicate_policy = ImportDuplicatePolicy::CreateNew;
};

// Returns the number of servers inserted or updated. New custom columns are
// created from their names as bound values, never as SQL. A `progress`
// counts the rows as they are written (of all the table's rows) and may
// stop the import: then nothing of it is stored and the error says so.
Result<std::int64_t> apply_server_import(sqlite3* db, const ImportTable& table,
                                         const std::vector<ServerImportField>& targets,
                                         const ServerImportDefaults& defaults, ImportProgress* progress = nullptr);

// Targets are site target indexes (0 to 6), one per source column.
Result<std::int64_t> apply_site_import(sqlite3* db, const ImportTable& table, const std::vector<unsigned>& targets,
                                       const SiteImportDefaults& defaults, ImportProgress* progress = nullptr);

inline constexpr const char* kImportCancelledText = "The import was cancelled; nothing was stored";

}  // namespace pelvo
