#pragma once

// What a host collection would change: the recorded server it is, the
// recorded service each listener is, and the texts the review shows. Reads
// only.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host_collection/collection_file.h"
#include "storage/app_error.h"
#include "storage/inventory_details.h"

struct sqlite3;

namespace pelvo {

inline constexpr const char* kCollectionServerHiddenText =
    "This server is hidden. Restore it explicitly before importing.";
inline constexpr const char* kCollectionServersSharedText =
    "Multiple servers share this address. Resolve their identity before importing.";
inline constexpr const char* kCollectionServiceHiddenText =
    "A matching service is hidden. Restore or resolve it before importing.";
inline constexpr const char* kCollectionServicesSharedText =
    "Several services match one listener. Resolve duplicate host/port identities first.";

// The user's choice for one item: item 0 is the server, item k listener k.
struct ItemChoice {
    bool replace_name = false;
    bool replace_version = false;
};

// An open review. The assets are kept as a digest of what they were, not a
// copy: the apply only needs to know whether they are still the same.
struct CollectionPreview {
    Collection collection;
    std::vector<ItemChoice> choices;  // one per item
    std::string asset_snapshot;

    [[nodiscard]] std::size_t item_count() const { return collection.services.size() + 1; }
};

struct MatchedServer {
    std::int64_t id = 0;
    std::string name;
};

struct MatchedService {
    std::int64_t id = 0;
    Details details;
};

using ServerMatch = std::optional<MatchedServer>;
using ListenerMatch = std::optional<MatchedService>;

// A digest of every server's identity columns and every inventory record with
// its hosting links, in id order: equal digests, same assets.
Result<std::string> snapshot_collection_assets(sqlite3* db);

// The server whose address is exactly the collection's; none for a new host.
Result<ServerMatch> find_collection_server(sqlite3* db, const Collection& collection);

// The recorded service of the matched server that the listener is; none for
// a new one (always none on a new host).
Result<ListenerMatch> match_collection_listener(sqlite3* db, const ServerMatch& server, const Listener& listener);
// All listeners in order, from one read of the server's services; stops at
// the first refusal.
Result<std::vector<ListenerMatch>> match_collection_listeners(sqlite3* db, const ServerMatch& server,
                                                              const Collection& collection);

// A fresh preview: the snapshot first, then every match, so a refusal comes
// before the review opens.
Result<CollectionPreview> preview_host_collection(sqlite3* db, Collection collection);

// "Server", then "TCP <port> • <bind>" per listener.
std::vector<std::string> collection_item_labels(const Collection& collection);

// The review text of one item as the database has it now.
Result<std::string> build_collection_review_text(sqlite3* db, const CollectionPreview& preview, std::size_t index);

}  // namespace pelvo
