#pragma once

// Column widths of the server and web-bookmark tables: the stored server
// layout, normalising to the current columns, fitting to content, resizing
// and the total widths used for horizontal scrolling.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "storage/app_error.h"

struct sqlite3;

namespace pelvo {

inline constexpr std::array<float, 7> kDefaultServerWidths{160, 140, 110, 130, 110, 220, 170};
inline constexpr float kDefaultCustomWidth = 160;
inline constexpr std::array<float, 7> kServerFitStartWidths{128, 128, 112, 128, 112, 160, 144};
inline constexpr std::array<float, 6> kSiteFitStartWidths{180, 260, 140, 120, 220, 180};
inline constexpr float kMinColumnWidth = 96;
inline constexpr float kMaxColumnWidth = 420;
inline constexpr float kMaxServerFitWidth = 360;
inline constexpr std::size_t kServerPortsColumn = 2;

// The texts of one server row as the table shows them, in fixed-column order.
struct ServerWidthRow {
    std::array<std::string, 7> fixed;  // name, ip, ports, environment, status, purpose, tags
    std::vector<std::string> custom;
};

// The six texts of one web-bookmark row: name, url, environment, status,
// purpose, tags.
using SiteWidthRow = std::array<std::string, 6>;

// The stored server layout; defaults for anything missing or malformed.
std::vector<float> load_column_widths(sqlite3* db);
// Clamps to 96..420 and upserts `column_widths`.
Status save_column_widths(sqlite3* db, std::span<const float> widths);
// Compact JSON with at least one digit after the point: [160.0,96.5].
std::string encode_column_widths(std::span<const float> widths);

// The list brought to 7 + custom entries: missing defaults appended, 96..420,
// the ports column 0.
std::vector<float> normalise_server_widths(std::vector<float> widths, std::size_t custom_count);

float sum_widths(std::span<const float> widths);
// Sum plus 188, at least 888.
float server_table_width(float columns_width);
// Sum plus the 188 px actions area, at least 888.
float site_table_width(float columns_width);

// The built-in headers' captions of the server table, by width slot (the
// ports column has none); the header draws them (`TableRules.serverCaption`).
inline constexpr std::array<const char*, 7> kServerCaptions{"NAME", "IP ADDRESS", "", "ENVIRONMENT",
                                                            "STATUS", "PURPOSE", "TAGS"};

// How wide a text is drawn in one font. `ascii_advances`, where given, holds
// the most each ASCII character adds to a text: a text of them takes at most
// their sum, so one that cannot widen a column is not laid out.
struct TextMeasure {
    std::function<float(std::string_view)> width;
    std::vector<float> ascii_advances;  // 128 entries, or none
};

// The px right of the columns that hold the row actions.
inline constexpr float kRowActionsWidth = 188;

// Each column as wide as its header's caption (in the header font, beside
// the header's own controls) and its widest value (in the cell font, within
// the cell's padding), at least its start width and at most the fit maximum.
std::vector<float> compute_server_fit_widths(const std::vector<std::string>& custom_names,
                                             const std::vector<ServerWidthRow>& rows, const TextMeasure& header,
                                             const TextMeasure& cell);
// The same for the web-bookmark table, at most 420 px a column.
inline constexpr std::array<const char*, 6> kSiteCaptions{"NAME", "URL", "ENVIRONMENT", "STATUS", "PURPOSE", "TAGS"};
std::vector<float> compute_site_fit_widths(const std::vector<SiteWidthRow>& rows, const TextMeasure& header,
                                           const TextMeasure& cell);
// The bookmark table's default widths, each at least as wide as its
// caption's title needs drawn in `header` (beside the header's controls, an
// unsorted column's sort mark giving way), so no header cuts its title at a
// large text.
std::vector<float> default_site_widths(const TextMeasure& header);

// Sets one entry to the width clamped to 96..420. Refuses (false, list
// unchanged) a column outside the list or a negative or non-finite width.
bool resize_column(std::vector<float>& widths, std::int64_t column, double width);

}  // namespace pelvo
