#include "main/tables/column_widths.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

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

float server_table_width(float columns_width) { return std::max(columns_width + kRowActionsWidth, 888.0f); }
float site_table_width(float columns_width) { return std::max(columns_width + kRowActionsWidth, 888.0f); }

namespace {

// A cell draws its value 10 px in and keeps 28 px at its end for the copy
// mark; a header holds its sort mark, copy button and resize handle beside
// its title (82 px) and starts its title 10 px in.
constexpr float kCellPadding = 38.0f;
constexpr float kHeaderPadding = 92.0f;
// What a header needs at the least to show its title whole: an unsorted
// column's sort mark gives way to the title (24 px).
constexpr float kHeaderTitlePadding = kHeaderPadding - 24.0f;

bool is_ascii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The most an ASCII text can take in the font: its characters' advances
// (kerning only narrows a pair, and a fitted width is rounded up); none when
// the advances are unknown.
std::optional<float> ascii_bound(std::string_view text, const TextMeasure& measure)
{
    if (measure.ascii_advances.size() < 128)
        return std::nullopt;
    float sum = 0;
    for (char c : text)
        sum += measure.ascii_advances[static_cast<unsigned char>(c)];
    return sum;
}

// Widens `width` to `text` drawn with `padding` beside it.
void fit_text(float& width, std::string_view text, const TextMeasure& measure, float padding)
{
    if (text.empty())
        return;
    if (is_ascii(text)) {
        if (auto bound = ascii_bound(text, measure); bound && *bound + padding <= width)
            return;
    }
    width = std::max(width, std::ceil(measure.width(text)) + padding);
}

// Widens `width` to the widest of `texts`. The longest go first, so the
// column soon has the width that the bound spares the shorter ones; a text
// equal to the one before is not measured again.
void fit_texts(float& width, std::vector<std::string_view>& texts, const TextMeasure& measure, float padding)
{
    std::sort(texts.begin(), texts.end(), [](std::string_view a, std::string_view b) {
        return a.size() != b.size() ? a.size() > b.size() : a < b;
    });
    for (auto it = texts.begin(); it != texts.end(); ++it) {
        if (it != texts.begin() && *it == *(it - 1))
            continue;
        fit_text(width, *it, measure, padding);
    }
}

}  // namespace

std::vector<float> compute_server_fit_widths(const std::vector<std::string>& custom_names,
                                             const std::vector<ServerWidthRow>& rows, const TextMeasure& header,
                                             const TextMeasure& cell)
{
    std::vector<float> widths(kServerFitStartWidths.begin(), kServerFitStartWidths.end());
    for (std::size_t c = 0; c < kServerCaptions.size(); ++c)
        fit_text(widths[c], kServerCaptions[c], header, kHeaderPadding);
    for (const auto& name : custom_names) {
        float w = 0;
        fit_text(w, name, header, kHeaderPadding);
        widths.push_back(std::max(w, kHeaderPadding));
    }
    std::vector<std::string_view> texts;
    texts.reserve(rows.size());
    for (std::size_t c = 0; c < widths.size(); ++c) {
        if (c == kServerPortsColumn)
            continue;
        texts.clear();
        const std::size_t k = c - std::min(c, kServerCaptions.size());
        for (const auto& row : rows) {
            if (c < row.fixed.size())
                texts.push_back(row.fixed[c]);
            else if (k < row.custom.size())
                texts.push_back(row.custom[k]);
        }
        fit_texts(widths[c], texts, cell, kCellPadding);
    }
    for (std::size_t i = 0; i < widths.size(); ++i)
        widths[i] = i == kServerPortsColumn ? 0.0f : clamp_width(widths[i], kMaxServerFitWidth);
    return widths;
}

std::vector<float> compute_site_fit_widths(const std::vector<SiteWidthRow>& rows, const TextMeasure& header,
                                           const TextMeasure& cell)
{
    std::vector<float> widths(kSiteFitStartWidths.begin(), kSiteFitStartWidths.end());
    for (std::size_t c = 0; c < kSiteCaptions.size(); ++c)
        fit_text(widths[c], kSiteCaptions[c], header, kHeaderPadding);
    std::vector<std::string_view> texts;
    texts.reserve(rows.size());
    for (std::size_t c = 0; c < widths.size(); ++c) {
        texts.clear();
        for (const auto& row : rows)
            texts.push_back(row[c]);
        fit_texts(widths[c], texts, cell, kCellPadding);
    }
    for (float& w : widths)
        w = clamp_width(w, kMaxColumnWidth);
    return widths;
}

std::vector<float> default_site_widths(const TextMeasure& header)
{
    std::vector<float> widths{180.0f, 260.0f, 140.0f, 120.0f, 220.0f, 180.0f};
    for (std::size_t c = 0; c < kSiteCaptions.size(); ++c)
        fit_text(widths[c], kSiteCaptions[c], header, kHeaderTitlePadding);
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
