#pragma once

// Server lists made by hand: each server written out as plain strings, then
// put into one list the way a read fills it.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "storage/server_record.h"

namespace pelvo::test {

struct PlainServer {
    std::int64_t id = 0;
    std::string name;
    std::vector<std::string> tags;
    std::string ip_address;
    std::string ports;
    std::string environment;
    std::string status;
    std::string purpose;
    std::vector<std::string> custom_values;
};

// Every server gets as many custom values as the one with most.
inline ServerList server_list(const std::vector<PlainServer>& servers)
{
    std::size_t custom = 0;
    for (const auto& s : servers)
        custom = std::max(custom, s.custom_values.size());
    ServerListBuilder b(custom);
    for (const auto& s : servers)
        b.add(0, s.id, ServerTexts{s.name, s.ip_address, s.ports, s.environment, s.status, s.purpose}, s.tags,
              s.custom_values);
    return b.take_one();
}

// The list again with the server at `index` named `name`.
inline ServerList with_name(const ServerList& list, std::size_t index, std::string_view name)
{
    ServerListBuilder b(list.custom_count());
    for (std::size_t i = 0; i < list.size(); ++i) {
        const ServerRecord s = list[i];
        b.add(0, s.id(),
              ServerTexts{i == index ? name : s.name(), s.ip_address(), s.ports(), s.environment(), s.status(),
                          s.purpose()},
              s.tags(), s.custom_values());
    }
    return b.take_one();
}

inline std::shared_ptr<const ServerList> shared_server_list(const std::vector<PlainServer>& servers)
{
    return std::make_shared<const ServerList>(server_list(servers));
}

}  // namespace pelvo::test
