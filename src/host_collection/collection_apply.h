#pragma once

// Writing a reviewed host collection: the server, its services and the copy
// of the collection, all in one transaction or nothing.

#include <string>

#include "host_collection/collection_review.h"
#include "storage/app_error.h"

struct sqlite3;

namespace pelvo {

inline constexpr const char* kCollectionAssetsChangedText =
    "Assets changed after preview. Reopen the collection and review again.";
inline constexpr const char* kCollectionInventoryLimitText =
    "Inventory safety limit reached; entire collection rolled back";
inline constexpr const char* kCollectionSettingPrefix = "host_collection:";

// The record of a listener that matches no service.
Details new_collection_service(const Collection& collection, const Listener& listener);

// Applies the preview with its choices. Refused, and nothing written, when the
// assets differ from the preview's snapshot or any match is refused.
Status apply_host_collection(sqlite3* db, const CollectionPreview& preview);

}  // namespace pelvo
