#pragma once

// One read of the inventory shared by the pages that list it (the asset
// directory, the services and domains page): servers, records, contexts and
// businesses, each kept until one of the tables its read read moves (see
// `db::ReadStamp`) or the UTC day moves (the review dates). A record or
// context whose stored text is unchanged is not parsed again.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <optional>
#include <string_view>
#include <vector>

#include "operational/asset_context_list.h"
#include "operational/inventory_records.h"
#include "operational/inventory_view.h"
#include "operational/server_summaries.h"
#include "storage/app_error.h"
#include "storage/change_detector.h"
#include "storage/row_records.h"
#include "storage/sqlite.h"

struct sqlite3;

namespace pelvo {

struct InventoryReads {
    // Servers (active, archived), records and contexts; no relations.
    InventoryData data;
    std::vector<BusinessRecord> businesses;
    // Moves whenever any part was read again. The parts' stamps cannot say
    // it: a new day or a page asking for more reads a part again with its
    // tables unmoved.
    std::uint64_t generation = 0;
};


// What a page reads of the shared read; the default is all of it.
struct InventoryNeeds {
    ServerDetail servers = ServerDetail::Whole;
    // The records of one kind only (0 services, any other value domains),
    // and only their contexts.
    std::optional<int> record_kind;
};

class InventoryCache {
public:
    InventoryCache();

    // The clock of the contexts' review rule and of the day ("YYYY-MM-DD
    // hh:mm:ss", UTC); the wall clock until set.
    void set_clock(std::function<std::string()> utc_now) { m_utcNow = std::move(utc_now); }
    // Brings what moved up to date and returns it. On a failed read the
    // parts read before stay and the error is returned. The servers are kept
    // with their names and addresses only, and the records of the kinds asked
    // for only, until a page asks for more; from then on every read keeps
    // that much, so one read serves every page that asked.
    Result<const InventoryReads*> refresh(sqlite3* db, InventoryNeeds needs = {});
    // Whether `refresh` with these needs would read nothing.
    [[nodiscard]] Result<bool> current(sqlite3* db, InventoryNeeds needs) const;
    // Notes `needs` as asked for, as `refresh` does, and returns a copy of
    // this cache to be read on another thread's connection and handed back
    // to `take`. The parts that stand on `db` stand in the copy too, so
    // that read reads only what moved; a failed check keeps none.
    [[nodiscard]] InventoryCache to_read_elsewhere(sqlite3* db, InventoryNeeds needs);
    // Keeps what `read` read on another connection, as if read here: each
    // part is stamped with its tables as they stand on `db`. Only while
    // nothing moved on `db` since that read began.
    Status take(InventoryCache read, sqlite3* db);
    // What is kept, as the last refresh or take left it.
    [[nodiscard]] const InventoryReads& reads() const { return m_reads; }
    // Forgets everything: the next refresh reads every part.
    void drop();
    // What the parts kept were read from, together.
    [[nodiscard]] db::ReadStamp stamp() const;

private:
    struct Kept {
        std::optional<db::ReadStamp> stamp;
        std::string day;
        // The records' names follow the servers: the servers' stamp when
        // the records were last named.
        std::optional<db::ReadStamp> named_after;
        // Handed to a read elsewhere as current: its stamp is of another
        // connection, which that read cannot check.
        bool stands = false;
    };
    // What refresh would read: the wanted detail and kinds, and which parts.
    struct Plan {
        ServerDetail servers = ServerDetail::Names;
        unsigned kinds = 0;
        std::array<bool, 4> stale{};
    };
    [[nodiscard]] Plan plan(const db::ChangeReading& now, const std::string& day, InventoryNeeds needs) const;
    std::function<std::string()> m_utcNow;
    std::array<Kept, 4> m_kept;
    InventoryReads m_reads;
    InventoryTexts m_texts;  // of the records kept
    AssetContextTexts m_contextTexts;  // of the contexts kept
    ServerDetail m_serversWanted = ServerDetail::Names;
    ServerDetail m_serversKept = ServerDetail::Names;
    // Record kinds as bits: 1 services, 2 domains. The contexts follow
    // them: one kind keeps only that kind's contexts, both keep all.
    unsigned m_recordKindsWanted = 0;
    unsigned m_recordKindsKept = 0;
    unsigned m_contextKindsKept = 0;
    std::uint64_t m_generation = 0;
};

}  // namespace pelvo
