#pragma once

// Every stored responsibility context at once, keyed by asset. Lists hold
// the contexts of the whole workspace, so they are kept as one sorted table
// with every text in one shared pool and handed out as views.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/app_error.h"
#include "storage/asset_context.h"
#include "storage/text_pool.h"

struct sqlite3;

namespace pelvo {

struct AssetRef {
    std::string resource_type;
    std::int64_t resource_id = 0;
    bool operator==(const AssetRef&) const = default;
};

// One context of a list, as views into the list's pool, which it shares:
// a view stays valid after its list changed or went.
struct AssetContextView {
    std::shared_ptr<const TextPool> texts;
    std::string_view resource_type;
    std::int64_t resource_id = 0;
    struct Texts {
        std::string_view owner;
        std::string_view backup_contact;
        std::string_view environment;
        std::string_view documentation;
        std::int32_t documentation_state = 0;
        std::string_view source;
    } context;
    std::optional<std::string_view> verified_at;
    std::string_view verified_by;
    bool review_due = false;
    // The stored text is one the reader refuses: the context lists as empty.
    bool unreadable = false;

    // An owned copy.
    [[nodiscard]] AssetContextRecord record() const;
};

class AssetContextMap {
public:
    [[nodiscard]] std::optional<AssetContextView> find(std::string_view resource_type, std::int64_t resource_id) const;
    [[nodiscard]] std::size_t size() const { return m_entries.size(); }
    [[nodiscard]] bool empty() const { return m_entries.empty(); }
    // Adds one or replaces the one of that asset; for lists made by hand.
    void insert_or_assign(const AssetRef& key, const AssetContextRecord& record);

private:
    friend class AssetContextReader;
    static constexpr TextPool::Id kTexts = 7;  // owner .. source, verified_at, verified_by
    struct Entry {
        std::int64_t id = 0;
        TextPool::Id first = 0;  // owner; the other texts follow it
        std::int32_t documentation_state = 0;
        std::uint8_t type = 0;  // index into m_types
        bool has_verified_at = false;
        bool review_due = false;
        bool unreadable = false;
    };
    // The position of (type, id), or where it would go.
    [[nodiscard]] std::size_t lower_bound(std::size_t type, std::int64_t id) const;
    [[nodiscard]] AssetContextView view(const Entry& e) const;
    [[nodiscard]] std::optional<std::size_t> type_index(std::string_view type) const;
    [[nodiscard]] std::optional<std::size_t> type_index(const TextPool& pool, std::string_view type) const;
    // The index of `type`, added to `pool` when new.
    std::size_t add_type(TextPool& pool, std::string_view type);
    // Adds the texts to `pool` and makes an entry of them (not placed).
    static Entry make_entry(TextPool& pool, std::size_t type, std::int64_t id, const AssetContextView& texts);

    std::vector<TextPool::Id> m_types;  // the few resource types seen
    std::vector<Entry> m_entries;      // by (type, id)
    // Copies of a list share it; it is never changed once shared.
    std::shared_ptr<const TextPool> m_pool = std::make_shared<const TextPool>();
};

// What a later read needs to parse only the contexts that changed: the length
// and hash of each stored text, parallel to the list read.
struct AssetContextTexts {
    struct Stamp {
        std::uint64_t hash = 0;
        std::size_t size = 0;
        bool operator==(const Stamp&) const = default;
    };
    std::vector<Stamp> stamps;
};

// One query over asset_context. A check is due when none is recorded or it
// lies more than 90 days before `utc_now` (YYYY-MM-DD HH:MM:SS, or "now" for
// the database's clock). An unreadable `data` text lists as an empty context.
Result<AssetContextMap> list_asset_contexts(sqlite3* db, std::string_view utc_now);
// The statement it steps, `utc_now` bound as ?1.
inline constexpr const char* kAssetContextListSql =
    "SELECT resource_type,resource_id,data,verified_at,verified_by,verified_at IS "
    "NULL OR datetime(verified_at)<datetime(?1,'-90 days') FROM asset_context "
    "ORDER BY resource_type,resource_id";

// The same list; a context whose stored text is the one `texts` stamps is
// copied from `previous` (the read `texts` came from) instead of parsed. On
// success `texts` is the new read's. With `only_type` the contexts of other
// resource types are left out.
Result<AssetContextMap> list_asset_contexts(sqlite3* db, std::string_view utc_now, const AssetContextMap& previous,
                                            AssetContextTexts& texts, std::string_view only_type = {});

// The list of one asset's context alone (empty without one).
Result<AssetContextMap> list_asset_context_of(sqlite3* db, std::string_view utc_now, std::string_view resource_type,
                                              std::int64_t resource_id);
inline constexpr const char* kAssetContextOfSql =
    "SELECT resource_type,resource_id,data,verified_at,verified_by,verified_at IS "
    "NULL OR datetime(verified_at)<datetime(?1,'-90 days') FROM asset_context "
    "WHERE resource_type=?2 AND resource_id=?3";

// The context of one asset, or none.
std::optional<AssetContextView> find_asset_context(const AssetContextMap& map, std::string_view resource_type,
                                                   std::int64_t resource_id);

}  // namespace pelvo
