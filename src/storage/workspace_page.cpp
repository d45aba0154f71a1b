/*
 * Keeps one page number as decimal text in `app_settings`. Reading turns every failure into the
 * fallback page, while saving reports database errors; both apply the same restorable-page test.
 */
#include "storage/workspace_page.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "storage/sqlite.h"

namespace pelvo {

std::optional<int> parse_decimal_int32(std::string_view text)
{
    // `from_chars` takes a leading minus but no plus, so the plus is removed first; without the
    // second test "+-5" would then pass as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-')
            return std::nullopt;
    }
    if (text.empty())
        return std::nullopt;
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Stopping before the end means trailing characters, as in "8x". 2147483648 still fits the
    // 64-bit value and is refused by the range test below.
    if (ec != std::errc{} || end != text.data() + text.size())
        return std::nullopt;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

int read_workspace_page(sqlite3* db)
{
    auto text = db::query_text(db, "SELECT value FROM app_settings WHERE key='workspace_page'");
    if (!text || !*text)
        return kFallbackWorkspacePage;
    const auto page = parse_decimal_int32(**text);
    if (!page || !is_restorable_page(*page))
        return kFallbackWorkspacePage;
    return *page;
}

Status save_workspace_page(sqlite3* db, int page)
{
    if (!is_restorable_page(page))
        return {};
    const std::string text = std::to_string(page);
    // Every start restores the stored page. A write that changes nothing
    // still takes the file's exclusive lock in rollback-journal mode and
    // waits for every reader, so the stored page is left alone.
    auto stored = db::query_text(db, "SELECT value FROM app_settings WHERE key='workspace_page'");
    if (!stored)
        return fail(stored.error());
    // Compares text, not numbers: a stored "+8" reads as page 8 but is rewritten as "8". A missing
    // value never equals the text, so it goes on to the insert.
    if (*stored == text)
        return {};
    return db::execute(db,
                       "INSERT INTO app_settings(key,value) VALUES('workspace_page',?1) "
                       "ON CONFLICT(key) DO UPDATE SET value=excluded.value,updated_at=CURRENT_TIMESTAMP "
                       "WHERE value<>excluded.value",
                       text);
}

}  // namespace pelvo
