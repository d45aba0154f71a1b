#pragma once

// Work items as rows of the window's work list, and the counts they show.

#include <algorithm>
#include <cstdint>

#include "main/window/rows.h"
#include "storage/work_items.h"

namespace pelvo {

// The work table: title, type, owner, status, priority, due date.
inline constexpr int kWorkGridColumns = 6;

// Labels and composed texts of one item (see work_row_data_from_record).
WorkRow work_row_from_record(const WorkItemRecord& record);

// A stored count as a property's int; beyond int's range it stays at its top.
inline int count_as_int(std::int64_t n) { return static_cast<int>(std::min<std::int64_t>(n, 2147483647)); }

}  // namespace pelvo
