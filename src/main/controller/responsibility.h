#pragma once

// Stored responsibility contexts as the editors' form record.

#include "storage/form_records.h"
#include "workspace/asset_context.h"

namespace pelvo {

// Owner, contacts, environment, documentation, its state and source copied;
// the check status formatted; the checker text empty and the flag false.
ResponsibilityInfo responsibility_info_from_context(const AssetContextRecord& record);

}  // namespace pelvo
