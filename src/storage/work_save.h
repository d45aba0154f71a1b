#pragma once

// Saving a work item from its editor: the fields and every scope link in one
// transaction, with the Ready gate judged on the scope being saved.

#include <cstdint>
#include <vector>

#include "storage/app_error.h"
#include "storage/work_items.h"

struct sqlite3;

namespace pelvo {

inline constexpr const char* kReadyNeedsImpactReview =
    "This work still has potential impact. Review it and use Add or Add all before marking Ready.";

struct WorkScopeSelection {
    std::vector<std::int64_t> projects;
    std::vector<std::int64_t> servers;
    std::vector<std::int64_t> assets;
};

// Stores the item (a new one, with its default checklist, when `existing` is
// false; an archived or missing one is `Conflict`) and replaces its
// project, server and resource links. Saved as Ready, the item is refused
// while a resource one relationship away from the saved scope is neither in
// it nor ignored; a refusal or failure leaves nothing of the save behind.
// Gives the item's id.
Result<std::int64_t> save_work_with_scope(sqlite3* db, bool existing, std::int64_t id, const WorkItemInput& input,
                                          const WorkScopeSelection& scope);

}  // namespace pelvo
