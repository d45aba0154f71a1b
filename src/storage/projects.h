#pragma once

// Active projects with their launch plan, and active operations.

#include <cstdint>
#include <string>
#include <vector>

#include "storage/app_error.h"

struct sqlite3;

namespace pelvo {

struct ProjectRecord {
    std::int64_t id = 0;
    std::string name;
    std::string description;
    std::string start_at;         // "" without a plan row
    std::string priority = "P2";  // "P2" without a plan row
    std::string launch_at;        // "" without a plan row
};

struct OperationRecord {
    std::int64_t id = 0;
    std::string name;
    std::string publish_at;
    std::string media;
    std::string channel;
};

Result<std::vector<ProjectRecord>> list_projects_with_plans(sqlite3* db);
Result<std::vector<OperationRecord>> list_operations(sqlite3* db);

}  // namespace pelvo
