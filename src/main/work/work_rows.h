#pragma once

// Work items as rows of the window's work list.

#include "main/window/rows.h"
#include "storage/work_items.h"

namespace pelvo {

// The work table: title, type, owner, status, priority, due date.
inline constexpr int kWorkGridColumns = 6;

// Labels and composed texts of one item (see work_row_data_from_record).
WorkRow work_row_from_record(const WorkItemRecord& record);

}  // namespace pelvo
