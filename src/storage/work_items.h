#pragma once

// Work items: the active list with derived counts and due state, saving with
// the default checklist of a new item, status changes and the Done rule.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/app_error.h"
#include "storage/work_status.h"

struct sqlite3;

namespace pelvo {

// Computed by the list query from `due_at` against the local date; never stored.
enum class DueState : std::uint8_t { Overdue, Today, Soon, Scheduled, Flexible, None };

// "overdue", "today", "soon", "scheduled", "flexible"; anything else is None.
DueState parse_due_state(std::string_view text);

struct WorkItemRecord {
    std::int64_t id = 0;
    std::string title;
    WorkKind kind = WorkKind::Task;
    WorkStatus status = WorkStatus::Inbox;
    std::string priority;
    std::string owner;
    std::string start_at;
    std::string due_at;
    std::string notes;
    std::int64_t checklist_total = 0;
    std::int64_t checklist_done = 0;
    std::int64_t project_count = 0;
    std::int64_t server_count = 0;
    std::int64_t asset_count = 0;
    DueState due_state = DueState::None;
};

// What the work editor sends; texts as typed.
struct WorkItemInput {
    std::string title;
    std::string priority;
    std::string owner;
    std::string start_at;
    std::string due_at;
    std::string notes;
    WorkKind kind = WorkKind::Change;
    WorkStatus status = WorkStatus::Inbox;
};

inline constexpr std::size_t kWorkTitleLimit = 200;
inline constexpr std::size_t kWorkPriorityLimit = 48;
inline constexpr std::size_t kWorkOwnerLimit = 160;
inline constexpr std::size_t kWorkDateLimit = 80;
inline constexpr std::size_t kWorkNotesLimit = 4000;

inline constexpr const char* kDoneNeedsStoredItem = "Create the Work and complete its checklist before marking Done";
inline constexpr const char* kDoneNeedsChecklist = "Complete every checklist item before marking Work Done";
inline constexpr const char* kWorkDetailsTooLong = "Work details exceed the supported length";

// The three steps a new item of this kind starts with, positions 0 to 2.
std::array<std::string_view, 3> default_checklist(WorkKind kind);

// Every work item not archived: open first, then done, then cancelled; each
// group by position, then id.
Result<std::vector<WorkItemRecord>> list_work_items(sqlite3* db);

// What a reminder shows of a work item still to do (not done, cancelled or
// archived) whose due date is ten characters not after `last_day` (YYYY-MM-DD):
// every item that can be due by then, without the list's counts.
struct DueWorkItem {
    std::int64_t id = 0;
    std::string title;
    std::string owner;
    std::string due_at;
};
Result<std::vector<DueWorkItem>> list_due_work_items(sqlite3* db, std::string_view last_day);

// One active (not archived) work item as the list shows it; none when there
// is no such item.
Result<std::optional<WorkItemRecord>> find_active_work_item(sqlite3* db, std::int64_t id);

// Changes only the status; Done needs every checklist step completed.
// `Conflict` when the item is archived or missing.
Status set_work_status(sqlite3* db, std::int64_t id, WorkStatus status);

// Checklist steps of the item not yet completed.
Result<std::int64_t> count_open_checklist_items(sqlite3* db, std::int64_t work_item_id);

// Hides one item; true when it was active and is archived now.
Result<bool> archive_work_item(sqlite3* db, std::int64_t id);

}  // namespace pelvo
