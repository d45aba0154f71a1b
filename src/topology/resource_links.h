#pragma once

// Resource links: which pairs each relation kind may connect, and the
// inventory fact some kinds record (owner, parent domain, hosting server,
// service relation). A save or delete writes the link and its effects in one
// transaction, so links and inventory never disagree.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "storage/app_error.h"
#include "storage/row_records.h"

struct sqlite3;

namespace pelvo {

// The stored texts, in the order of the link editor's choices.
inline constexpr std::array<std::string_view, 10> kRelationKinds{
    "owns",       "contains",      "resolves_to",   "hosted_on",   "origin_on",
    "depends_on", "replicates_to", "fails_over_to", "balances_to", "related_to"};

inline constexpr std::size_t kMaxLinkNotesChars = 2048;

inline constexpr const char* kInvalidLinkText = "Choose two different resources and a valid relationship";
inline constexpr const char* kLinkNotApplicableText = "This relationship does not apply to the selected resource types";
inline constexpr const char* kLinkInactiveText = "Both resources must be active before linking them";
inline constexpr const char* kLinkGoneText = "Relationship no longer exists";
inline constexpr const char* kContainsAncestorText = "A domain cannot contain its own ancestor";

enum class LinkDirection { Apply, Undo };

// Exact, case-sensitive.
bool is_known_relation_kind(std::string_view kind);

// Refuses a pair of types the kind does not connect.
Status check_relation_applies(std::string_view source_type, std::string_view target_type, std::string_view kind);

Result<ResourceLink> load_resource_link(sqlite3* db, std::int64_t id);

// Writes (or takes back) the inventory fact the link records, inside the
// caller's transaction.
Status apply_link_effects(sqlite3* db, const ResourceLink& link, LinkDirection direction);

// Creates a link (id 0; an equal link only gets the new notes) or changes
// link `id`, with its effects. Returns the saved id.
Result<std::int64_t> save_resource_link(sqlite3* db, std::int64_t id, std::string_view source_type,
                                        std::int64_t source_id, std::string_view target_type, std::int64_t target_id,
                                        std::string_view relation, std::string_view notes);

// Takes back the link's effects and deletes it.
Status delete_resource_link(sqlite3* db, std::int64_t id);

}  // namespace pelvo
