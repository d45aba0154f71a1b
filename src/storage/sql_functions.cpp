#include "storage/sql_functions.h"

#include <sqlite3.h>

#include <nlohmann/json.hpp>

namespace pelvo {

namespace {

// RFC 8259 text, as the built-in checks it; NULL is not valid JSON.
void json_valid(sqlite3_context* ctx, int /*argc*/, sqlite3_value** argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
    if (!text) {
        sqlite3_result_error_nomem(ctx);
        return;
    }
    const int size = sqlite3_value_bytes(argv[0]);
    sqlite3_result_int(ctx, nlohmann::json::accept(text, text + size) ? 1 : 0);
}

}  // namespace

void secure_connection(sqlite3* db)
{
    sqlite3_extended_result_codes(db, 1);
    // A workspace or backup file must not bring code of its own to run.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_create_function_v2(db, "json_valid", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr,
                               json_valid, nullptr, nullptr, nullptr);
}

}  // namespace pelvo
