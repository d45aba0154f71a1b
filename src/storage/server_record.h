#pragma once

// One server as it is read: its stored texts, its tags cut apart, and one
// value per visible custom column.

#include <cstdint>
#include <string>
#include <vector>

namespace pelvo {

struct ServerRecord {
    std::int64_t id = 0;
    std::string name;
    std::vector<std::string> tags;
    std::string ip_address;
    std::string ports;
    std::string environment;
    std::string status;
    std::string purpose;
    // One per visible custom column of the read, in column order; "" when unset.
    std::vector<std::string> custom_values;

    bool operator==(const ServerRecord&) const = default;
};

}  // namespace pelvo
