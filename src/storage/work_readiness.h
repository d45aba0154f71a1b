#pragma once

// What still stands between a work item and a safe start. Informs only.

#include <cstdint>
#include <string>
#include <vector>

#include "storage/app_error.h"

struct sqlite3;

namespace pelvo {

enum class ReadinessStep : std::uint8_t { Scope, Impact, Owner, DueDate, None };

struct WorkReadiness {
    std::vector<std::string> warnings;
    ReadinessStep next_step = ReadinessStep::None;
};

// The facts the rules read; gathered from the database by assess_work_readiness.
struct ReadinessFacts {
    std::string status;  // stored status text
    std::string owner;
    std::string due_at;
    std::int64_t projects = 0;
    std::int64_t servers = 0;
    std::int64_t assets = 0;
    std::int64_t outside = 0;      // linked resources outside the linked projects
    std::int64_t suggestions = 0;  // direct impact suggestions (at most 50)
};

// The rules, in order; each rule that holds adds its warning.
WorkReadiness readiness_from_facts(const ReadinessFacts& facts);

// `Database` also when the id is no active work item.
Result<WorkReadiness> assess_work_readiness(sqlite3* db, std::int64_t work_item_id);

}  // namespace pelvo
