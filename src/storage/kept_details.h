#pragma once

// A service or domain as a read keeps it: its document under the shown name,
// the name as stored, its dates and hosting servers. A read shares each one
// (`std::shared_ptr<const KeptDetails>`) with what is made from it, so a
// list made from the read keeps the records it shows for as long as it
// needs them, whatever the read does meanwhile.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "storage/inventory_details.h"

namespace pelvo {

struct KeptDetails {
    // For a pending service the name may be its hosting server's.
    Details details;
    // The name in the stored document.
    std::string stored_name;
    std::string updated_at;
    std::optional<std::string> verified_at;
    // Ascending.
    std::vector<std::int64_t> hosting_server_ids;

    bool operator==(const KeptDetails&) const = default;
};

// A document as stored, shown under its stored name.
inline KeptDetails kept_as_stored(Details details)
{
    KeptDetails k;
    k.stored_name = details.name;
    k.details = std::move(details);
    return k;
}

}  // namespace pelvo
