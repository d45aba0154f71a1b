#pragma once

// Services and domains as loaded, and the small lookups the saving, relation
// and verification routines use.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/app_error.h"
#include "storage/inventory_details.h"
#include "storage/kept_details.h"
#include "storage/servers.h"

struct sqlite3;

namespace pelvo {

struct InventoryRecord {
    std::int64_t id = 0;
    std::int32_t kind = kServiceKind;
    bool has_credentials = false;
    bool hidden = false;
    bool needs_verification = true;
    // The document (under the shown name), the dates and the hosting
    // servers; never changed once made, so copies of the record share it.
    std::shared_ptr<const KeptDetails> kept;

    [[nodiscard]] const KeptDetails& document() const { return kept ? *kept : kNoDocument; }
    [[nodiscard]] const Details& details() const { return document().details; }
    [[nodiscard]] const std::string& stored_name() const { return document().stored_name; }
    [[nodiscard]] const std::optional<std::string>& verified_at() const { return document().verified_at; }
    [[nodiscard]] const std::string& updated_at() const { return document().updated_at; }
    // Ascending.
    [[nodiscard]] const std::vector<std::int64_t>& hosting_server_ids() const { return document().hosting_server_ids; }

private:
    static inline const KeptDetails kNoDocument{};
};

// Shows the record under another name (a pending service under its hosting
// server's); its stored name stays. The other copies keep the name they had.
void show_under(InventoryRecord& record, std::string_view shown);

// Every record, hidden ones included, newest first. More than 5000 records
// is refused; a record whose `data` text cannot be read is left out (the
// start-up check of stored values names it).
Result<std::vector<InventoryRecord>> list_inventory_records(sqlite3* db);

// What a later read needs to parse only the documents that changed: each
// record's stored text as its length and hash (a whole list of texts would
// be kept twice otherwise), parallel to the records read. The stored names
// are kept by the records.
struct InventoryTexts {
    struct Stamp {
        std::uint64_t hash = 0;
        std::size_t size = 0;
        bool operator==(const Stamp&) const = default;
    };
    std::vector<Stamp> texts;
};
InventoryTexts::Stamp inventory_text_stamp(std::string_view text);
// The same list, named after the given servers (active, then archived); a
// document whose text has the stamp `texts` holds for it in `previous` is not
// parsed again but shared with `previous`. On success `texts` is replaced by
// the new read's. With `only_kind` (0 services, any other value
// domains) the records of the other kind are left out; the limit still counts them.
Result<std::vector<InventoryRecord>> read_inventory_records(sqlite3* db, const ServerList& active,
                                                            const ServerList& archived,
                                                            const std::vector<InventoryRecord>& previous,
                                                            InventoryTexts& texts,
                                                            std::optional<int> only_kind = std::nullopt);
// Names the records of such a read after other servers.
void rename_inventory_records(std::vector<InventoryRecord>& records, const ServerList& active,
                              const ServerList& archived);

Result<std::int64_t> count_inventory_records(sqlite3* db);
// The stored `name` of a record; no row or a NULL name is a database error.
Result<std::string> load_inventory_record_name(sqlite3* db, std::int64_t id);
// The `data` text of a visible record of that kind.
Result<std::string> load_active_inventory_data(sqlite3* db, std::int64_t id, int kind);

}  // namespace pelvo
