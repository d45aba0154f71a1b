/*
 * Converts the directory table's column widths and fit flag to a short JSON text and keeps it in
 * one settings row. Writing repairs its input, while reading is strict: one bad value rejects the
 * whole text, and restoring then falls back to the defaults. Both sides use the same limits, so
 * they must change together.
 */
#include "workspace/directory_layout.h"

#include <cmath>
#include <map>

#include <nlohmann/json.hpp>

#include "storage/sqlite.h"

namespace pelvo {

namespace {

// A JSON type whose numbers are 32-bit floats, so widths print in their
// shortest float form (180.0, 96.5).
using FloatJson = nlohmann::basic_json<std::map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

}  // namespace

std::vector<float> normalise_directory_widths(std::span<const float> widths)
{
    // Starts from the defaults and overwrites by position: {50, NaN, 200} gives 72, 180, 200 and
    // then the defaults from the fourth column on.
    std::vector<float> out(kDefaultDirectoryWidths.begin(), kDefaultDirectoryWidths.end());
    for (std::size_t i = 0; i < out.size() && i < widths.size(); ++i)
        if (std::isfinite(widths[i]))
            out[i] = std::clamp(widths[i], kMinDirectoryWidth, kMaxDirectoryWidth);
    return out;
}

std::string encode_directory_layout(std::span<const float> widths, bool fit_columns)
{
    FloatJson list = FloatJson::array();
    for (float w : normalise_directory_widths(widths))
        list.push_back(w);
    FloatJson layout = FloatJson::array({list, fit_columns});
    return layout.dump();
}

std::optional<DirectoryLayout> decode_directory_layout(std::string_view text)
{
    // With exceptions turned off, malformed text comes back as a discarded value, tested next.
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_array() || parsed.size() != 2)
        return std::nullopt;
    const auto& list = parsed[0];
    const auto& flag = parsed[1];
    if (!list.is_array() || list.size() != kDirectoryColumnCount || !flag.is_boolean())
        return std::nullopt;
    DirectoryLayout layout;
    // A new layout already holds the nine defaults; without this the parsed widths would be
    // appended after them.
    layout.widths.clear();
    for (const auto& v : list) {
        if (!v.is_number())
            return std::nullopt;
        // The range is tested before narrowing to float, so a huge number is rejected and not
        // converted.
        double w = v.get<double>();
        if (!std::isfinite(w) || w < kMinDirectoryWidth || w > kMaxDirectoryWidth)
            return std::nullopt;
        layout.widths.push_back(static_cast<float>(w));
    }
    layout.fit_columns = flag.get<bool>();
    return layout;
}

Status save_directory_layout(sqlite3* db, std::span<const float> widths, bool fit_columns)
{
    // One statement on its own: an unchanged layout writes nothing.
    return db::execute(db,
                       "INSERT INTO app_settings(key,value) VALUES('workspace_directory_layout',?1) "
                       "ON CONFLICT(key) DO UPDATE SET value=excluded.value WHERE value<>excluded.value",
                       encode_directory_layout(widths, fit_columns));
}

DirectoryLayout restore_directory_layout(sqlite3* db)
{
    auto text = db::query_text(db, "SELECT value FROM app_settings WHERE key='workspace_directory_layout'");
    if (!text || !*text)
        return {};
    return decode_directory_layout(**text).value_or(DirectoryLayout{});
}

}  // namespace pelvo
