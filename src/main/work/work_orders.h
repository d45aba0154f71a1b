#pragma once

// The four orders of the work inbox and the display row of one work item.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "storage/work_items.h"

namespace pelvo {

// The items a search and the kind and status filters let through, in the
// given order. The search is trimmed and matched, ignoring case, as plain text
// inside the title, owner or notes; a filter of 0 lets every kind or status
// through, k the (k-1)th.
std::vector<WorkItemRecord> filter_work_items(const std::vector<WorkItemRecord>& rows, std::string_view query,
                                              std::int32_t kind_filter, std::int32_t status_filter);

// The lower-case texts a search looks in, made once per read of the items
// rather than once per keystroke.
struct WorkSearchTexts {
    std::string title;
    std::string owner;
    std::string notes;
};
WorkSearchTexts work_search_texts(const WorkItemRecord& row);

// Whether each row passes, as filter_work_items; `texts` are the rows' own.
std::vector<bool> work_items_passing(const std::vector<WorkItemRecord>& rows,
                                     const std::vector<WorkSearchTexts>& texts, std::string_view query,
                                     std::int32_t kind_filter, std::int32_t status_filter);

// The rows' positions in the list's order: 1 priority, 2 due date,
// 3 status, 4 title; any other mode keeps the storage order.
std::vector<std::size_t> work_row_order(const std::vector<WorkItemRecord>& rows, std::int32_t mode);

// Display labels ("In progress", "Due soon", ...).
std::string_view work_kind_label(WorkKind kind);
std::string_view work_status_label(WorkStatus status);
std::string_view due_state_label(DueState state);

// The texts of one work row, in window field order.
struct WorkRowData {
    std::int64_t id = 0;
    std::string title;
    std::string kind;
    std::string status;
    std::string priority;
    std::string owner;
    std::string due_at;
    std::string due_state;
    std::string checklist;  // "2/5 checked"
    std::string scope;      // "1P | 0S | 3A"

    bool operator==(const WorkRowData&) const = default;
};

WorkRowData work_row_data_from_record(const WorkItemRecord& record);

}  // namespace pelvo
