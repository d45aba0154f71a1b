#pragma once

// What one handover build reads: one pass over each table through one
// prepared statement, and each asset's newest history through one more.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "operational/asset_context_list.h"
#include "operational/inventory_records.h"
#include "operational/server_summaries.h"
#include "storage/app_error.h"
#include "storage/resource_history.h"
#include "storage/row_records.h"
#include "storage/servers.h"

struct sqlite3;

namespace pelvo {

// Asset types as small numbers in the order their names sort; -1 for a
// type no summary has.
int handover_type_code(std::string_view resource_type);

// The newest history lines of a resource, looked up as the document reaches
// it and written as the document's list items ("- when: summary (action)"):
// the document's first sections need none of the others' history.
class HandoverHistory {
public:
    static constexpr int kLinesShown = 5;
    static Result<HandoverHistory> prepare(sqlite3* db);
    // Appends the lines of one resource, newest first; false when it has none.
    Result<bool> append_lines(std::string& out, std::string_view resource_type, std::int64_t resource_id);

private:
    explicit HandoverHistory(RecentHistoryReader reader) : m_reader(std::move(reader)) {}
    RecentHistoryReader m_reader;
};

// Every resource link in id order, its texts kept in one buffer.
class HandoverLinks {
public:
    struct Link {
        std::int64_t source_id = 0, target_id = 0;
        int source_type = -1, target_type = -1;  // type codes
        std::uint32_t relation_begin = 0, relation_size = 0, notes_begin = 0, notes_size = 0;
    };
    [[nodiscard]] const std::vector<Link>& links() const { return m_links; }
    [[nodiscard]] std::string_view relation(const Link& link) const
    {
        return std::string_view(m_text).substr(link.relation_begin, link.relation_size);
    }
    [[nodiscard]] std::string_view notes(const Link& link) const
    {
        return std::string_view(m_text).substr(link.notes_begin, link.notes_size);
    }
    // As the shared link list holds them (a type no summary has reads as "").
    [[nodiscard]] std::vector<ResourceLink> resource_links() const;

private:
    friend Result<HandoverLinks> read_handover_links(sqlite3* db);
    std::string m_text;
    std::vector<Link> m_links;
};
Result<HandoverLinks> read_handover_links(sqlite3* db);

// The name of a type code ("" for -1).
std::string_view handover_type_name(int type_code);

struct HandoverSources {
    ServerListRead servers;                 // active ones named as asked
    InventoryRecords inventory;  // every record, newest first
    std::vector<BusinessRecord> businesses;  // active
    AssetContextMap contexts;
    HandoverLinks links;
};

// Reads everything but the history inside the caller's transaction. With `WithoutNotes` no
// server name, nor a pending service's name taken from its server, comes
// from a note or purpose.
Result<HandoverSources> load_handover_sources(sqlite3* db, std::string_view utc_now, ServerNaming naming);

}  // namespace pelvo
