#pragma once

// Cell and header texts shared by every reader.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/text.h"
#include "table_import/import_table.h"

namespace pelvo {

// The shortest decimal form that reads back as the same double, never with an
// exponent and without a fraction for whole values; negative zero is "0".
std::string number_text(double value);

// A stored numeric text (an XML attribute or element) as its number text;
// nullopt when it is not a finite number.
std::optional<std::string> stored_number_text(std::string_view stored);

// Header names: trimmed, a blank one named "Column N", then made unique
// without regard to ASCII case by appending " (2)", " (3)", ... In time
// linear in the header's text; stops when the progress asks it to.
TableResult<std::vector<std::string>> unique_headers(std::vector<std::string> cells,
                                                     const ImportProgress* progress = nullptr);

// True when the text has something besides Unicode white space.
bool has_content(std::string_view text);

using text::is_valid_utf8;

// The text of an Excel error code, as the binary formats store it.
std::string excel_error_text(std::uint8_t code);
// The number an Excel RK value packs (an integer or the top of a double, optionally times 100).
double excel_rk_value(std::uint32_t rk);

}  // namespace pelvo
