#pragma once

// One flat summary per active server, visible service or domain and active
// business: the input of the directory, the details panel and the handover.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "operational/asset_context_list.h"
#include "operational/inventory_records.h"
#include "operational/server_summaries.h"
#include "storage/app_error.h"
#include "storage/row_records.h"
#include "storage/servers.h"
#include "storage/text_pool.h"

struct sqlite3;

namespace pelvo {

// The four kinds of summary, in the order the list gives them.
enum class AssetKind : std::uint8_t { Server, Service, Domain, Business };
// "server", "service", "domain" or "business".
std::string_view asset_kind_word(AssetKind kind);
std::optional<AssetKind> asset_kind_of(std::string_view word);

class AssetSummaryList;

// One summary of a list, read through views of the list's texts. Only a
// list makes them and none is copied out, so a summary is always an element
// of a list that keeps its texts.
class AssetSummary {
public:
    AssetSummary(const AssetSummary&) = delete;
    AssetSummary& operator=(const AssetSummary&) = delete;

    [[nodiscard]] AssetKind kind() const { return m_kind; }
    [[nodiscard]] std::string_view resource_type() const { return asset_kind_word(m_kind); }
    [[nodiscard]] std::int64_t resource_id() const { return m_id; }
    [[nodiscard]] std::string_view name() const { return text(kName); }
    [[nodiscard]] std::string_view address() const { return text(kAddress); }
    [[nodiscard]] std::string_view purpose() const { return text(kPurpose); }
    [[nodiscard]] std::string_view tags() const { return text(kTags); }
    [[nodiscard]] std::string_view owner() const { return text(kOwner); }
    [[nodiscard]] std::string_view environment() const { return text(kEnvironment); }
    [[nodiscard]] std::string_view verified_at() const { return text(kVerifiedAt); }
    [[nodiscard]] std::string_view expires() const { return text(kExpires); }
    // A proposed service not confirmed yet (services only).
    [[nodiscard]] bool pending_confirmation() const { return m_pending; }

    // Same kind, id, flag and texts.
    bool operator==(const AssetSummary& other) const;

private:
    friend class AssetSummaryList;
    // The texts of a summary, in this order from its first.
    enum Text : TextPool::Id { kName, kAddress, kPurpose, kTags, kOwner, kEnvironment, kVerifiedAt, kExpires, kTexts };

    AssetSummary() = default;
    [[nodiscard]] std::string_view text(Text t) const { return (*m_pool)[m_first + t]; }

    const TextPool* m_pool = nullptr;  // the list's, kept alive by it
    std::int64_t m_id = 0;
    TextPool::Id m_first = 0;
    AssetKind m_kind = AssetKind::Server;
    bool m_pending = false;
};

// The texts of one summary as it is added to a list.
struct AssetSummaryTexts {
    std::string_view name;
    std::string_view address;
    std::string_view purpose;
    std::string_view tags;
    std::string_view owner;
    std::string_view environment;
    std::string_view verified_at;
    std::string_view expires;
};

// Summaries in one shared pool of texts, a few numbers each. A list is made
// once by its builder and then only read; copies share everything.
class AssetSummaryList {
public:
    class Builder {
    public:
        void reserve(std::size_t summaries);
        void add(AssetKind kind, std::int64_t id, const AssetSummaryTexts& texts, bool pending_confirmation = false);
        [[nodiscard]] AssetSummaryList finish();

    private:
        struct Entry {
            std::int64_t id;
            TextPool::Id first;
            AssetKind kind;
            bool pending;
        };
        std::shared_ptr<TextPool> m_pool = std::make_shared<TextPool>();
        std::vector<Entry> m_entries;
    };

    AssetSummaryList();
    [[nodiscard]] std::size_t size() const { return m_size; }
    [[nodiscard]] bool empty() const { return m_size == 0; }
    [[nodiscard]] const AssetSummary& operator[](std::size_t i) const { return m_items[i]; }
    [[nodiscard]] const AssetSummary* begin() const { return m_items.get(); }
    [[nodiscard]] const AssetSummary* end() const { return m_items.get() + m_size; }
    // The summaries at `positions`, in that order, sharing this list's texts.
    [[nodiscard]] AssetSummaryList pick(const std::vector<std::size_t>& positions) const;

private:
    AssetSummaryList(std::shared_ptr<const TextPool> pool, std::size_t size);

    std::shared_ptr<const TextPool> m_pool;
    std::shared_ptr<AssetSummary[]> m_items;
    std::size_t m_size = 0;
};

// Everything the summaries are made of, loaded once so that callers needing
// more than the summaries (gaps, details, actions) read nothing twice.
struct AssetSources {
    ServerList servers;  // active, named as asked
    InventoryRecords inventory;  // every record, newest first
    std::vector<BusinessRecord> businesses;  // active
    AssetContextMap contexts;
};

// The sources of the summary of one asset ("server:12") and of the assets
// linked to it, read by id alone; only that asset's context. Nothing for a
// key that names no asset.
Result<AssetSources> load_asset_sources_of(sqlite3* db, std::string_view key, std::string_view utc_now);

// Servers, then visible services and domains, then businesses.
AssetSummaryList build_asset_summaries(const AssetSources& sources);
// The same from parts kept elsewhere (the shared inventory read).
AssetSummaryList build_asset_summaries(const ServerList& servers, const InventoryRecords& inventory,
                                       const std::vector<BusinessRecord>& businesses,
                                       const AssetContextMap& contexts);
// Whether the summaries would list anything, without reading them.
Result<bool> workspace_has_assets(sqlite3* db);

// "server:12".
std::string asset_key(std::string_view resource_type, std::int64_t resource_id);
inline std::string asset_key(const AssetSummary& s) { return asset_key(s.resource_type(), s.resource_id()); }

// A signed 64-bit decimal: optional "+" or "-", digits only, no overflow.
std::optional<std::int64_t> parse_decimal_int64(std::string_view text);

// "SSH 22 · app-1, app-2": protocol, blank, ports, then the active hosting
// servers' display names.
std::string service_protocol_line(const InventoryRecord& record,
                                  const std::unordered_map<std::int64_t, ServerRecord>& servers);

}  // namespace pelvo
