#include "storage/work_common.h"

#include <fmt/format.h>

#include "storage/text.h"

namespace pelvo::work_detail {

AppError empty_name() { return AppError::invalid({"Name is required", "EmptyName"}); }

AppError name_too_long(std::size_t limit)
{
    return AppError::invalid(
        {fmt::format("Name must be {} characters or fewer", limit), fmt::format("NameTooLong({})", limit)});
}

Result<std::string> checked_name(std::string_view text, std::size_t limit)
{
    std::string trimmed = text::trim(text);
    if (trimmed.empty())
        return fail(empty_name());
    if (text::char_count(trimmed) > limit)
        return fail(name_too_long(limit));
    return trimmed;
}

AppError no_row(std::string_view what) { return AppError::database(SQLITE_NOTFOUND, fmt::format("no {}", what)); }

}  // namespace pelvo::work_detail
