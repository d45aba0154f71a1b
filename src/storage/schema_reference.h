#pragma once

// This build's own version-25 schema, built once in memory: the yardstick
// for backups and the source of the trigger definitions a restore installs.

#include <string>
#include <vector>

#include "storage/app_error.h"

struct sqlite3;

namespace pelvo {

struct ReferenceColumn {
    std::string name;
    std::string declared_type;  // "TEXT", "INTEGER" or "BLOB"
};

struct ReferenceTable {
    std::string name;
    std::vector<ReferenceColumn> columns;
};

struct ReferenceSchema {
    // Every (type, name, tbl_name, sql) row that counts, one per line.
    std::string rows;
    std::vector<ReferenceTable> tables;
    // Names and CREATE statements of the triggers and views.
    std::vector<std::pair<std::string, std::string>> triggers;
    std::vector<std::pair<std::string, std::string>> views;
};

// Built on first use; later calls return the same object.
Result<const ReferenceSchema*> reference_schema();

// The schema rows of `db` in the form of `ReferenceSchema::rows`. Only the
// statistics tables SQLite itself creates are left out.
Result<std::string> schema_rows(sqlite3* db);

// "name" with embedded quotes doubled, for identifiers of this build's own
// schema only.
std::string quoted_identifier(const std::string& name);

}  // namespace pelvo
