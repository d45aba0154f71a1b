#pragma once

// The summaries as the directory keeps them between reads: every text of
// every summary back to back in one string and each row as the ends of its
// texts, instead of nine strings a row. `Summaries` reads either form, so
// one implementation serves the kept table and a plain list.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "operational/asset_context_list.h"
#include "operational/inventory_records.h"
#include "storage/row_records.h"
#include "storage/servers.h"
#include "workspace/asset_summaries.h"

namespace pelvo {

// One summary's fields as views into whatever holds them.
struct AssetSummaryView {
    std::string_view resource_type;
    std::int64_t resource_id = 0;
    std::string_view name;
    std::string_view address;
    std::string_view purpose;
    std::string_view tags;
    std::string_view owner;
    std::string_view environment;
    std::string_view verified_at;
    std::string_view expires;
    bool pending_confirmation = false;

    bool operator==(const AssetSummaryView&) const = default;
};

AssetSummaryView view_of(const AssetSummary& s);
inline std::string asset_key(const AssetSummaryView& s) { return asset_key(s.resource_type, s.resource_id); }

class SummaryTable {
public:
    [[nodiscard]] std::size_t size() const { return m_rows.size(); }
    [[nodiscard]] bool empty() const { return m_rows.empty(); }
    [[nodiscard]] AssetSummaryView operator[](std::size_t i) const;
    // The kind alone, for the filters that read nothing else of a row.
    [[nodiscard]] std::string_view resource_type(std::size_t i) const
    {
        const std::size_t start = i == 0 ? 0 : m_rows[i - 1].ends[kTexts - 1];
        return std::string_view(m_texts).substr(start, m_rows[i].ends[0] - start);
    }
    // A copy in the plain form.
    [[nodiscard]] AssetSummary summary(std::size_t i) const;
    void append(const AssetSummary& s);
    void append(const AssetSummaryView& s);
    void reserve(std::size_t rows, std::size_t bytes);
    // Gives back what the estimate reserved beyond the texts.
    void shrink_to_fit();

private:
    static constexpr std::size_t kTexts = 9;
    struct Row {
        std::array<std::uint32_t, kTexts> ends{};  // of each text in `m_texts`
        bool pending = false;
        std::int64_t id = 0;
    };
    std::string m_texts;
    std::vector<Row> m_rows;
};

// The summaries as views into the parts they are made of (the shared
// inventory read), keeping only the texts no part holds whole: a server's
// joined tags and a service's protocol line. Valid only while those parts
// stay as they were, so whoever keeps one makes it again once they move and
// copies what must outlive them (the table's rows).
class SummaryViews {
public:
    SummaryViews() = default;
    SummaryViews(const std::vector<ServerRecord>& servers, const std::vector<InventoryRecord>& inventory,
                 const std::vector<BusinessRecord>& businesses, const AssetContextMap& contexts);
    [[nodiscard]] std::size_t size() const { return m_rows.size(); }
    [[nodiscard]] bool empty() const { return m_rows.empty(); }
    [[nodiscard]] AssetSummaryView operator[](std::size_t i) const;
    [[nodiscard]] std::string_view resource_type(std::size_t i) const;

private:
    enum class Kind : std::uint8_t { Server, Service, Domain, Business };
    struct Row {
        std::uint32_t source = 0;   // in the part of its kind
        std::uint32_t own_end = 0;  // of its own text in `m_own`
        Kind kind = Kind::Server;
    };
    const std::vector<ServerRecord>* m_servers = nullptr;
    const std::vector<InventoryRecord>* m_inventory = nullptr;
    const std::vector<BusinessRecord>* m_businesses = nullptr;
    const AssetContextMap* m_contexts = nullptr;
    std::string m_own;
    std::vector<Row> m_rows;
};

// A list of summaries in any form; reading one gives its view.
class Summaries {
public:
    Summaries() = default;
    // NOLINTNEXTLINE(google-explicit-constructor): every form reads alike.
    Summaries(const std::vector<AssetSummary>& list) : m_list(&list) {}
    // NOLINTNEXTLINE(google-explicit-constructor)
    Summaries(const SummaryTable& table) : m_table(&table) {}
    // NOLINTNEXTLINE(google-explicit-constructor)
    Summaries(const SummaryViews& views) : m_views(&views) {}
    [[nodiscard]] std::size_t size() const
    {
        return m_views ? m_views->size() : m_table ? m_table->size() : m_list ? m_list->size() : 0;
    }
    [[nodiscard]] bool empty() const { return size() == 0; }
    [[nodiscard]] AssetSummaryView operator[](std::size_t i) const
    {
        return m_views ? (*m_views)[i] : m_table ? (*m_table)[i] : view_of((*m_list)[i]);
    }
    [[nodiscard]] std::string_view resource_type(std::size_t i) const
    {
        return m_views ? m_views->resource_type(i)
                       : m_table ? m_table->resource_type(i) : std::string_view((*m_list)[i].resource_type);
    }

private:
    const std::vector<AssetSummary>* m_list = nullptr;
    const SummaryTable* m_table = nullptr;
    const SummaryViews* m_views = nullptr;
};

}  // namespace pelvo
