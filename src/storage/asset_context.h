#pragma once

// Responsibility and documentation context of one resource: the checks of a
// form, the stored JSON record and its saving, and the two status texts every
// view shows.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "storage/app_error.h"
#include "storage/form_records.h"

struct sqlite3;

namespace pelvo {

struct AssetContext {
    std::string owner;
    std::string backup_contact;
    std::string environment;
    std::string documentation;
    std::int32_t documentation_state = 0;  // 0 Not recorded, 1 Unknown, 2 Not applicable, 3 Link available
    std::string source;

    bool operator==(const AssetContext&) const = default;
};

// The responsibility and references section of an editor form
// (`ResponsibilityInfo`) is the window's form record.

struct AssetContextRecord {
    std::string resource_type;
    std::int64_t resource_id = 0;
    AssetContext context;
    std::optional<std::string> verified_at;
    std::string verified_by;
    bool review_due = false;
};

// "Not recorded", "Unknown", "Not applicable", "Link available"; other
// values read as "Not recorded".
std::string_view documentation_state_label(int state);

// Normalised context, or an `Refused` refusal with the form's message.
Result<AssetContext> validate_asset_context(const ResponsibilityInfo& info);
Status validate_documentation_url(std::string_view url);

// Compact JSON with the six members in their fixed order.
Result<std::string> serialize_asset_context(const AssetContext& context);
// Strict reader of a stored `data` text; missing members take defaults.
// Fails with `Json`.
Result<AssetContext> parse_asset_context(std::string_view text);

// A stored `data` text as lists show it: an unreadable one (which opening
// the workspace names) lists as empty.
AssetContext stored_asset_context(std::string_view text);

// The stored context of one resource; an empty one (not due) without a row.
// A stored text the reader refuses fails with `Json` naming the resource.
Result<AssetContextRecord> load_asset_context(sqlite3* db, std::string_view resource_type, std::int64_t resource_id);

// `Json` naming the resource whose stored context cannot be read.
AppError unreadable_context_error(std::string_view resource_type, std::int64_t resource_id);

// "Checked 2026-11-03 09:00:00 UTC": a stored check time, which is UTC, as
// every part of the window shows it.
std::string format_checked_at(std::string_view verified_at);
// The check time, "by" whom, or "Not checked"; a due review says
// "Review due; last checked ...".
std::string format_check_status(const AssetContextRecord& record);
std::string format_contact_summary(const AssetContext& context);

// Lower-cased "<contact summary> <source> <documentation>": the part of a
// context that list searches match.
std::string build_contact_search_text(const AssetContext& context);

// The contact search text of every resource of one type that has a stored
// context, by resource id.
Result<std::unordered_map<std::int64_t, std::string>> load_contact_search_texts(sqlite3* db,
                                                                                std::string_view resource_type);

// Stores the context of a business, server, service or domain inside the
// caller's transaction (it opens none). Without a context it does nothing;
// over a stored one that cannot be read it fails with `Json`.
Status save_asset_context(sqlite3* db, std::string_view resource_type, std::int64_t resource_id,
                          const std::optional<ResponsibilityInfo>& info);

}  // namespace pelvo
