/*
 * Turns column headers into target indexes, and target indexes into labels, import destinations
 * and preview rows. A header is reduced to a key and looked up in an alias table; for servers,
 * custom columns, suggested names and finally the cells themselves are consulted too. Repeated
 * standard targets are then cut back to the leftmost column. The server index layout is shared by
 * the label list, the suggestions and the resolver, so a change to its order must be made in all
 * three.
 */
#include "table_import/import_mapping.h"

#include <algorithm>

#include "storage/text.h"
#include "storage/validation.h"

namespace pelvo {

namespace {

// The key must already be in normalized form, lower-case ASCII letters and digits only: an entry
// written "ip_address" would match no header.
struct Alias {
    std::string_view key;
    unsigned field;
};

// Notes has no alias here, so such a header falls through to the suggested field of that name,
// while the site table sends it to the purpose. "address" differs too: the IP address here, the
// URL for sites.
constexpr Alias kServerAliases[] = {
    {"name", kServerName},          {"title", kServerName},           {"hostname", kServerName},
    {"servername", kServerName},    {"ip", kServerIpAddress},         {"address", kServerIpAddress},
    {"serverip", kServerIpAddress}, {"publicip", kServerIpAddress},   {"ipaddress", kServerIpAddress},
    {"privateip", kServerIpAddress}, {"port", kServerPorts},          {"ports", kServerPorts},
    {"openports", kServerPorts},    {"serviceport", kServerPorts},    {"serviceports", kServerPorts},
    {"env", kServerEnvironment},    {"stage", kServerEnvironment},    {"environment", kServerEnvironment},
    {"state", kServerStatus},       {"status", kServerStatus},        {"desc", kServerPurpose},
    {"purpose", kServerPurpose},    {"description", kServerPurpose},  {"tag", kServerTags},
    {"tags", kServerTags},          {"label", kServerTags},           {"labels", kServerTags},
    {"category", kServerTags},      {"categories", kServerTags},
};

constexpr Alias kSiteAliases[] = {
    {"name", kSiteName},         {"title", kSiteName},         {"website", kSiteName},
    {"sitename", kSiteName},     {"url", kSiteUrl},            {"siteurl", kSiteUrl},
    {"address", kSiteUrl},       {"websiteurl", kSiteUrl},     {"env", kSiteEnvironment},
    {"stage", kSiteEnvironment}, {"environment", kSiteEnvironment}, {"state", kSiteStatus},
    {"status", kSiteStatus},     {"desc", kSitePurpose},       {"notes", kSitePurpose},
    {"purpose", kSitePurpose},   {"description", kSitePurpose}, {"tag", kSiteTags},
    {"tags", kSiteTags},         {"labels", kSiteTags},
};

// Server names written in Chinese by some inventories.
constexpr std::string_view kChineseNameHeaders[] = {
    "\xE5\x90\x8D\xE7\xA7\xB0",                                      // 名称
    "\xE4\xB8\xBB\xE6\x9C\xBA\xE5\x90\x8D",                          // 主机名
    "\xE6\x9C\x8D\xE5\x8A\xA1\xE5\x99\xA8\xE5\x90\x8D",              // 服务器名
    "\xE5\xAE\x9E\xE4\xBE\x8B\xE5\x90\x8D\xE7\xA7\xB0",              // 实例名称
    "\xE6\x9C\x8D\xE5\x8A\xA1\xE5\x99\xA8\xE5\x90\x8D\xE7\xA7\xB0",  // 服务器名称
};

// Longer than every alias and every suggested field name: a header's key
// past it matches none, so its making stops there (a header can be a
// mebibyte of text).
constexpr std::size_t kLongestKey = 32;

// Evaluated at compile time, so an alias too long for the cut made in matching_key stops the build
// instead of silently never matching.
template <std::size_t N>
constexpr bool keys_within(const Alias (&aliases)[N])
{
    for (const auto& a : aliases)
        if (a.key.size() >= kLongestKey)
            return false;
    return true;
}
static_assert(keys_within(kServerAliases) && keys_within(kSiteAliases));
// The raw names are measured, which is enough because normalizing only drops characters.
static_assert(std::ranges::all_of(kSuggestedFieldNames, [](std::string_view n) { return n.size() < kLongestKey; }));

// ASCII letters lower-cased and digits, the rest dropped; cut short once
// longer than `limit`.
std::string header_key(std::string_view text, std::size_t limit)
{
    std::string key;
    for (char c : text) {
        if (c >= 'A' && c <= 'Z')
            key.push_back(static_cast<char>(c - 'A' + 'a'));
        else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            key.push_back(c);
        // Tested after the append, so a cut key holds limit + 1 characters: 33 for a limit of 32,
        // longer than any alias and therefore equal to none. With npos as the limit the loop runs
        // to the end of the text.
        if (key.size() > limit)
            break;
    }
    return key;
}

// normalize_header_key, cut short once longer than any key it is compared with.
std::string matching_key(std::string_view text) { return header_key(text, kLongestKey); }

template <std::size_t N>
std::optional<unsigned> alias_of(const Alias (&aliases)[N], std::string_view key)
{
    for (const auto& a : aliases)
        if (a.key == key)
            return a.field;
    return std::nullopt;
}

// Keeps the leftmost column of each field in [first, last]; others skip.
void keep_leftmost(std::vector<unsigned>& mapping, unsigned first, unsigned last)
{
    // Zero is the skip target of both index spaces. For the range 1 to 7, the mapping 1, 2, 1
    // becomes 1, 2, 0; targets outside the range may repeat.
    for (unsigned f = first; f <= last; ++f) {
        bool seen = false;
        for (auto& m : mapping) {
            if (m != f)
                continue;
            if (seen)
                m = 0;
            seen = true;
        }
    }
}

}  // namespace

std::vector<std::string> server_field_labels(const ImportCustomColumns& columns)
{
    // A label's position is its target index. With two custom columns they take 8 and 9, the
    // suggested names 10 to 19, and the header-named column 20.
    std::vector<std::string> labels = {"Skip", "Name", "IP Address", "Ports", "Environment", "Status", "Purpose", "Tags"};
    for (const auto& c : columns)
        labels.push_back("Existing: " + c.name);
    for (auto n : kSuggestedFieldNames)
        labels.push_back("Suggested field: " + std::string(n));
    labels.emplace_back("New custom column");
    return labels;
}

std::vector<std::string> site_field_labels()
{
    return {"Skip", "Name", "URL", "Environment", "Status", "Purpose", "Tags"};
}

std::string normalize_header_key(std::string_view text) { return header_key(text, std::string_view::npos); }

unsigned suggest_server_field(std::string_view header, const ImportCustomColumns& columns)
{
    const std::string trimmed = text::trim(header);
    // Compared as whole text before any key is made, because the key drops non-ASCII bytes and
    // would be empty for these headers.
    for (auto n : kChineseNameHeaders)
        if (trimmed == n)
            return kServerName;
    const std::string key = matching_key(header);
    if (auto f = alias_of(kServerAliases, key))
        return *f;
    // Existing columns come after the aliases but before the suggested names, so a custom column
    // named "Region" is reused rather than proposed as new. The trimmed header is compared here,
    // not its key.
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (text::ascii_iequal(columns[i].name, trimmed))
            return kServerFirstCustom + static_cast<unsigned>(i);
    const auto c = static_cast<unsigned>(columns.size());
    // Both sides are normalized: "cloud_provider" and "Cloud Provider" both give "cloudprovider",
    // which with two custom columns is target 8 + 2 + 1 = 11.
    for (std::size_t i = 0; i < kSuggestedFieldNames.size(); ++i)
        if (key == normalize_header_key(kSuggestedFieldNames[i]))
            return kServerFirstCustom + c + static_cast<unsigned>(i);
    // An unknown header is offered as a new column of its own name, so this function itself never
    // suggests skipping.
    return kServerFirstCustom + c + static_cast<unsigned>(kSuggestedFieldNames.size());
}

bool is_port_list(std::string_view text)
{
    std::size_t start = 0;
    for (;;) {
        const auto comma = text.find(',', start);
        const std::string piece = text::trim(text.substr(start, comma == std::string_view::npos ? text.npos : comma - start));
        // One failing piece rejects the whole text. "22, 80" is tested as "22" and "80"; a text
        // without a comma is tested as a single piece.
        if (!parse_port_number(piece))
            return false;
        if (comma == std::string_view::npos)
            return true;
        start = comma + 1;
    }
}

std::vector<unsigned> suggest_server_mapping(const ImportTable& table, const ImportCustomColumns& columns)
{
    std::vector<unsigned> mapping;
    mapping.reserve(table.headers.size());
    for (const auto& h : table.headers)
        mapping.push_back(suggest_server_field(h, columns));
    // Cell contents are consulted only for the targets no header claimed.
    bool have_ip = std::ranges::find(mapping, kServerIpAddress) != mapping.end();
    bool have_ports = std::ranges::find(mapping, kServerPorts) != mapping.end();
    const std::size_t sample_rows = std::min<std::size_t>(table.rows.size(), 10);
    for (std::size_t col = 0; col < mapping.size() && !(have_ip && have_ports); ++col) {
        std::vector<std::string> sample;
        for (std::size_t r = 0; r < sample_rows; ++r) {
            std::string t = col < table.rows[r].size() ? text::trim(table.rows[r][col]) : std::string();
            if (!t.empty())
                sample.push_back(std::move(t));
        }
        if (sample.empty())
            continue;
        // One address among the sampled cells is enough, and it overrides whatever the header
        // suggested. The continue keeps the same column from being claimed for the ports as well.
        if (!have_ip && std::ranges::any_of(sample, [](const auto& t) { return is_ip_address(t); })) {
            mapping[col] = kServerIpAddress;
            have_ip = true;
            continue;
        }
        if (!have_ports && std::ranges::any_of(sample, [](const auto& t) { return is_port_list(t); })) {
            mapping[col] = kServerPorts;
            have_ports = true;
        }
    }
    // Must follow the content pass. If "Name" holds addresses and "Hostname" comes next, the
    // mapping goes from 1, 1 to 2, 1 and the second column keeps the name; run earlier, this would
    // already have set it to skip.
    keep_leftmost(mapping, kServerName, kServerTags);
    return mapping;
}

std::vector<unsigned> suggest_site_fields(const std::vector<std::string>& headers)
{
    std::vector<unsigned> mapping;
    mapping.reserve(headers.size());
    for (const auto& h : headers)
        mapping.push_back(alias_of(kSiteAliases, matching_key(h)).value_or(kSiteSkip));
    // Only the name and the URL are limited to one column; two tag columns both keep their target.
    keep_leftmost(mapping, kSiteName, kSiteUrl);
    return mapping;
}

std::optional<ServerImportField> resolve_server_import_field(const ImportTable* table,
                                                             const ImportCustomColumns& columns, std::size_t column,
                                                             unsigned field)
{
    const std::size_t c = columns.size();
    if (field == kServerSkip)
        return ImportSkip{};
    if (field <= kServerTags)
        return ImportStandardField{field};
    // Cannot wrap below zero, since targets up to kServerTags have returned already. With two
    // custom columns, field 11 gives index 3, past both of them, and so the suggested name at 3 -
    // 2 = 1.
    const std::size_t index = field - kServerFirstCustom;
    if (index < c)
        return ImportExistingColumn{columns[index].id};
    if (index < c + kSuggestedFieldNames.size())
        return ImportNewColumn{std::string(kSuggestedFieldNames[index - c])};
    // The only target that needs the table; without it, or with a column past its headers, the
    // result is nullopt.
    if (index == c + kSuggestedFieldNames.size() && table && column < table->headers.size())
        return ImportNewColumn{table->headers[column]};
    return std::nullopt;
}

std::vector<ImportMappingRow> build_import_mapping_rows(const ImportTable& table, const std::vector<unsigned>& mapping)
{
    std::vector<ImportMappingRow> rows;
    rows.reserve(table.headers.size());
    const std::size_t sample_rows = std::min<std::size_t>(table.rows.size(), 3);
    for (std::size_t col = 0; col < table.headers.size(); ++col) {
        ImportMappingRow row;
        row.header = text::take_chars(table.headers[col], kMappingRowTextChars);
        row.column = static_cast<int>(col);
        // A mapping shorter than the headers leaves the remaining columns at 0, skip.
        row.field = col < mapping.size() ? static_cast<int>(mapping[col]) : 0;
        for (std::size_t r = 0; r < sample_rows; ++r) {
            // Relies on each sampled row having a cell for every header, as the CSV parser ensures
            // by padding and cutting records.
            const std::string_view t = table.rows[r][col];
            if (t.empty())
                continue;
            if (!row.sample.empty())
                row.sample += " | ";
            row.sample += text::take_chars(t, kMappingRowTextChars);
        }
        // Cut a second time because three full pieces and two separators can reach 3 * 256 + 6 =
        // 774 characters. The cut on each piece keeps a huge cell from being copied whole first.
        row.sample = text::take_chars(row.sample, kMappingRowTextChars);
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace pelvo
