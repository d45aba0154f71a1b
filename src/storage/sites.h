#pragma once

// Web bookmarks (sites): listing, saving from the editor, hiding, restoring
// and single cell edits.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "storage/app_error.h"
#include "storage/validation.h"

struct sqlite3;

namespace pelvo {

struct SiteRecord {
    std::int64_t id = 0;
    std::string name;
    std::string url;
    std::string environment;
    std::string status;
    std::string purpose;
    std::vector<std::string> tags;
};

inline constexpr const char* kSiteGoneText = "Site is hidden or no longer exists";

// Active sites (hidden = false) or hidden ones, in position, id order.
Result<std::vector<SiteRecord>> list_sites(sqlite3* db, bool hidden);

// Whether any site is active (not hidden), without reading the list.
Result<bool> any_active_site(sqlite3* db);

// Validates and writes one site; returns its id. An update of a hidden or
// missing site is refused, as for servers.
Result<std::int64_t> save_site(sqlite3* db, bool update, std::int64_t id, const SiteInput& input);

// Hides an active site. A site that is hidden already or gone is refused, so
// the caller never reports a hide that did not happen.
Status hide_site(sqlite3* db, std::int64_t id);

// Brings a hidden site back; a site that is not hidden is left as it is.
Status restore_site(sqlite3* db, std::int64_t id);

// Columns: 0 name, 1 URL, 2 environment, 3 status, 4 purpose, 5 tags.
Status update_site_cell(sqlite3* db, std::int64_t site_id, unsigned column, std::string_view value);

}  // namespace pelvo
