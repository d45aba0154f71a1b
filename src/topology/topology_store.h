#pragma once

// Saving businesses and reading them for the business grid and editor. The
// visible businesses and every link are listed by topology_lists.h.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "storage/app_error.h"
#include "storage/form_records.h"
#include "storage/row_records.h"

struct sqlite3;

namespace pelvo {

inline constexpr std::size_t kMaxBusinessNameChars = 160;
inline constexpr std::size_t kMaxBusinessTextChars = 2048;
inline constexpr int kMaxBusinessRows = 1000;

inline constexpr const char* kBusinessNameText = "Business name must contain 1 to 160 characters";
inline constexpr const char* kBusinessTextLimitText = "Business tags and notes are limited to 2048 characters";
inline constexpr const char* kBusinessGoneText = "Business is hidden or no longer exists";

// The hidden businesses when `hidden`, else the visible ones; by lower-cased
// name, then id; at most 1000.
Result<std::vector<BusinessRecord>> list_business_rows(sqlite3* db, bool hidden);

// Name, tags and notes of one business, hidden or not (in a BusinessRecord);
// a missing id is a database error.
Result<BusinessRecord> load_business_fields(sqlite3* db, std::int64_t id);

// Adds (id 0) or updates a visible business with trimmed texts, carries the
// name into the services and domains it owns and stores its context, all in
// one transaction. A name another business has already (ignoring case and
// surrounding blanks) is a conflict. Returns the id.
Result<std::int64_t> save_business(sqlite3* db, std::int64_t id, std::string_view name, std::string_view tags,
                                   std::string_view notes, const std::optional<ResponsibilityInfo>& context);

}  // namespace pelvo
