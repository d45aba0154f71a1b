#pragma once

// Saving one service or domain as edited, in one transaction.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "storage/app_error.h"
#include "storage/asset_context.h"
#include "storage/inventory_details.h"

struct sqlite3;

namespace pelvo {

inline constexpr std::size_t kMaxHostingServers = 100;
inline constexpr std::size_t kMaxDetailsBytes = 32768;

// No protected secret store exists here, so an account is never written.
inline constexpr const char* kCredentialStorageUnavailableText = "Credential storage is not available on this platform";

// What to do with the saved access account.
struct CredentialChange {
    enum class Kind { Keep, Remove, Replace };
    Kind kind = Kind::Keep;
    std::string username;  // Replace only
    std::string password;  // Replace only

    static CredentialChange keep() { return {}; }
    static CredentialChange remove() { return {.kind = Kind::Remove}; }
};

// Validates the details, then writes the record, its business, parent domain,
// hosting servers, owner and parent links and its context. `id` 0 adds a
// record. Returns the record id.
Result<std::int64_t> save_inventory_record(sqlite3* db, std::int64_t id, int kind, Details details,
                                           const std::vector<std::int64_t>& hosting_server_ids,
                                           const CredentialChange& credentials,
                                           const std::optional<ResponsibilityInfo>& context);

// The saved access account of a visible record: two empty texts when none.
Result<std::pair<std::string, std::string>> load_saved_credentials(sqlite3* db, std::int64_t id);

// Any failure of the lookup of the record to update, as the user sees it.
AppError inventory_not_editable_error();

}  // namespace pelvo
