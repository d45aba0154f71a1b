#pragma once

// The ordered checklist of a work item: listing, appending, moving, ticking
// and deleting steps. Order is position, then id; positions may have gaps.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "storage/app_error.h"

struct sqlite3;

namespace pelvo {

struct ChecklistItem {
    std::int64_t id = 0;
    std::string title;
    bool completed = false;
};

inline constexpr std::size_t kChecklistTitleLimit = 240;

Result<std::vector<ChecklistItem>> list_checklist_items(sqlite3* db, std::int64_t work_item_id);

// Every write needs the work item to be active: the steps of an archived
// item stay as they were archived.

// Appends a step after every existing step of the work item; gives its id.
// `Conflict` when the work item is missing or archived.
Result<std::int64_t> add_checklist_item(sqlite3* db, std::int64_t work_item_id, std::string_view title);

// Moves one step of the work item one place: towards the start when direction
// is negative, towards the end otherwise. At either end nothing moves. A step
// that is not in that active work item fails with `Database`. Steps sharing a
// position are numbered in list order first, so the move always shows.
Status move_checklist_item(sqlite3* db, std::int64_t work_item_id, std::int64_t step_id, std::int64_t direction);

// Ticks or unticks one step of the work item; `Conflict` when it has no such step.
Status set_checklist_item_done(sqlite3* db, std::int64_t work_item_id, std::int64_t step_id, bool done);

// Deletes one step of the work item; the others keep their positions.
// `Conflict` when it has no such step.
Status delete_checklist_item(sqlite3* db, std::int64_t work_item_id, std::int64_t step_id);

}  // namespace pelvo
