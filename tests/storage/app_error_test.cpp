#include <gtest/gtest.h>

#include "storage/app_error.h"

using namespace pelvo;

TEST(AppError, DisplayAndStructuredForms)
{
    struct Case {
        const char* name;
        AppError error;
        std::string message;
        std::string debug;
    };
    const Case cases[] = {
        {"no dir", AppError::data_directory_unavailable(),
         "cannot determine a user data directory; set PELVO_DATA_DIR", "DataDirectoryUnavailable"},
        {"create dir", AppError::create_data_directory("/x", "Not a directory (os error 20)"),
         "cannot create data directory /x",
         "CreateDataDirectory { path: \"/x\", source: Not a directory (os error 20) }"},
        {"schema", AppError::unsupported_schema(26, 25), "database schema 26 is newer than supported version 25",
         "UnsupportedSchema { found: 26, supported: 25 }"},
        {"database never shows sqlite text", AppError::database(19, "UNIQUE constraint failed: t.a"),
         "database operation failed", "Database(SqliteFailure(code: 19, \"UNIQUE constraint failed: t.a\"))"},
        // Extended codes too (SQLITE_BUSY_SNAPSHOT, SQLITE_LOCKED_SHAREDCACHE).
        {"another program's lock", AppError::database(517, "database is locked"),
         "The workspace is busy with another program; try again when it is done",
         "Database(SqliteFailure(code: 517, \"database is locked\"))"},
        {"a lock within the program", AppError::database(262, "database table is locked"),
         "The workspace is busy with another program; try again when it is done",
         "Database(SqliteFailure(code: 262, \"database table is locked\"))"},
        {"validation unprefixed", AppError::invalid({"Name is required", "EmptyName"}), "Name is required",
         "Validation(EmptyName)"},
        {"conflict", AppError::conflict(), "A project or resource with this name already exists", "Conflict"},
        {"file op", AppError::file_operation("remove old backup", "/b/x.db", "denied"),
         "remove old backup failed: /b/x.db",
         "FileOperation { operation: \"remove old backup\", path: \"/b/x.db\", source: denied }"},
        {"json", AppError::json("eof"), "JSON data is invalid", "Json(\"eof\")"},
        {"import refusal is prefixed", AppError::invalid_import("Unknown site column"),
         "Import data is invalid: Unknown site column", "InvalidImport(\"Unknown site column\")"},
        {"plain refusal shows its bare text", AppError::refused("Unknown site column"), "Unknown site column",
         "Refused(\"Unknown site column\")"},
        {"backup schema", AppError::incompatible_backup(12, 25),
         "Backup schema 12 is incompatible with current schema 25",
         "IncompatibleBackup { found: 12, supported: 25 }"},
        {"invalid backup", AppError::invalid_backup("empty"), "Backup database is invalid: empty",
         "InvalidBackup(\"empty\")"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.error.message(), c.message);
        EXPECT_EQ(c.error.debug(), c.debug);
    }
}
