/*
 * Turns raw names into trimmed, length-checked text or a validation error, and builds the error
 * for missing rows.
 */
#include "storage/work_common.h"

#include <fmt/format.h>

#include "storage/text.h"
#include "storage/validation.h"

namespace pelvo::work_detail {

Result<std::string> checked_name(std::string_view text, std::size_t limit)
{
    std::string trimmed = text::trim(text);
    if (trimmed.empty())
        return fail(AppError::invalid(empty_name_error()));
    // Counted after trimming and in characters; a name of exactly `limit` characters passes.
    if (text::char_count(trimmed) > limit)
        return fail(AppError::invalid(name_too_long_error(limit)));
    return trimmed;
}

AppError no_row(std::string_view what) { return AppError::database(SQLITE_NOTFOUND, fmt::format("no {}", what)); }

}  // namespace pelvo::work_detail
