/*
 * Builds application errors and renders them in two forms. The factories set a kind and the fields
 * that kind uses; message() and debug() then switch on the kind and read those same fields, so a
 * new kind needs a factory and a case in both. The switches have no default, which lets a compiler
 * warn about a kind left out.
 */
#include "storage/app_error.h"

#include <fmt/format.h>
#include <sqlite3.h>

namespace pelvo {

AppError::AppError() = default;
// Takes the fields by value and moves them into the base, so a temporary's strings are not copied.
AppError::AppError(AppErrorFields fields) : AppErrorFields(std::move(fields)) {}
AppError::AppError(const AppError&) = default;
// Keep this noexcept: assigning a std::expected requires the value or the error type to be nothrow
// move constructible.
AppError::AppError(AppError&&) noexcept = default;
AppError& AppError::operator=(const AppError&) = default;
AppError& AppError::operator=(AppError&&) noexcept = default;
AppError::~AppError() = default;

namespace {

// Puts s in quotes with a backslash before inner quotes and backslashes: a"b becomes "a\"b". Other
// characters, line breaks included, pass unchanged.
std::string quoted(const std::string& s)
{
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

}  // namespace

std::string AppError::message() const
{
    switch (kind) {
    case ErrorKind::DataDirectoryUnavailable:
        return "cannot determine a user data directory; set PELVO_DATA_DIR";
    case ErrorKind::CreateDataDirectory:
        return fmt::format("cannot create data directory {}", path);
    case ErrorKind::UnsupportedSchema:
        return fmt::format("database schema {} is newer than supported version {}", found, supported);
    // SQLite keeps the primary code in the low byte of an extended one, hence the masks:
    // SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5, SQLITE_BUSY.
    case ErrorKind::Database:
        // Two causes the user can act on are named; SQLite's text never is.
        if ((sqlite_code & 0xff) == SQLITE_READONLY)
            return "The workspace is read-only; changes cannot be saved";
        if ((sqlite_code & 0xff) == SQLITE_FULL)
            return "The disk is full: changes cannot be saved";
        // Another program (a second window importing, a shell in a
        // transaction) held the file's lock past the busy timeout.
        if ((sqlite_code & 0xff) == SQLITE_BUSY || (sqlite_code & 0xff) == SQLITE_LOCKED)
            return "The workspace is busy with another program; try again when it is done";
        // Other codes share this line; the code and SQLite's own text remain available through
        // debug().
        return "database operation failed";
    case ErrorKind::Validation:
        return validation.message;
    case ErrorKind::Conflict:
        return "A project or resource with this name already exists";
    // The system's reason in `source` is left out here and appears in debug().
    case ErrorKind::FileOperation:
        return fmt::format("{} failed: {}", operation, path);
    case ErrorKind::Json:
        // `text` names the stored row that could not be read, when known.
        return text.empty() ? std::string("JSON data is invalid") : "JSON data is invalid: " + text;
    case ErrorKind::InvalidImport:
        return "Import data is invalid: " + text;
    case ErrorKind::IncompatibleBackup:
        return fmt::format("Backup schema {} is incompatible with current schema {}", found, supported);
    case ErrorKind::InvalidBackup:
        return "Backup database is invalid: " + text;
    case ErrorKind::Refused:
        return text;
    }
    // Reached only when kind holds a value outside the enum.
    return "database operation failed";
}

std::string AppError::debug() const
{
    switch (kind) {
    case ErrorKind::DataDirectoryUnavailable:
        return "DataDirectoryUnavailable";
    case ErrorKind::CreateDataDirectory:
        // Doubled braces are fmt's escape for literal ones. The path is quoted, the source goes in
        // as it is.
        return fmt::format("CreateDataDirectory {{ path: {}, source: {} }}", quoted(path), source);
    case ErrorKind::UnsupportedSchema:
        return fmt::format("UnsupportedSchema {{ found: {}, supported: {} }}", found, supported);
    case ErrorKind::Database:
        // The code is printed unmasked, so the extended part that message() drops can be read
        // here.
        return fmt::format("Database(SqliteFailure(code: {}, {}))", sqlite_code, quoted(sqlite_message));
    case ErrorKind::Validation:
        // An error built without a structured form falls back to its display text in quotes.
        return fmt::format("Validation({})", validation.debug.empty() ? quoted(validation.message) : validation.debug);
    case ErrorKind::Conflict:
        return "Conflict";
    case ErrorKind::FileOperation:
        return fmt::format("FileOperation {{ operation: {}, path: {}, source: {} }}", quoted(operation), quoted(path),
                           source);
    case ErrorKind::Json:
        // Shows the parser's error, whereas message() shows the name of the row in `text`.
        return fmt::format("Json({})", quoted(source));
    case ErrorKind::InvalidImport:
        return fmt::format("InvalidImport({})", quoted(text));
    case ErrorKind::IncompatibleBackup:
        return fmt::format("IncompatibleBackup {{ found: {}, supported: {} }}", found, supported);
    case ErrorKind::InvalidBackup:
        return fmt::format("InvalidBackup({})", quoted(text));
    case ErrorKind::Refused:
        return fmt::format("Refused({})", quoted(text));
    }
    return "Database";
}

// Designated initializers must follow the order in which AppErrorFields declares its members;
// members not named keep their defaults.
AppError AppError::data_directory_unavailable() { return AppError({.kind = ErrorKind::DataDirectoryUnavailable}); }
AppError AppError::create_data_directory(std::string p, std::string s)
{
    return AppError({.kind = ErrorKind::CreateDataDirectory, .path = std::move(p), .source = std::move(s)});
}
AppError AppError::unsupported_schema(std::int64_t f, std::int64_t s)
{
    return AppError({.kind = ErrorKind::UnsupportedSchema, .found = f, .supported = s});
}
AppError AppError::database(int code, std::string m)
{
    return AppError({.kind = ErrorKind::Database, .sqlite_code = code, .sqlite_message = std::move(m)});
}
AppError AppError::invalid(ValidationError e)
{
    return AppError({.kind = ErrorKind::Validation, .validation = std::move(e)});
}
AppError AppError::conflict() { return AppError({.kind = ErrorKind::Conflict}); }
AppError AppError::file_operation(std::string op, std::string p, std::string s)
{
    // Path and source come before operation because the struct declares them so, although the
    // parameters run operation, path, source.
    return AppError({.kind = ErrorKind::FileOperation, .path = std::move(p),
                     .source = std::move(s), .operation = std::move(op)});
}
// Leaves `text` empty; a caller that knows which row was unreadable sets it afterwards.
AppError AppError::json(std::string s) { return AppError({.kind = ErrorKind::Json, .source = std::move(s)}); }
AppError AppError::invalid_import(std::string t)
{
    return AppError({.kind = ErrorKind::InvalidImport, .text = std::move(t)});
}
AppError AppError::incompatible_backup(std::int64_t f, std::int64_t s)
{
    // Both numbers have the same type, so swapping them compiles and only the message turns out
    // wrong.
    return AppError({.kind = ErrorKind::IncompatibleBackup, .found = f, .supported = s});
}
AppError AppError::invalid_backup(std::string t)
{
    return AppError({.kind = ErrorKind::InvalidBackup, .text = std::move(t)});
}
AppError AppError::refused(std::string t) { return AppError({.kind = ErrorKind::Refused, .text = std::move(t)}); }

}  // namespace pelvo
