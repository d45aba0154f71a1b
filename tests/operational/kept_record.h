#pragma once

// Everything a list keeps of one record, owned, to compare records of
// different lists.

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "operational/inventory_records.h"

namespace pelvo::optest {

struct KeptRecord {
    Details details;  // under the shown name
    std::string stored_name;
    std::string updated_at;
    std::optional<std::string> verified_at;
    std::vector<std::int64_t> hosting_server_ids;

    bool operator==(const KeptRecord&) const = default;
    friend std::ostream& operator<<(std::ostream& os, const KeptRecord& k)
    {
        return os << k.details.name << " (" << k.stored_name << ") notes=" << k.details.notes << " updated=" << k.updated_at
                  << " verified=" << k.verified_at.value_or("none") << " hosts=" << k.hosting_server_ids.size();
    }
};

inline KeptRecord kept_of(const InventoryRecord& r)
{
    const auto verified = r.verified_at();
    const auto hosts = r.hosting_server_ids();
    return {r.to_details(), std::string(r.stored_name()), std::string(r.updated_at()),
            verified ? std::optional<std::string>(*verified) : std::nullopt, {hosts.begin(), hosts.end()}};
}

}  // namespace pelvo::optest
