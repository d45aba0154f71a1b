/*
 * Turns the stored text settings into a Preferences value and back. Reading passes the key and
 * text map through StoredSettings to preferences_of, which brings each value into range or leaves
 * its default. Writing passes through normalised and encoded_preferences, which give the text for
 * each key. Both saves meet in changed_rows, which decodes and encodes the stored map again and
 * keeps the rows whose text differs. A save therefore reads the settings first and gives up before
 * writing when that read fails.
 */
#include "main/preferences/preferences.h"

#include "main/preferences/appearance.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <span>
#include <utility>

#include <nlohmann/json.hpp>

#include "storage/app_settings.h"
#include "storage/text.h"

namespace pelvo {

namespace {

// The stored settings, read once for all the preferences.
class StoredSettings {
public:
    explicit StoredSettings(std::map<std::string, std::string, std::less<>> values) : m_values(std::move(values)) {}
    [[nodiscard]] std::optional<std::string> text(std::string_view key) const
    {
        auto it = m_values.find(key);
        if (it == m_values.end())
            return std::nullopt;
        return it->second;
    }
    // A missing key and malformed text both come back empty, so the caller keeps its default
    // either way; "12x" is not read as 12.
    [[nodiscard]] std::optional<std::int64_t> integer(std::string_view key) const
    {
        auto it = m_values.find(key);
        if (it == m_values.end())
            return std::nullopt;
        return parse_setting_integer(it->second);
    }

private:
    // The transparent std::less<> lets find take a string_view without building a std::string for
    // each lookup.
    std::map<std::string, std::string, std::less<>> m_values;
};

// All or nothing: a wrong length or a single entry that is not a boolean discards the whole list.
// "[true,false]" has two entries, so all seven columns are shown.
std::vector<bool> parse_visible_columns(const std::optional<std::string>& text)
{
    std::vector<bool> fallback(kServerFixedColumns, true);
    if (!text)
        return fallback;
    // The last argument turns exceptions off; text that is not JSON comes back as a discarded
    // value, tested next.
    auto json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.is_array() || json.size() != kServerFixedColumns)
        return fallback;
    std::vector<bool> out;
    for (const auto& v : json) {
        if (!v.is_boolean())
            return fallback;
        out.push_back(v.get<bool>());
    }
    return out;
}

std::string encode_bool(bool v) { return v ? "1" : "0"; }
std::string encode_int(std::int64_t v) { return std::to_string(v); }

// Ports and tags are trimmed here but not on reading. Since changed_rows sends the stored values
// through here too, a stored " web " equals a new "web" and its row is left alone.
Preferences normalised(Preferences p)
{
    if (p.server_visible_columns.size() != kServerFixedColumns)
        p.server_visible_columns.assign(kServerFixedColumns, true);
    p.theme_index = clamp_theme_index(p.theme_index);
    p.font_size_step = clamp_font_size_step(p.font_size_step);
    p.table_density = clamp_table_density(p.table_density);
    // This sort has a lower bound only: -3 becomes 0 and 40 stays 40, while the site sort below
    // turns 40 into 11.
    p.server_default_sort = std::max<std::int64_t>(p.server_default_sort, 0);
    p.site_default_sort = std::clamp<std::int64_t>(p.site_default_sort, 0, 11);
    p.backup_retention = clamp_backup_retention(p.backup_retention);
    p.import_duplicate_policy = normalise_duplicate_policy(p.import_duplicate_policy);
    p.server_default_ports = text::trim(p.server_default_ports);
    p.server_default_tags = text::trim(p.server_default_tags);
    p.site_default_tags = text::trim(p.site_default_tags);
    return p;
}

// A new preference needs a row here, a higher array size and a read in preferences_of. With the
// size raised but no row added, the array would end in an entry with an empty key. The key views
// point at string literals, so they stay valid after the array is gone.
std::array<std::pair<std::string_view, std::string>, 14> encoded_preferences(const Preferences& prefs)
{
    Preferences p = normalised(prefs);
    nlohmann::json columns = nlohmann::json::array();
    for (bool b : p.server_visible_columns)
        columns.push_back(b);

    return {{
        {"theme_index", encode_int(p.theme_index)},
        {"font_size_step", encode_int(p.font_size_step)},
        {"table_density", encode_int(p.table_density)},
        {"show_cell_tooltips", encode_bool(p.show_cell_tooltips)},
        {"fit_columns_on_open", encode_bool(p.fit_columns_on_open)},
        {"site_fit_columns_on_open", encode_bool(p.site_fit_columns_on_open)},
        {"server_default_sort", encode_int(p.server_default_sort)},
        {"site_default_sort", encode_int(p.site_default_sort)},
        {"server_visible_columns", columns.dump()},
        {"server_default_ports", p.server_default_ports},
        {"server_default_tags", p.server_default_tags},
        {"site_default_tags", p.site_default_tags},
        {"import_duplicate_policy", encode_int(p.import_duplicate_policy)},
        {"backup_retention", encode_int(p.backup_retention)},
    }};
}

}  // namespace

std::optional<std::int64_t> parse_setting_integer(std::string_view text)
{
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-'))
        digits.remove_prefix(1);
    // Refuses "" and a lone sign. Past this point the text has at least one character, which
    // text.front() below relies on.
    if (digits.empty())
        return std::nullopt;
    // Without this check "+-5" would lose its plus and reach from_chars as a valid "-5".
    for (char c : digits)
        if (c < '0' || c > '9')
            return std::nullopt;
    // from_chars takes "-" but not "+"; the digits alone were checked above.
    std::string_view number = text.front() == '+' ? digits : text;
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    // Digits beyond the 64-bit range, such as 9223372036854775808, set ec and are refused rather
    // than wrapped or cut.
    if (ec != std::errc() || end != number.data() + number.size())
        return std::nullopt;
    return value;
}

// The bounds are named themes, so one numbered after Dark would be pulled back to Dark on both
// load and save until the bound moves.
std::int64_t clamp_theme_index(std::int64_t v)
{
    return std::clamp<std::int64_t>(v, Appearance::FieldAtlas, Appearance::Dark);
}
std::int64_t clamp_font_size_step(std::int64_t v) { return std::clamp<std::int64_t>(v, 1, 3); }
std::int64_t clamp_table_density(std::int64_t v)
{
    return std::clamp<std::int64_t>(v, Appearance::Compact, Appearance::Spacious);
}
std::int64_t clamp_backup_retention(std::int64_t v) { return std::clamp<std::int64_t>(v, 1, 30); }
// Not a clamp: an unknown policy falls back to 0 instead of the nearest one, so 3 gives 0 and not
// 2.
std::int64_t normalise_duplicate_policy(std::int64_t v) { return v == 1 || v == 2 ? v : 0; }

namespace {

// Anything missing or malformed gives its default.
Preferences preferences_of(const StoredSettings& stored)
{
    // Starts from the member initialisers, which stand for each key skipped below: with no
    // readable font_size_step the step stays 2.
    Preferences p;
    p.server_visible_columns = parse_visible_columns(stored.text("server_visible_columns"));
    if (auto v = stored.integer("theme_index"))
        p.theme_index = clamp_theme_index(*v);
    if (auto v = stored.integer("font_size_step"))
        p.font_size_step = clamp_font_size_step(*v);
    if (auto v = stored.integer("table_density"))
        p.table_density = clamp_table_density(*v);
    // Any integer but 0 turns the switch on. A word such as "false" is no integer, so it leaves
    // the default, which is on.
    if (auto v = stored.integer("show_cell_tooltips"))
        p.show_cell_tooltips = *v != 0;
    // Must be settled before the site switch, which copies it when its own value is missing or
    // malformed: a stored "1" here and no site key fits both tables.
    auto fit = stored.integer("fit_columns_on_open");
    p.fit_columns_on_open = fit.value_or(0) != 0;
    // Until it is first saved, the site table follows the server table.
    if (auto v = stored.integer("site_fit_columns_on_open"))
        p.site_fit_columns_on_open = *v != 0;
    else
        p.site_fit_columns_on_open = p.fit_columns_on_open;
    if (auto v = stored.integer("server_default_sort"))
        p.server_default_sort = std::max<std::int64_t>(*v, 0);
    if (auto v = stored.integer("site_default_sort"))
        p.site_default_sort = std::clamp<std::int64_t>(*v, 0, 11);
    // Text is taken as stored, even when empty: cleared ports stay empty and do not return to "22,
    // 443".
    if (auto v = stored.text("server_default_ports"))
        p.server_default_ports = std::move(*v);
    if (auto v = stored.text("server_default_tags"))
        p.server_default_tags = std::move(*v);
    if (auto v = stored.text("site_default_tags"))
        p.site_default_tags = std::move(*v);
    if (auto v = stored.integer("import_duplicate_policy"))
        p.import_duplicate_policy = normalise_duplicate_policy(*v);
    if (auto v = stored.integer("backup_retention"))
        p.backup_retention = clamp_backup_retention(*v);
    return p;
}

// The rows of `now` to write over what `stored` holds: a stored preference
// that reads as the value being saved stays as it is stored, its spelling
// and time included, so saving what was opened changes no row.
std::vector<std::pair<std::string_view, std::string>> changed_rows(
    const std::map<std::string, std::string, std::less<>>& stored,
    std::span<const std::pair<std::string_view, std::string>> now)
{
    // Both sides are compared in encoded form. A stored backup_retention of "07" or "+7" encodes
    // as "7" and matches a new 7; a stored "99" reads as 30, so saving 30 leaves it as it is.
    const auto before = encoded_preferences(preferences_of(StoredSettings(stored)));
    std::vector<std::pair<std::string_view, std::string>> rows;
    for (const auto& row : now) {
        const auto was = std::ranges::find(before, row.first, &std::pair<std::string_view, std::string>::first);
        // The contains test is needed because `before` holds defaults for missing keys: on a first
        // save a value equal to its default is still written.
        if (!stored.contains(row.first) || was == before.end() || was->second != row.second)
            rows.push_back(row);
    }
    return rows;
}

}  // namespace

Result<Preferences> load_preferences(sqlite3* db)
{
    auto stored = read_settings(db);
    if (!stored)
        return fail(stored.error());
    return preferences_of(StoredSettings(std::move(*stored)));
}

Status save_preferences(sqlite3* db, const Preferences& prefs)
{
    // Without the stored rows a default would stand in for each of them.
    auto stored = read_settings(db);
    if (!stored)
        return fail(stored.error());
    const auto rows = changed_rows(*stored, encoded_preferences(prefs));
    // No difference counts as success, and no write is started.
    if (rows.empty())
        return {};
    return write_settings(db, rows);
}

Status save_fit_columns_on_open(sqlite3* db, std::optional<bool> server_fit, std::optional<bool> site_fit)
{
    auto stored = read_settings(db);
    if (!stored)
        return fail(stored.error());
    // Holds at most two rows, so the other preferences cannot be touched. With neither switch
    // given it stays empty and the call succeeds without writing.
    std::vector<std::pair<std::string_view, std::string>> now;
    if (server_fit)
        now.emplace_back("fit_columns_on_open", encode_bool(*server_fit));
    if (site_fit)
        now.emplace_back("site_fit_columns_on_open", encode_bool(*site_fit));
    const auto rows = changed_rows(*stored, now);
    if (rows.empty())
        return {};
    return write_settings(db, rows);
}

}  // namespace pelvo
