#include "operational/inventory_records.h"

#include <algorithm>
#include <functional>
#include <span>
#include <optional>
#include <utility>

#include "operational/server_summaries.h"
#include "storage/row_reader.h"
#include "storage/sqlite.h"

namespace pelvo {

namespace {

// The servers by id, made on the first look-up: only pending services with
// one host need it, and most reads have none.
class ServerIndex {
public:
    ServerIndex(const ServerList& active, const ServerList& archived)
        : m_active(active), m_archived(archived)
    {
    }

    std::optional<ServerRecord> find(std::int64_t id) const
    {
        if (!m_made) {
            m_byId.reserve(m_active.size() + m_archived.size());
            for (const auto* list : {&m_active, &m_archived})
                for (const ServerRecord s : *list)
                    m_byId.emplace_back(s.id(), s);
            // The first of an id wins, as a walk over active then archived finds it.
            std::ranges::stable_sort(m_byId, {}, &Entry::first);
            m_made = true;
        }
        const auto it = std::ranges::lower_bound(m_byId, id, {}, &Entry::first);
        if (it != m_byId.end() && it->first == id)
            return it->second;
        return std::nullopt;
    }

private:
    using Entry = std::pair<std::int64_t, ServerRecord>;
    const ServerList& m_active;
    const ServerList& m_archived;
    mutable std::vector<Entry> m_byId;
    mutable bool m_made = false;
};

// The one hosting server a pending service may be named after.
std::optional<ServerRecord> only_host(const InventoryRecord& r, const ServerIndex& servers)
{
    const auto hosts = r.hosting_server_ids();
    if (hosts.size() != 1)
        return std::nullopt;
    return servers.find(hosts.front());
}

// Where each id of a new read stood in the previous one. Both lists come
// newest first, so one cursor walks them; a list in another order is indexed.
class PreviousPlaces {
public:
    explicit PreviousPlaces(const std::vector<InventoryRecord>& previous) : m_previous(previous)
    {
        m_ordered = std::ranges::is_sorted(previous, std::ranges::greater{}, &InventoryRecord::id);
        if (!m_ordered) {
            m_index.reserve(previous.size());
            for (std::size_t i = 0; i < previous.size(); ++i)
                m_index.emplace_back(previous[i].id, i);
            std::ranges::stable_sort(m_index, {}, &std::pair<std::int64_t, std::size_t>::first);
        }
    }

    // Asked with ids in descending order, as the read steps them.
    std::optional<std::size_t> find(std::int64_t id)
    {
        if (m_ordered) {
            while (m_at < m_previous.size() && m_previous[m_at].id > id)
                ++m_at;
            if (m_at < m_previous.size() && m_previous[m_at].id == id)
                return m_at;
            return std::nullopt;
        }
        const auto it = std::ranges::lower_bound(m_index, id, {}, &std::pair<std::int64_t, std::size_t>::first);
        return it != m_index.end() && it->first == id ? std::optional(it->second) : std::nullopt;
    }

private:
    const std::vector<InventoryRecord>& m_previous;
    bool m_ordered = true;
    std::size_t m_at = 0;
    std::vector<std::pair<std::int64_t, std::size_t>> m_index;
};

// Every hosting row, as two parallel columns ordered by record then server.
struct HostRows {
    std::vector<std::int64_t> records;
    std::vector<std::int64_t> servers;

    [[nodiscard]] std::span<const std::int64_t> of(std::int64_t record) const
    {
        const auto [lo, hi] = std::equal_range(records.begin(), records.end(), record);
        return {servers.data() + (lo - records.begin()), static_cast<std::size_t>(hi - lo)};
    }
    [[nodiscard]] std::vector<std::int64_t> copy_of(std::int64_t record) const
    {
        const auto ids = of(record);
        return {ids.begin(), ids.end()};
    }
};

Result<HostRows> read_host_rows(sqlite3* db)
{
    auto n = db::query_int64(db, "SELECT COUNT(*) FROM operational_hosts");
    if (!n)
        return fail(n.error());
    auto hosts = db::Statement::prepare(db, "SELECT inventory_id,server_id FROM operational_hosts "
                                            "ORDER BY inventory_id,server_id");
    if (!hosts)
        return fail(hosts.error());
    HostRows rows;
    rows.records.reserve(static_cast<std::size_t>(std::max<std::int64_t>(n->value_or(0), 0)));
    rows.servers.reserve(rows.records.capacity());
    auto walked = db::for_each_row(*hosts, [&](const db::Statement& row) -> Status {
        std::int64_t record_id = 0, server_id = 0;
        if (auto s = db::read_row(row, record_id, server_id); !s)
            return fail(s.error());
        rows.records.push_back(record_id);
        rows.servers.push_back(server_id);
        return {};
    });
    if (!walked)
        return fail(walked.error());
    return rows;
}

// Shows `r` under its hosting server's name where that applies.
void name_after_host(InventoryRecord& r, const ServerIndex& servers)
{
    if (r.kind != kServiceKind || !r.details().pending_confirmation)
        return;
    show_under(r, service_display_name(r, only_host(r, servers)));
}

}  // namespace

void show_under(InventoryRecord& record, std::string_view shown)
{
    if (shown == record.details().name)
        return;
    auto k = std::make_shared<KeptDetails>(record.document());
    k->details.name = shown;
    record.kept = std::move(k);
}

InventoryTexts::Stamp inventory_text_stamp(std::string_view text)
{
    return {std::hash<std::string_view>{}(text), text.size()};
}

Result<std::vector<InventoryRecord>> list_inventory_records(sqlite3* db)
{
    auto servers = list_all_server_summaries(db);
    if (!servers)
        return fail(servers.error());
    InventoryTexts texts;
    std::vector<InventoryRecord> none;
    return read_inventory_records(db, servers->active, servers->archived, none, texts);
}

Result<std::vector<InventoryRecord>> read_inventory_records(sqlite3* db, const ServerList& active,
                                                            const ServerList& archived,
                                                            const std::vector<InventoryRecord>& previous,
                                                            InventoryTexts& texts, std::optional<int> only_kind)
{
    // Hosting rows first, so each record is finished as its row is read and
    // no list of raw rows is held beside the parsed one.
    auto hosts = read_host_rows(db);
    if (!hosts)
        return fail(hosts.error());

    auto count = count_inventory_records(db);
    if (!count)
        return fail(count.error());
    if (*count > kMaxInventoryRecords)
        return fail(AppError::refused("Inventory exceeds the 5000-record limit"));

    auto st = db::Statement::prepare(
        db,
        "SELECT id,kind,data,credentials IS NOT NULL,hidden,verified_at,"
        "verified_at IS NULL OR date(verified_at)<date('now','-90 days'),updated_at "
        "FROM operational_inventory ORDER BY id DESC LIMIT 5001");
    if (!st)
        return fail(st.error());

    const ServerIndex servers(active, archived);
    // Kept texts belong to `previous` only while they line up with it.
    static const std::vector<InventoryRecord> kNone;
    PreviousPlaces before(texts.texts.size() == previous.size() ? previous : kNone);

    std::vector<InventoryRecord> records;
    InventoryTexts out;
    const auto expected = static_cast<std::size_t>(*count);
    records.reserve(expected);
    out.texts.reserve(expected);
    std::size_t rows_read = 0;
    auto read = db::for_each_row(*st, [&](const db::Statement& row) -> Status {
        // Counted apart from the parsed ones: a skipped document still counts.
        if (++rows_read > static_cast<std::size_t>(kMaxInventoryRecords))
            return fail(AppError::refused("Inventory exceeds the 5000-record limit"));
        InventoryRecord r;
        std::string_view data;
        std::optional<std::string_view> verified_at;
        std::string_view updated_at;
        if (auto s = db::read_row(row, r.id, r.kind, data, r.has_credentials, r.hidden, verified_at,
                                  r.needs_verification, updated_at);
            !s)
            return fail(s.error());
        if (only_kind && (r.kind == kServiceKind) != (*only_kind == kServiceKind))
            return {};
        const auto hosting = hosts->of(r.id);
        const auto stamp = inventory_text_stamp(data);
        const auto kept = before.find(r.id);
        if (kept && texts.texts[*kept] == stamp) {
            const InventoryRecord& was = previous[*kept];
            const KeptDetails& d = was.document();
            if (was.kind == r.kind && d.updated_at == updated_at && d.verified_at == verified_at &&
                std::ranges::equal(d.hosting_server_ids, hosting) &&
                (r.kind != kServiceKind || !d.details.pending_confirmation ||
                 service_display_name(was, only_host(was, servers)) == d.details.name)) {
                // Unchanged as a whole.
                r.kept = was.kept;
            } else {
                // The same document under other dates or servers.
                auto k = std::make_shared<KeptDetails>(d);
                k->details.name = k->stored_name;
                k->updated_at = updated_at;
                k->verified_at = verified_at;
                k->hosting_server_ids = hosts->copy_of(r.id);
                r.kept = std::move(k);
                name_after_host(r, servers);
            }
        } else {
            // One unreadable document must not hide all the others; the
            // start-up notice names it.
            auto parsed = parse_details(data);
            if (!parsed)
                return {};
            auto k = std::make_shared<KeptDetails>(kept_as_stored(std::move(*parsed)));
            k->updated_at = updated_at;
            k->verified_at = verified_at;
            k->hosting_server_ids = hosts->copy_of(r.id);
            r.kept = std::move(k);
            name_after_host(r, servers);
        }
        records.push_back(std::move(r));
        out.texts.push_back(stamp);
        return {};
    });
    if (!read)
        return fail(read.error());
    if (only_kind) {
        // Reserved for every kind.
        records.shrink_to_fit();
        out.texts.shrink_to_fit();
    }
    texts = std::move(out);
    return records;
}

void rename_inventory_records(std::vector<InventoryRecord>& records, const ServerList& active,
                              const ServerList& archived)
{
    const ServerIndex servers(active, archived);
    for (auto& r : records)
        name_after_host(r, servers);
}

Result<std::int64_t> count_inventory_records(sqlite3* db)
{
    auto n = db::query_int64(db, "SELECT COUNT(*) FROM operational_inventory");
    if (!n)
        return fail(n.error());
    return n->value_or(0);
}

Result<std::string> load_inventory_record_name(sqlite3* db, std::int64_t id)
{
    auto name = db::query_text(db, "SELECT json_extract(data,'$.name') FROM operational_inventory WHERE id=?1", id);
    if (!name)
        return fail(name.error());
    if (!*name)
        return fail(db::no_row());
    return std::move(**name);
}

Result<std::string> load_active_inventory_data(sqlite3* db, std::int64_t id, int kind)
{
    auto st = db::query_row(db, "SELECT data FROM operational_inventory WHERE id=?1 AND kind=?2 AND hidden=0",
                            db::no_row(), id, kind);
    if (!st)
        return fail(st.error());
    return db::get_text(*st, 0);
}

}  // namespace pelvo
