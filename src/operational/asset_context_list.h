#pragma once

// Every stored responsibility context at once, keyed by asset.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "storage/app_error.h"
#include "storage/asset_context.h"

struct sqlite3;

namespace pelvo {

struct AssetRef {
    std::string resource_type;
    std::int64_t resource_id = 0;
    bool operator==(const AssetRef&) const = default;
};

struct AssetRefHash {
    std::size_t operator()(const AssetRef& r) const noexcept
    {
        return std::hash<std::string_view>{}(r.resource_type) ^ (std::hash<std::int64_t>{}(r.resource_id) * 31);
    }
};

using AssetContextMap = std::unordered_map<AssetRef, AssetContextRecord, AssetRefHash>;

// One query over asset_context. A check is due when none is recorded or it
// lies more than 90 days before `utc_now` (YYYY-MM-DD HH:MM:SS, or "now" for
// the database's clock). An unreadable `data` text lists as an empty context.
Result<AssetContextMap> list_asset_contexts(sqlite3* db, std::string_view utc_now);
// The statement it steps, `utc_now` bound as ?1.
inline constexpr const char* kAssetContextListSql =
    "SELECT resource_type,resource_id,data,verified_at,verified_by,verified_at IS "
    "NULL OR datetime(verified_at)<datetime(?1,'-90 days') FROM asset_context";

// The stored text of each context of a read, so that the next read parses
// only the ones that changed.
using AssetContextTexts = std::unordered_map<AssetRef, std::string, AssetRefHash>;
// The same list; a context whose text is the one `texts` holds is copied from
// `previous` (the read `texts` came from). On success `texts` is the new read's.
Result<AssetContextMap> list_asset_contexts(sqlite3* db, std::string_view utc_now, const AssetContextMap& previous,
                                            AssetContextTexts& texts);

// The record of one asset, or nullptr.
const AssetContextRecord* find_asset_context(const AssetContextMap& map, std::string_view resource_type,
                                             std::int64_t resource_id);

}  // namespace pelvo
