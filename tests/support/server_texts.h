#pragma once

// A server's texts owned by a test and handed to a record as views, so that
// cases can be built from computed strings.

#include <string>
#include <vector>

#include "storage/server_record.h"

namespace pelvo::test {

struct OwnedServerTexts {
    std::string name, ip, ports, environment, status, purpose;
    std::vector<std::string> tags, custom;

    [[nodiscard]] ServerTexts views() const
    {
        return {.name = name,
                .tags = {tags.begin(), tags.end()},
                .ip_address = ip,
                .ports = ports,
                .environment = environment,
                .status = status,
                .purpose = purpose,
                .custom_values = {custom.begin(), custom.end()}};
    }
};

}  // namespace pelvo::test
