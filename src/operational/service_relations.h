#pragma once

// Directed relations between two services, mirrored as resource links.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "storage/app_error.h"

struct sqlite3;

namespace pelvo {

inline constexpr std::int64_t kMaxRelations = 20000;

struct ServiceRelation {
    std::int64_t id = 0;
    std::int64_t source_id = 0;
    std::int64_t target_id = 0;
    std::uint32_t kind = 0;  // 0 depends on, 1 replicates to, 2 fails over to, 3 balances to
    std::string notes;
};

// Link relation type of a kind index: depends_on, replicates_to,
// fails_over_to, and balances_to for 3 and any other value.
std::string_view relation_link_name(std::uint32_t kind);
// "depends on", "replicates to", "fails over to", "balances to"; "related to" otherwise.
std::string_view relation_kind_label(std::uint32_t kind);

// Relations where the service is source or target, by id, at most 20000.
Result<std::vector<ServiceRelation>> list_service_relations(sqlite3* db, std::int64_t service_id);

// Adds the relation, or updates the notes of the existing one.
Status add_service_relation(sqlite3* db, std::int64_t source_id, std::int64_t target_id, std::uint32_t kind,
                            std::string_view notes);

// Deletes a relation only from one of its two ends; no row is no error.
Status delete_service_relation(sqlite3* db, std::int64_t relation_id, std::int64_t service_id);

}  // namespace pelvo
