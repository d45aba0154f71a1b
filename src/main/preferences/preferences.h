#pragma once

// The user's preferences: fourteen keys of `app_settings`, read back with
// defaults and clamps, written in one transaction.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/app_error.h"
#include "storage/app_settings.h"

struct sqlite3;

namespace pelvo {

inline constexpr std::size_t kServerFixedColumns = 7;

struct Preferences {
    std::vector<bool> server_visible_columns = std::vector<bool>(kServerFixedColumns, true);
    std::int64_t theme_index = 0;
    std::int64_t font_size_step = 2;
    std::int64_t table_density = 1;
    bool show_cell_tooltips = true;
    bool fit_columns_on_open = false;
    bool site_fit_columns_on_open = false;
    std::int64_t server_default_sort = 0;
    std::int64_t site_default_sort = 0;
    std::string server_default_ports = "22, 443";
    std::string server_default_tags;
    std::string site_default_tags;
    std::int64_t import_duplicate_policy = 0;
    std::int64_t backup_retention = 7;

    bool operator==(const Preferences&) const = default;
};

// Settings integers: an optional sign and ASCII digits, nothing else, within
// the signed 64-bit range.
std::optional<std::int64_t> parse_setting_integer(std::string_view text);

// Fails only when the settings cannot be read; then no default stands in
// for them. In a read that worked, anything missing or malformed gives its
// default.
Result<Preferences> load_preferences(sqlite3* db);
// Normalises, then upserts the keys whose stored values read otherwise, all
// or none; stores nothing when the stored ones cannot be read.
Status save_preferences(sqlite3* db, const Preferences& prefs);
// The two tables' fit switches alone, by the same rule; a switch not given
// stays as stored.
Status save_fit_columns_on_open(sqlite3* db, std::optional<bool> server_fit, std::optional<bool> site_fit);

std::int64_t clamp_theme_index(std::int64_t v);
std::int64_t clamp_font_size_step(std::int64_t v);
std::int64_t clamp_table_density(std::int64_t v);
std::int64_t clamp_backup_retention(std::int64_t v);
std::int64_t normalise_duplicate_policy(std::int64_t v);

}  // namespace pelvo
