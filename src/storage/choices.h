#pragma once

// Managed vocabularies: environment and status choices, tag suggestions and
// the tag catalog offered by the tag pickers.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "storage/app_error.h"

struct sqlite3;

namespace pelvo {

struct ResourceOption {
    std::int64_t id = 0;
    std::string kind;  // "environment" or "status"
    std::string label;
    std::string semantic;
    std::string color;
    bool is_default = false;
    bool hidden = false;
};

struct ManagedTag {
    std::int64_t id = 0;
    std::string label;
    std::string color;
    bool hidden = false;
};

// Visible choices of the kind in position, id order; an unknown kind is
// refused before the database is touched.
Result<std::vector<ResourceOption>> list_resource_options(sqlite3* db, std::string_view kind);

// Adds a choice at the end of its kind. A label taken in that kind (ASCII case
// ignored) is a `Conflict`.
Result<std::int64_t> save_resource_option(sqlite3* db, std::string_view kind, std::string_view label,
                                          std::string_view semantic, std::string_view color);

// Adds a tag suggestion at the end; a label taken is a `Conflict`.
Result<std::int64_t> save_managed_tag(sqlite3* db, std::string_view label, std::string_view color);

// Visible tag suggestions in position, id order.
Result<std::vector<ManagedTag>> list_managed_tags(sqlite3* db);

Status check_color_token(std::string_view color);

// Suggestions first, then the tags of active servers and sites, in label
// order with ASCII-case repeats dropped (the first form stays).
Result<std::vector<std::string>> load_tag_catalog(sqlite3* db);

}  // namespace pelvo
