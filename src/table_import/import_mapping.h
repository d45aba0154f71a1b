#pragma once

// Which field each source column of a loaded table goes to: the offered
// target lists, the suggestions made from headers and contents, and how a
// server target index resolves.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "storage/custom_columns.h"
#include "table_import/import_table.h"

namespace pelvo {

// Server target indexes: 0 skip, 1..7 the standard fields, then one per
// existing custom column (C of them), ten suggested new columns, and a new
// column named after the header.
enum ServerTarget : unsigned {
    kServerSkip = 0,
    kServerName = 1,
    kServerIpAddress = 2,
    kServerPorts = 3,
    kServerEnvironment = 4,
    kServerStatus = 5,
    kServerPurpose = 6,
    kServerTags = 7,
    kServerFirstCustom = 8,
};

enum SiteTarget : unsigned {
    kSiteSkip = 0,
    kSiteName = 1,
    kSiteUrl = 2,
    kSiteEnvironment = 3,
    kSiteStatus = 4,
    kSitePurpose = 5,
    kSiteTags = 6,
    kSiteLastTarget = 6,
};

inline constexpr std::array<std::string_view, 10> kSuggestedFieldNames = {
    "Notes", "Cloud Provider", "Region", "OS", "Project", "Owner", "Service", "Domain", "Panel URL", "Login URL",
};

// The custom columns of a server import: the visible ones as loaded.
using ImportCustomColumns = std::vector<CustomColumn>;

// Where one server source column goes.
struct ImportSkip {
    bool operator==(const ImportSkip&) const = default;
};
struct ImportStandardField {
    unsigned field;  // kServerName .. kServerTags
    bool operator==(const ImportStandardField&) const = default;
};
struct ImportExistingColumn {
    std::int64_t id;
    bool operator==(const ImportExistingColumn&) const = default;
};
struct ImportNewColumn {
    std::string name;
    bool operator==(const ImportNewColumn&) const = default;
};
using ServerImportField = std::variant<ImportSkip, ImportStandardField, ImportExistingColumn, ImportNewColumn>;

// The labels of the target index spaces, in index order.
std::vector<std::string> server_field_labels(const ImportCustomColumns& columns);
std::vector<std::string> site_field_labels();

// The text's ASCII letters and digits, A to Z lower-cased; all else dropped.
std::string normalize_header_key(std::string_view text);

unsigned suggest_server_field(std::string_view header, const ImportCustomColumns& columns);
std::vector<unsigned> suggest_server_mapping(const ImportTable& table, const ImportCustomColumns& columns);
std::vector<unsigned> suggest_site_fields(const std::vector<std::string>& headers);

// nullopt when the index is not in the server index space (the header-named
// column also needs a loaded table with that column).
std::optional<ServerImportField> resolve_server_import_field(const ImportTable* table,
                                                             const ImportCustomColumns& columns, std::size_t column,
                                                             unsigned field);

// A text of comma-separated ports, each 1 to 65535.
bool is_port_list(std::string_view text);

// What a mapping row's one-line texts can show. A cell may hold megabytes;
// the rest would only cost the dialog its layout time.
inline constexpr std::size_t kMappingRowTextChars = 256;

struct ImportMappingRow {
    std::string header;  // at most kMappingRowTextChars characters of it
    // The first three data rows' non-empty texts, " | " between, cut to
    // kMappingRowTextChars characters.
    std::string sample;
    int column = 0;
    int field = 0;
    bool operator==(const ImportMappingRow&) const = default;
};

std::vector<ImportMappingRow> build_import_mapping_rows(const ImportTable& table, const std::vector<unsigned>& mapping);

}  // namespace pelvo
