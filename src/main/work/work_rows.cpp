#include "main/work/work_rows.h"

#include "main/window/qt_text.h"
#include "main/work/work_orders.h"

namespace pelvo {

WorkRow work_row_from_record(const WorkItemRecord& record)
{
    WorkRowData d = work_row_data_from_record(record);
    return WorkRow{d.id,
                   to_qstring(d.title),
                   to_qstring(d.kind),
                   to_qstring(d.status),
                   to_qstring(d.priority),
                   to_qstring(d.owner),
                   to_qstring(d.due_at),
                   to_qstring(d.due_state),
                   to_qstring(d.checklist),
                   to_qstring(d.scope)};
}

}  // namespace pelvo
