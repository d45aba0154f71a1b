#include "main/tables/column_widths.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

#include "storage/app_settings.h"
#include "storage/text.h"

namespace pelvo {

namespace {

float clamp_width(float w, float max) { return std::clamp(w, kMinColumnWidth, max); }

float default_width_at(std::size_t index)
{
    return index < kDefaultServerWidths.size() ? kDefaultServerWidths[index] : kDefaultCustomWidth;
}

float measured(const std::string& text, float per_char, float padding)
{
    return static_cast<float>(text::char_count(text)) * per_char + padding;
}

std::vector<float> defaults() { return {kDefaultServerWidths.begin(), kDefaultServerWidths.end()}; }

}  // namespace

std::vector<float> load_column_widths(sqlite3* db)
{
    auto value = read_setting(db, "column_widths");
    if (!value)
        return defaults();
    auto json = nlohmann::json::parse(*value, nullptr, false);
    if (json.is_discarded() || !json.is_array())
        return defaults();
    std::vector<float> widths;
    for (const auto& v : json) {
        if (!v.is_number())
            return defaults();
        double d = v.get<double>();
        if (!std::isfinite(d))
            return defaults();
        widths.push_back(clamp_width(static_cast<float>(std::clamp(d, -1e9, 1e9)), kMaxColumnWidth));
    }
    for (std::size_t i = widths.size(); i < kDefaultServerWidths.size(); ++i)
        widths.push_back(kDefaultServerWidths[i]);
    return widths;
}

std::string encode_column_widths(std::span<const float> widths)
{
    std::string out = "[";
    for (std::size_t i = 0; i < widths.size(); ++i) {
        if (i > 0)
            out += ',';
        char buf[64];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, widths[i], std::chars_format::fixed);
        std::string number(buf, ec == std::errc() ? end : buf);
        if (number.find('.') == std::string::npos)
            number += ".0";
        out += number;
    }
    out += ']';
    return out;
}

Status save_column_widths(sqlite3* db, std::span<const float> widths)
{
    std::vector<float> stored;
    stored.reserve(widths.size());
    for (std::size_t i = 0; i < widths.size(); ++i) {
        // A non-finite entry would be written as null and cost the whole
        // layout on the next load; store that column's default instead.
        float w = std::isfinite(widths[i]) ? widths[i] : default_width_at(i);
        stored.push_back(clamp_width(w, kMaxColumnWidth));
    }
    return write_setting(db, "column_widths", encode_column_widths(stored));
}

std::vector<float> normalise_server_widths(std::vector<float> widths, std::size_t custom_count)
{
    const std::size_t target = kDefaultServerWidths.size() + custom_count;
    for (std::size_t i = widths.size(); i < kDefaultServerWidths.size(); ++i)
        widths.push_back(kDefaultServerWidths[i]);
    while (widths.size() < target)
        widths.push_back(kDefaultCustomWidth);
    for (std::size_t i = 0; i < widths.size(); ++i) {
        if (i == kServerPortsColumn)
            widths[i] = 0;
        else if (!std::isfinite(widths[i]))
            widths[i] = default_width_at(i);
        else
            widths[i] = clamp_width(widths[i], kMaxColumnWidth);
    }
    widths.resize(target);
    return widths;
}

float sum_widths(std::span<const float> widths)
{
    float sum = -0.0f;
    for (float w : widths)
        sum += w;
    return sum;
}

float server_table_width(float columns_width) { return std::max(columns_width + 188.0f, 888.0f); }
float site_table_width(float columns_width) { return std::max(columns_width + 188.0f, 888.0f); }

std::vector<float> compute_server_fit_widths(const std::vector<std::string>& custom_names,
                                             const std::vector<ServerWidthRow>& rows)
{
    constexpr float kPerChar = 7.2f;
    constexpr float kPadding = 28.0f;
    // A header holds its sort mark, copy button and resize handle beside
    // its title (82 px) and starts its title 10 px in: a custom title
    // measured like a cell was cut to "…" by them.
    constexpr float kHeaderPadding = 92.0f;
    std::vector<float> widths(kServerFitStartWidths.begin(), kServerFitStartWidths.end());
    for (const auto& name : custom_names)
        widths.push_back(clamp_width(measured(name, kPerChar, kHeaderPadding), kMaxServerFitWidth));
    for (const auto& row : rows) {
        for (std::size_t c = 0; c < row.fixed.size(); ++c)
            widths[c] = std::max(widths[c], measured(row.fixed[c], kPerChar, kPadding));
        for (std::size_t k = 0; k < custom_names.size(); ++k) {
            float w = k < row.custom.size() ? measured(row.custom[k], kPerChar, kPadding) : kPadding;
            widths[row.fixed.size() + k] = std::max(widths[row.fixed.size() + k], w);
        }
    }
    for (std::size_t i = 0; i < widths.size(); ++i)
        widths[i] = i == kServerPortsColumn ? 0.0f : clamp_width(widths[i], kMaxServerFitWidth);
    return widths;
}

std::vector<float> compute_site_fit_widths(const std::vector<SiteWidthRow>& rows)
{
    std::vector<float> widths(kSiteFitStartWidths.begin(), kSiteFitStartWidths.end());
    for (const auto& row : rows)
        for (std::size_t c = 0; c < row.size(); ++c)
            widths[c] = std::min(std::max({widths[c], kMinColumnWidth, measured(row[c], 8.0f, 36.0f)}), kMaxColumnWidth);
    return widths;
}

bool resize_column(std::vector<float>& widths, std::int64_t column, double width)
{
    if (!std::isfinite(width) || width < 0 || column < 0 || static_cast<std::uint64_t>(column) >= widths.size())
        return false;
    widths[static_cast<std::size_t>(column)] =
        clamp_width(static_cast<float>(std::min(width, 1e9)), kMaxColumnWidth);
    return true;
}

}  // namespace pelvo
