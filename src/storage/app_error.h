#pragma once

#include <cstdint>
#include <expected>
#include <string>

namespace pelvo {

// Field error of every editor. The validation module fills both forms; the
// rest of the program only shows `message` or, at start-up, `debug`.
struct ValidationError {
    std::string message;  // display form, shown unchanged on the status line
    std::string debug;    // structured form, e.g. Server(InvalidIpAddress)
};

enum class ErrorKind {
    DataDirectoryUnavailable,
    CreateDataDirectory,
    UnsupportedSchema,
    Database,
    Validation,
    Conflict,
    FileOperation,
    Json,
    InvalidImport,
    IncompatibleBackup,
    InvalidBackup,
    Refused,  // a refusal shown as its bare text
};

// The fields of an error; only those of its kind are meaningful.
struct AppErrorFields {
    ErrorKind kind = ErrorKind::Database;
    std::string path;        // CreateDataDirectory, FileOperation
    std::string source;      // OS error text (CreateDataDirectory, FileOperation), or the JSON error
    std::string operation;   // FileOperation
    std::string text;        // InvalidImport, InvalidBackup, Refused; Json: the unreadable row, if known
    std::int64_t found = 0;  // UnsupportedSchema, IncompatibleBackup
    std::int64_t supported = 0;
    int sqlite_code = 0;         // Database
    std::string sqlite_message;  // Database; never shown to the user
    ValidationError validation;  // Validation
};

// The one application error.
struct AppError : AppErrorFields {
    // Out of line: every Result that passes an error along would otherwise
    // carry its own copy of these for seven strings.
    AppError();
    explicit AppError(AppErrorFields fields);
    AppError(const AppError&);
    AppError(AppError&&) noexcept;
    AppError& operator=(const AppError&);
    AppError& operator=(AppError&&) noexcept;
    ~AppError();

    // Display form for the status line.
    [[nodiscard]] std::string message() const;
    // Structured form, used only by the start-up failure line.
    [[nodiscard]] std::string debug() const;

    static AppError data_directory_unavailable();
    static AppError create_data_directory(std::string path, std::string source);
    static AppError unsupported_schema(std::int64_t found, std::int64_t supported);
    static AppError database(int code, std::string message);
    static AppError invalid(ValidationError error);
    static AppError conflict();
    static AppError file_operation(std::string operation, std::string path, std::string source);
    static AppError json(std::string source);
    static AppError invalid_import(std::string text);
    static AppError incompatible_backup(std::int64_t found, std::int64_t supported);
    static AppError invalid_backup(std::string text);
    // A refusal whose text is shown unchanged (no "Import data is invalid" prefix).
    static AppError refused(std::string text);
};

template <class T>
using Result = std::expected<T, AppError>;
using Status = std::expected<void, AppError>;

inline std::unexpected<AppError> fail(AppError e) { return std::unexpected<AppError>(std::move(e)); }

}  // namespace pelvo
