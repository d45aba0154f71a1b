#include "operational/inventory_records.h"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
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

// Where each id of a new read stood in the previous one. Both lists come
// newest first, so one cursor walks them; a list in another order is indexed.
class PreviousPlaces {
public:
    explicit PreviousPlaces(const InventoryRecords& previous) : m_previous(previous)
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
    const InventoryRecords& m_previous;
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
};

// With `ids` (a JSON array), only the rows of those records.
Result<HostRows> read_host_rows(sqlite3* db, const std::string* ids = nullptr)
{
    auto n = ids ? db::query_int64(db, "SELECT COUNT(*) FROM operational_hosts WHERE inventory_id IN "
                                       "(SELECT value FROM json_each(?1))",
                                   *ids)
                 : db::query_int64(db, "SELECT COUNT(*) FROM operational_hosts");
    if (!n)
        return fail(n.error());
    auto hosts = db::Statement::prepare(db, ids ? "SELECT inventory_id,server_id FROM operational_hosts WHERE "
                                                  "inventory_id IN (SELECT value FROM json_each(?1)) "
                                                  "ORDER BY inventory_id,server_id"
                                                : "SELECT inventory_id,server_id FROM operational_hosts "
                                                  "ORDER BY inventory_id,server_id");
    if (!hosts)
        return fail(hosts.error());
    if (ids)
        hosts->bind(1, *ids);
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

// The name `r` is shown under when not its stored one: its hosting server's
// where that applies.
std::optional<std::string> shown_name(const ServiceNameParts& r, std::span<const std::int64_t> hosts,
                                      const ServerIndex& servers)
{
    if (r.kind != kServiceKind || !r.pending)
        return std::nullopt;
    std::string shown = service_display_name(r, hosts.size() == 1 ? servers.find(hosts.front()) : std::nullopt);
    return shown == r.stored_name ? std::nullopt : std::optional(std::move(shown));
}

// `r`'s document as a record of `kind` with that many hosts.
ServiceNameParts name_parts(const InventoryRecord& r, int kind, std::size_t hosts)
{
    return {kind, r.stored_name(), r.pending_confirmation(), r.protocol(), r.ports(), hosts};
}

}  // namespace

std::string_view InventoryRecord::text(std::size_t field) const
{
    return (*m_list->m_texts)[m_list->m_entries[m_index].first + static_cast<TextPool::Id>(field)];
}

bool InventoryRecord::pending_confirmation() const
{
    return (m_list->m_entries[m_index].flags & InventoryRecords::kPending) != 0;
}

std::string_view InventoryRecord::stored_name() const { return text(InventoryRecords::kStoredName); }

std::string_view InventoryRecord::updated_at() const { return text(InventoryRecords::kUpdatedAt); }

std::optional<std::string_view> InventoryRecord::verified_at() const
{
    if ((m_list->m_entries[m_index].flags & InventoryRecords::kCheckedOnce) == 0)
        return std::nullopt;
    return text(InventoryRecords::kVerifiedAt);
}

std::span<const std::int64_t> InventoryRecord::hosting_server_ids() const
{
    const auto& e = m_list->m_entries[m_index];
    return std::span(m_list->m_hosts).subspan(e.hosts_at, e.hosts);
}

Result<std::string> InventoryRecord::serialized() const
{
    std::array<std::string_view, kDetailsTexts.size()> texts;
    for (std::size_t f = 0; f < texts.size(); ++f)
        texts[f] = text(f);
    return serialize_details(texts, pending_confirmation());
}

TextPool::Id InventoryRecord::first_text() const { return m_list->m_entries[m_index].first; }

const std::shared_ptr<const TextPool>& InventoryRecord::texts() const { return m_list->m_texts; }

Details InventoryRecord::to_details() const
{
    Details d;
    for (std::size_t f = 0; f < kDetailsTexts.size(); ++f)
        d.*kDetailsTexts[f] = text(f);
    d.pending_confirmation = pending_confirmation();
    return d;
}

InventoryRecord InventoryRecords::operator[](std::size_t i) const
{
    const Entry& e = m_entries[i];
    InventoryRecord r;
    r.id = e.id;
    r.kind = e.kind;
    r.has_credentials = (e.flags & kHasCredentials) != 0;
    r.hidden = (e.flags & kHidden) != 0;
    r.needs_verification = (e.flags & kNeedsVerification) != 0;
    r.m_list = this;
    r.m_index = static_cast<std::uint32_t>(i);
    return r;
}

InventoryRecord InventoryRecords::at(std::size_t i) const
{
    if (i >= m_entries.size())
        throw std::out_of_range("InventoryRecords::at");
    return (*this)[i];
}

std::optional<InventoryRecord> InventoryRecords::find(std::int64_t id) const
{
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].id == id)
            return (*this)[i];
    return std::nullopt;
}

void InventoryRecords::Builder::reserve(std::size_t records, std::size_t bytes)
{
    m_entries.reserve(records);
    // A little room over a known size: one more save need not grow it twice over.
    m_pool.reserve(records * kTexts, bytes ? bytes + bytes / 16 : records * 64);
}

void InventoryRecords::Builder::add_record(const InventoryFlags& flags, bool pending,
                                           std::span<const std::int64_t> hosts)
{
    Entry e;
    e.id = flags.id;
    e.kind = flags.kind;
    e.first = static_cast<TextPool::Id>(m_pool.size());
    e.hosts_at = static_cast<std::uint32_t>(m_hosts.size());
    e.hosts = static_cast<std::uint32_t>(hosts.size());
    e.flags = static_cast<std::uint8_t>((flags.has_credentials ? kHasCredentials : 0) | (flags.hidden ? kHidden : 0) |
                                        (flags.needs_verification ? kNeedsVerification : 0) |
                                        (pending ? kPending : 0));
    m_hosts.insert(m_hosts.end(), hosts.begin(), hosts.end());
    m_entries.push_back(e);
}

void InventoryRecords::Builder::add_texts(const Texts& texts)
{
    m_pool.add(texts.updated_at);
    m_pool.add(texts.verified_at.value_or(std::string_view()));
    if (texts.verified_at)
        m_entries.back().flags |= kCheckedOnce;
}

void InventoryRecords::Builder::add(const InventoryFlags& flags, const Details& stored, const Texts& texts,
                                    std::span<const std::int64_t> hosts)
{
    add_record(flags, stored.pending_confirmation, hosts);
    m_pool.add(texts.shown_name);
    for (std::size_t f = 1; f < kDetailsTexts.size(); ++f)
        m_pool.add(stored.*kDetailsTexts[f]);
    m_pool.add(stored.name);
    add_texts(texts);
}

void InventoryRecords::Builder::add(const InventoryFlags& flags, const InventoryRecord& from, const Texts& texts,
                                    std::span<const std::int64_t> hosts)
{
    add_record(flags, from.pending_confirmation(), hosts);
    m_pool.add(texts.shown_name);
    for (std::size_t f = 1; f < kDetailsTexts.size(); ++f)
        m_pool.add(from.text(f));
    m_pool.add(from.stored_name());
    add_texts(texts);
}

InventoryRecords InventoryRecords::Builder::finish() &&
{
    m_pool.shrink_to_fit();
    m_entries.shrink_to_fit();
    m_hosts.shrink_to_fit();
    InventoryRecords out;
    out.m_texts = std::make_shared<const TextPool>(std::move(m_pool));
    out.m_entries = std::move(m_entries);
    out.m_hosts = std::move(m_hosts);
    return out;
}

InventoryTexts::Stamp inventory_text_stamp(std::string_view text)
{
    return {std::hash<std::string_view>{}(text), text.size()};
}

Result<InventoryRecords> list_inventory_records(sqlite3* db)
{
    auto servers = list_all_server_summaries(db);
    if (!servers)
        return fail(servers.error());
    InventoryTexts texts;
    const InventoryRecords none;
    return read_inventory_records(db, servers->active, servers->archived, none, texts);
}

namespace {

// read_inventory_records, or with `ids` (a JSON array) those records alone.
Result<InventoryRecords> read_records(sqlite3* db, const ServerList& active, const ServerList& archived,
                                      const InventoryRecords& previous, InventoryTexts& texts,
                                      std::optional<int> only_kind, const std::string* ids)
{
    // Hosting rows first, so each record is finished as its row is read and
    // no list of raw rows is held beside the parsed one.
    auto hosts = read_host_rows(db, ids);
    if (!hosts)
        return fail(hosts.error());

    Result<std::int64_t> count = std::int64_t{0};
    if (!ids)
        count = count_inventory_records(db);
    if (!count)
        return fail(count.error());
    if (*count > kMaxInventoryRecords)
        return fail(AppError::refused("Inventory exceeds the 5000-record limit"));

    auto st = db::Statement::prepare(
        db, std::string("SELECT id,kind,data,credentials IS NOT NULL,hidden,verified_at,"
                        "verified_at IS NULL OR date(verified_at)<date('now','-90 days'),updated_at "
                        "FROM operational_inventory ") +
                (ids ? "WHERE id IN (SELECT value FROM json_each(?1)) " : "") + "ORDER BY id DESC LIMIT 5001");
    if (!st)
        return fail(st.error());
    if (ids)
        st->bind(1, *ids);

    const ServerIndex servers(active, archived);
    // Kept texts belong to `previous` only while they line up with it.
    static const InventoryRecords kNone;
    PreviousPlaces before(texts.texts.size() == previous.size() ? previous : kNone);

    InventoryRecords::Builder records;
    InventoryTexts out;
    const auto expected = static_cast<std::size_t>(*count);
    records.reserve(expected, previous.text_bytes());
    out.texts.reserve(expected);
    std::size_t rows_read = 0;
    auto read = db::for_each_row(*st, [&](const db::Statement& row) -> Status {
        // Counted apart from the parsed ones: a skipped document still counts.
        if (++rows_read > static_cast<std::size_t>(kMaxInventoryRecords))
            return fail(AppError::refused("Inventory exceeds the 5000-record limit"));
        InventoryFlags r;
        std::string_view data;
        InventoryRecords::Texts dates;
        if (auto s = db::read_row(row, r.id, r.kind, data, r.has_credentials, r.hidden, dates.verified_at,
                                  r.needs_verification, dates.updated_at);
            !s)
            return fail(s.error());
        if (only_kind && (r.kind == kServiceKind) != (*only_kind == kServiceKind))
            return {};
        const auto hosting = hosts->of(r.id);
        const auto stamp = inventory_text_stamp(data);
        const auto kept = before.find(r.id);
        if (kept && texts.texts[*kept] == stamp) {
            // The same document: taken over, not parsed again, under the
            // row's dates and servers.
            const InventoryRecord was = previous[*kept];
            const auto shown = shown_name(name_parts(was, r.kind, hosting.size()), hosting, servers);
            dates.shown_name = shown ? std::string_view(*shown) : was.stored_name();
            records.add(r, was, dates, hosting);
        } else {
            // One unreadable document must not hide all the others; the
            // start-up notice names it.
            auto parsed = parse_details(data);
            if (!parsed)
                return {};
            const Details& d = *parsed;
            const auto shown = shown_name(
                {r.kind, d.name, d.pending_confirmation, d.protocol, d.ports, hosting.size()}, hosting, servers);
            dates.shown_name = shown ? std::string_view(*shown) : std::string_view(d.name);
            records.add(r, d, dates, hosting);
        }
        out.texts.push_back(stamp);
        return {};
    });
    if (!read)
        return fail(read.error());
    out.texts.shrink_to_fit();
    texts = std::move(out);
    return std::move(records).finish();
}

}  // namespace

Result<InventoryRecords> read_inventory_records(sqlite3* db, const ServerList& active, const ServerList& archived,
                                                const InventoryRecords& previous, InventoryTexts& texts,
                                                std::optional<int> only_kind)
{
    return read_records(db, active, archived, previous, texts, only_kind, nullptr);
}

Result<InventoryRecords> read_inventory_records_of(sqlite3* db, std::span<const std::int64_t> ids,
                                                   const ServerList& active, const ServerList& archived)
{
    std::string array = "[";
    for (std::size_t i = 0; i < ids.size(); ++i)
        array += (i ? "," : "") + std::to_string(ids[i]);
    array += "]";
    InventoryTexts texts;
    static const InventoryRecords kNone;
    return read_records(db, active, archived, kNone, texts, std::nullopt, &array);
}

void rename_inventory_records(InventoryRecords& records, const ServerList& active, const ServerList& archived)
{
    const ServerIndex servers(active, archived);
    InventoryRecords::Builder renamed;
    renamed.reserve(records.size(), records.text_bytes());
    for (const InventoryRecord r : records) {
        const auto hosts = r.hosting_server_ids();
        const auto shown = shown_name(name_parts(r, r.kind, hosts.size()), hosts, servers);
        renamed.add(r, r, {shown ? std::string_view(*shown) : r.stored_name(), r.updated_at(), r.verified_at()},
                    hosts);
    }
    records = std::move(renamed).finish();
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
