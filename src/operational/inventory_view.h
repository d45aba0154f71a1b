#pragma once

// What the services and domains page shows, built from the database and the
// page's filter state: grid rows, cards, hosting-server choices, relation
// targets and rows, and the server filter label. Nothing here touches the
// window; the records controller copies the result into its properties.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "operational/asset_context_list.h"
#include "operational/inventory_records.h"
#include "operational/service_relations.h"
#include "storage/app_error.h"
#include "storage/asset_context.h"
#include "storage/grid_sort_key.h"
#include "storage/servers.h"
#include "storage/sort_orders.h"

struct sqlite3;

namespace pelvo {

// Which records a list (the page or the CSV export) takes.
struct InventoryFilter {
    int kind = kServiceKind;            // 0 services; any other value domains
    std::string search;                 // as typed; trimmed and lower-cased once
    std::int64_t server_filter_id = 0;  // 0 = all servers
    bool show_hidden = false;           // false: visible records only; true: hidden only
};

// One card of a record, or one service relation row. Both the page and the
// record form read it, so relation rows fill both name sets:
// `title`/`summary` carry the relation text, `detail`/`notes` its notes.
struct InventoryCard {
    std::vector<std::string> hosts;  // one text per hosting server, record cards only
    std::string title;
    std::string detail;
    std::string summary;
    std::string notes;
    std::string tags;
    std::string updated;
    std::string verification;
    std::int64_t id = 0;  // record id, or relation id
    int kind = kServiceKind;
    bool hidden = false;
    bool pending = false;
    bool verified = false;

    bool operator==(const InventoryCard&) const = default;
};

// A grid row of the records table: the record id and its seven cell texts.
struct RecordGridRow {
    std::int64_t id = 0;
    std::vector<std::string> cells;

    bool operator==(const RecordGridRow&) const = default;
};

// A hosting server (server id) or relation target (record id) to choose.
struct RecordChoice {
    std::string label;
    std::int64_t id = 0;
    bool selected = false;

    bool operator==(const RecordChoice&) const = default;
};

inline constexpr std::size_t kRecordColumns = 7;

struct InventoryViewInput {
    InventoryFilter filter;
    std::int64_t form_id = 0;  // the record in the form; 0 for a new record
    // The orders of the two grids; none keeps the building order.
    std::optional<GridSortKey> service_sort;
    std::optional<GridSortKey> domain_sort;
    // The host choice list currently shown has rows: the user's check marks
    // are kept and no new list is built.
    bool host_choices_have_rows = false;
    // The relation target currently chosen (0 = none), kept by id.
    std::int64_t relation_target_id = 0;
    // False while nothing shows the form's choices: neither the host choices
    // nor the relation targets are built.
    bool with_choices = true;
};

struct InventoryView {
    std::vector<RecordGridRow> grid_rows;  // sorted
    std::vector<InventoryCard> cards;      // building order (newest first)
    std::optional<std::vector<RecordChoice>> host_choices;  // nullopt: leave the shown list
    std::vector<RecordChoice> relation_targets;
    std::vector<std::string> relation_target_labels;
    int relation_target_index = 0;  // of `relation_target_id`, else 0
    std::vector<InventoryCard> relation_rows;
    std::string server_filter_label;
    // The record in the form is hidden (the form itself carries no such flag).
    bool form_record_hidden = false;
};

// Everything the view is built from, read in one go.
struct InventoryData {
    InventoryRecords records;  // newest first
    ServerList active_servers;
    ServerList archived_servers;
    AssetContextMap contexts;
    std::vector<ServiceRelation> relations;  // of the record in the form
};

// The records made ready for the page once per read, in one block. A record
// prepared from the shared read shares the read's texts and reads its cells
// and card texts there; it keeps only what the read does not hold (its hosts
// as the grid and the card show them, its contact head). A record appended
// with texts keeps them all. Texts that follow
// from others (a card's summary and detail, the status and verification
// lines) are put together when asked for, and the search reads the shared
// read itself, so nothing is kept twice. Views hand the texts out, valid
// while this block lives: the shared read may move on meanwhile.
class InventoryRows {
public:
    // The texts every record keeps, in order; its card's host texts follow.
    enum Text : std::uint32_t {
        kDetailHead = kRecordColumns,  // "<contact> | <check status> | ", the card detail before the notes;
                                       // empty for a record with no context
        kAddress,                      // services only: the end of the card summary
        kNotes,
        kUpdated,
        kVerifiedAt,  // empty when never checked
        kFixedTexts,
    };
    struct Entry {
        std::int64_t id = 0;
        std::uint32_t record = 0; // its place among the read's records
        TextPool::Id first = 0;   // its first text in the read's pool (see append)
        std::uint32_t hosts = 0;
        std::int32_t kind = kServiceKind;
        bool hidden = false;
        bool pending = false;
        bool verified = false;
        bool checked_once = false;  // has a verification time
        bool no_context = false;    // its detail head is the one of no context (not kept)
        bool viewed = false;        // its texts are its document's (see append)
    };

    [[nodiscard]] std::size_t size() const { return m_entries.size(); }
    [[nodiscard]] const Entry& entry(std::size_t i) const { return m_entries[i]; }
    // A kept text as stored (a service's status cell is not stored).
    [[nodiscard]] std::string_view text(std::size_t i, std::uint32_t which) const;
    [[nodiscard]] std::string_view cell(std::size_t i, std::size_t column) const;
    [[nodiscard]] std::string_view host(std::size_t i, std::size_t h) const
    {
        return h < m_entries[i].hosts ? text(i, kFixedTexts + static_cast<std::uint32_t>(h)) : std::string_view();
    }
    // The card texts put together from the kept ones.
    [[nodiscard]] std::string detail(std::size_t i) const;
    // The head of the detail of a record with no context.
    [[nodiscard]] static const std::string& no_context_head();
    [[nodiscard]] std::string summary(std::size_t i) const;
    [[nodiscard]] std::string verification(std::size_t i) const;

    // Appends a record; `texts` are the kept texts in order, then its hosts.
    void append(Entry entry, const std::vector<std::string>& texts);
    // Appends a record that reads its texts from its read's: `hosts_cell`
    // and `detail_head` are the two kept texts the read does not hold.
    void append(Entry entry, const InventoryRecord& record, std::string_view hosts_cell,
                std::string_view detail_head, const std::vector<std::string>& hosts);
    void reserve(std::size_t records);
    void shrink_to_fit();

private:
    std::vector<Entry> m_entries;
    // The texts of the read the records came from, shared with it.
    std::shared_ptr<const TextPool> m_read;
    std::vector<std::vector<std::string>> m_own;  // per entry, the texts it keeps itself
};

// Every record, each at its own place, or only those of one kind (the page
// shows one kind at a time: 0 services, any other value domains).
Result<InventoryRows> prepare_inventory_rows(const InventoryData& data, std::optional<int> kind = std::nullopt);

// The records a filter shows, as indices into `prepared` (the same as into
// `data.records` when it holds every record), in building order. `prepared`
// must be made from `data` (its hosts texts are read).
std::vector<std::size_t> select_inventory_rows(const InventoryData& data, const InventoryRows& prepared,
                                               const InventoryFilter& filter);
// One column's sort keys, one per prepared record.
std::vector<sorting::GridCellKey> grid_column_keys(const InventoryRows& prepared, std::size_t column);
// Puts selected rows into grid order by one column's keys (equal cells by
// id in both directions).
void sort_inventory_rows(std::vector<std::size_t>& rows, const InventoryRows& prepared,
                         const std::vector<sorting::GridCellKey>& keys, bool descending);

// Everything of the view but its grid rows and cards.
InventoryView build_inventory_view_extras(const InventoryData& data, const InventoryViewInput& input);
// The same with the form's relations given apart from the shared data.
InventoryView build_inventory_view_extras(const InventoryData& data, const std::vector<ServiceRelation>& relations,
                                          const InventoryViewInput& input);


// The record's maintenance context, or an empty one (never checked).
AssetContextRecord context_of(const AssetContextMap& contexts, const InventoryRecord& record);

// The search query of a filter: trimmed, then lower-cased; empty = no search.
std::string inventory_query(std::string_view search);
// True when the query is empty or "<details JSON> <hosts text> <contact
// search text>", lower-cased, contains it.
bool matches_inventory_query(std::string_view query, std::string_view details_json, std::string_view hosts_text,
                             std::string_view contact_search_text);

}  // namespace pelvo
