#pragma once

// The user's custom server fields: definitions, display order and the test of
// a value against a column's type.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/app_error.h"

struct sqlite3;

namespace pelvo {

struct CustomColumn {
    std::int64_t id = 0;
    std::string name;
    std::string value_type;  // "text", "number", "date", "url" or "boolean"
    std::string default_value;
};

inline constexpr std::size_t kMaxCustomValueChars = 2048;
inline constexpr std::int64_t kMaxCustomColumns = 32;

// Visible columns in position, id order.
Result<std::vector<CustomColumn>> list_custom_columns(sqlite3* db);

// A decimal floating-point number with a finite value: optional sign, digits
// with an optional point (a digit on at least one side), optional exponent.
std::optional<double> parse_decimal_number(std::string_view text);

// Accepts or refuses the trimmed value; reads no database.
Status validate_custom_value(std::string_view value_type, std::string_view value);

// Creates a column with an empty default at the end; at most 32 columns,
// hidden ones counted. A name already taken is a `Conflict`.
Result<std::int64_t> save_custom_column(sqlite3* db, std::string_view name, std::string_view value_type);

}  // namespace pelvo
