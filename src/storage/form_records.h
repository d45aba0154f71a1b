#pragma once

// What the responsibility form and the record editor hold, as plain values
// the storage reads and writes.

#include <cstdint>
#include <string>

#include "storage/inventory_details.h"

namespace pelvo {

struct ResponsibilityInfo {
    std::string owner;
    std::string backup_contact;
    std::string environment;
    std::string documentation;
    int documentation_state = 0;
    std::string source;
    std::string checked_by;
    std::string check_status;
    bool checked = false;

    bool operator==(const ResponsibilityInfo&) const = default;
};

struct InventoryRecordForm {
    Details details;
    std::string verified_at;
    std::int64_t id = 0;
    int kind = 0;
    bool has_credentials = false;

    bool operator==(const InventoryRecordForm&) const = default;
};

}  // namespace pelvo
