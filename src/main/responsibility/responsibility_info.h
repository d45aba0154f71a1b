#pragma once

// Stored responsibility contexts as the editors' form record.

#include "storage/asset_context.h"
#include "storage/form_records.h"

namespace pelvo {

// Owner, contacts, environment, documentation, its state and source copied;
// the check status formatted; the checker text empty and the flag false.
ResponsibilityInfo responsibility_info_from_context(const AssetContextRecord& record);

}  // namespace pelvo
