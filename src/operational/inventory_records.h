#pragma once

// Services and domains as loaded, and the small lookups the saving, relation
// and verification routines use.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "storage/app_error.h"
#include "storage/inventory_details.h"
#include "storage/servers.h"
#include "storage/text_pool.h"

struct sqlite3;

namespace pelvo {

class InventoryRecords;

// The numbers of a record besides its texts.
struct InventoryFlags {
    std::int64_t id = 0;
    std::int32_t kind = kServiceKind;
    bool has_credentials = false;
    bool hidden = false;
    bool needs_verification = true;
};

// One record of a list as the list hands it out for a look, its texts read
// in the list's pool. Whatever keeps texts beyond that copies them
// (`to_details`) or shares the pool (`texts`).
class InventoryRecord : public InventoryFlags {
public:
    // The texts of the document in their stored order (`kDetailsTexts`),
    // the name as shown.
    [[nodiscard]] std::string_view text(std::size_t field) const;
    [[nodiscard]] std::string_view name() const { return text(0); }
    [[nodiscard]] std::string_view address() const { return text(1); }
    [[nodiscard]] std::string_view version() const { return text(2); }
    [[nodiscard]] std::string_view ports() const { return text(3); }
    [[nodiscard]] std::string_view parent() const { return text(4); }
    [[nodiscard]] std::string_view registrar() const { return text(5); }
    [[nodiscard]] std::string_view registered() const { return text(6); }
    [[nodiscard]] std::string_view expires() const { return text(7); }
    [[nodiscard]] std::string_view cdn() const { return text(8); }
    [[nodiscard]] std::string_view business() const { return text(9); }
    [[nodiscard]] std::string_view tags() const { return text(10); }
    [[nodiscard]] std::string_view notes() const { return text(11); }
    [[nodiscard]] std::string_view protocol() const { return text(12); }
    [[nodiscard]] std::string_view transport() const { return text(13); }
    [[nodiscard]] bool pending_confirmation() const;
    // For a pending service the shown name may be its hosting server's.
    [[nodiscard]] std::string_view stored_name() const;
    [[nodiscard]] std::string_view updated_at() const;
    [[nodiscard]] std::optional<std::string_view> verified_at() const;
    // Ascending.
    [[nodiscard]] std::span<const std::int64_t> hosting_server_ids() const;
    // The document as an editor takes it, under the shown name.
    [[nodiscard]] Details to_details() const;
    // The document as stored text would hold it, under the shown name.
    [[nodiscard]] Result<std::string> serialized() const;
    // Its first text in the pool; the others follow in the order of
    // `InventoryRecords::Text`.
    [[nodiscard]] TextPool::Id first_text() const;
    // The pool of its list.
    [[nodiscard]] const std::shared_ptr<const TextPool>& texts() const;

private:
    friend class InventoryRecords;
    const InventoryRecords* m_list = nullptr;
    std::uint32_t m_index = 0;
};

// Services and domains as a read keeps them: every text of every record in
// one pool, each record a few numbers. Copies share the pool, which is never
// changed once the list is made.
class InventoryRecords {
    struct Entry {
        std::int64_t id = 0;
        TextPool::Id first = 0;  // its name; the other texts follow in order
        std::uint32_t hosts_at = 0;  // into m_hosts
        std::int32_t kind = kServiceKind;
        std::uint32_t hosts = 0;
        std::uint8_t flags = 0;
    };
    enum : std::uint8_t {
        kHasCredentials = 1,
        kHidden = 2,
        kNeedsVerification = 4,
        kPending = 8,
        kCheckedOnce = 16,
    };

public:
    // The texts of a record: its document's in their stored order
    // (`kDetailsTexts`; the name as shown), then the others.
    enum Text : std::uint32_t {
        kName, kAddress, kVersion, kPorts, kParent, kRegistrar, kRegistered,
        kExpires, kCdn, kBusiness, kTags, kNotes, kProtocol, kTransport,
        kStoredName, kUpdatedAt, kVerifiedAt, kTexts,
    };

    using Iterator = PositionIterator<InventoryRecords, InventoryRecord>;

    // A record's texts as they go into a list.
    struct Texts {
        std::string_view shown_name;  // the document's name as shown
        std::string_view updated_at;
        std::optional<std::string_view> verified_at;
    };

    // Fills a list; the list it makes owns what was added.
    class Builder {
    public:
        // `bytes`: of all texts together, when known (0: a guess).
        void reserve(std::size_t records, std::size_t bytes = 0);
        // A parsed document, under `texts.shown_name`; its stored name is `stored.name`.
        void add(const InventoryFlags& flags, const Details& stored, const Texts& texts,
                 std::span<const std::int64_t> hosts);
        // A record of another list with its document, under other texts and hosts.
        void add(const InventoryFlags& flags, const InventoryRecord& from, const Texts& texts,
                 std::span<const std::int64_t> hosts);
        InventoryRecords finish() &&;

    private:
        void add_record(const InventoryFlags& flags, bool pending, std::span<const std::int64_t> hosts);
        void add_texts(const Texts& texts);
        TextPool m_pool;
        std::vector<Entry> m_entries;
        std::vector<std::int64_t> m_hosts;
    };

    [[nodiscard]] std::size_t size() const { return m_entries.size(); }
    [[nodiscard]] bool empty() const { return m_entries.empty(); }
    [[nodiscard]] InventoryRecord operator[](std::size_t i) const;
    [[nodiscard]] InventoryRecord at(std::size_t i) const;
    [[nodiscard]] InventoryRecord front() const { return (*this)[0]; }
    [[nodiscard]] Iterator begin() const { return {this, 0}; }
    [[nodiscard]] Iterator end() const { return {this, size()}; }
    // The one of that id, if any.
    [[nodiscard]] std::optional<InventoryRecord> find(std::int64_t id) const;
    // The bytes of all texts together.
    [[nodiscard]] std::size_t text_bytes() const { return m_texts->byte_size(); }

private:
    friend class InventoryRecord;
    std::shared_ptr<const TextPool> m_texts = std::make_shared<const TextPool>();
    std::vector<Entry> m_entries;
    std::vector<std::int64_t> m_hosts;
};

// Every record, hidden ones included, newest first. More than 5000 records
// is refused; a record whose `data` text cannot be read is left out (the
// start-up check of stored values names it).
Result<InventoryRecords> list_inventory_records(sqlite3* db);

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
Result<InventoryRecords> read_inventory_records(sqlite3* db, const ServerList& active, const ServerList& archived,
                                                const InventoryRecords& previous, InventoryTexts& texts,
                                                std::optional<int> only_kind = std::nullopt);
// The records with these ids alone, read the same way.
Result<InventoryRecords> read_inventory_records_of(sqlite3* db, std::span<const std::int64_t> ids,
                                                   const ServerList& active, const ServerList& archived);
// Names the records of such a read after other servers.
void rename_inventory_records(InventoryRecords& records, const ServerList& active, const ServerList& archived);

Result<std::int64_t> count_inventory_records(sqlite3* db);
// The stored `name` of a record; no row or a NULL name is a database error.
Result<std::string> load_inventory_record_name(sqlite3* db, std::int64_t id);
// The `data` text of a visible record of that kind.
Result<std::string> load_active_inventory_data(sqlite3* db, std::int64_t id, int kind);

}  // namespace pelvo
