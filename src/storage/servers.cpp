#include "storage/servers.h"

#include <algorithm>
#include <unordered_map>

#include "storage/custom_columns.h"
#include "storage/row_reader.h"
#include "storage/server_services.h"
#include "storage/sqlite.h"
#include "storage/tags.h"

namespace pelvo {

namespace {

// Where each server of a read landed: its list and its index there. Ids are
// usually dense, so a table by id serves; scattered ids use a hash map.
class ServerSlots {
public:
    void add(std::int64_t id, bool hidden, std::size_t index) { m_entries.push_back({id, slot(hidden, index)}); }

    void build()
    {
        if (m_entries.empty())
            return;
        auto [lo, hi] = std::minmax_element(m_entries.begin(), m_entries.end(),
                                            [](const Entry& a, const Entry& b) { return a.id < b.id; });
        m_min = lo->id;
        const auto span = static_cast<std::uint64_t>(hi->id) - static_cast<std::uint64_t>(lo->id);
        if (span <= 4 * m_entries.size() + 1024) {
            m_dense.assign(static_cast<std::size_t>(span) + 1, kNone);
            for (const auto& e : m_entries)
                m_dense[static_cast<std::size_t>(e.id - m_min)] = e.slot;
        } else {
            m_sparse.reserve(m_entries.size());
            for (const auto& e : m_entries)
                m_sparse.emplace(e.id, e.slot);
        }
        m_entries = {};
    }

    // The slot of a server id, or kNone.
    [[nodiscard]] std::uint64_t find(std::int64_t id) const
    {
        if (!m_dense.empty()) {
            if (id < m_min)
                return kNone;
            const auto at = static_cast<std::uint64_t>(id) - static_cast<std::uint64_t>(m_min);
            return at < m_dense.size() ? m_dense[static_cast<std::size_t>(at)] : kNone;
        }
        auto it = m_sparse.find(id);
        return it == m_sparse.end() ? kNone : it->second;
    }

    static constexpr std::uint64_t kNone = ~std::uint64_t{0};
    static std::uint64_t slot(bool hidden, std::size_t index) { return (std::uint64_t{index} << 1) | (hidden ? 1 : 0); }

private:
    struct Entry {
        std::int64_t id;
        std::uint64_t slot;
    };
    std::vector<Entry> m_entries;
    std::int64_t m_min = 0;
    std::vector<std::uint64_t> m_dense;
    std::unordered_map<std::int64_t, std::uint64_t> m_sparse;
};

// The server list reads every server and value on each refresh: columns go
// straight into their fields, checked as the row reader checks them. One
// call fetches a column's value; reading it through the value is safe as
// each connection serves one thread.
Status text_into(const db::Statement& st, int col, std::string& out)
{
    sqlite3_value* v = sqlite3_column_value(st.get(), col);
    switch (sqlite3_value_type(v)) {
    case SQLITE_TEXT:
        out.assign(reinterpret_cast<const char*>(sqlite3_value_text(v)),
                   static_cast<std::size_t>(sqlite3_value_bytes(v)));
        return {};
    case SQLITE_BLOB: out.clear(); return {};
    default: return fail(db::column_error(col, "text"));
    }
}

Status int_into(const db::Statement& st, int col, std::int64_t& out)
{
    sqlite3_value* v = sqlite3_column_value(st.get(), col);
    if (sqlite3_value_type(v) != SQLITE_INTEGER)
        return fail(db::column_error(col, "an integer"));
    out = sqlite3_value_int64(v);
    return {};
}

}  // namespace

Result<ServerListRead> read_server_list(sqlite3* db)
{
    ServerListRead read;
    if (auto r = read_server_list_into(db, read); !r)
        return fail(r.error());
    return read;
}

Status read_server_list_into(sqlite3* db, ServerListRead& read)
{
    std::vector<std::int64_t> column_ids;
    {
        auto st = db::Statement::prepare(db, kServerListColumnsSql);
        if (!st)
            return fail(st.error());
        std::size_t n = 0;
        auto walked = db::for_each_row(*st, [&](db::Statement& row) -> Status {
            std::int64_t id = 0;
            if (n == read.column_names.size())
                read.column_names.emplace_back();
            if (auto r = int_into(row, 0, id); !r)
                return r;
            column_ids.push_back(id);
            return text_into(row, 1, read.column_names[n++]);
        });
        if (!walked)
            return fail(walked.error());
        read.column_names.resize(n);
    }

    ServerSlots slots;
    {
        auto st = db::Statement::prepare(db, kServerListServersSql);
        if (!st)
            return fail(st.error());
        std::string tags;
        std::size_t count[2] = {0, 0};  // active, hidden
        auto walked = db::for_each_row(*st, [&](db::Statement& row) -> Status {
            std::int64_t hidden = 0;
            if (auto r = int_into(row, 8, hidden); !r)
                return r;
            auto& list = hidden != 0 ? read.hidden : read.active;
            std::size_t& n = count[hidden != 0 ? 1 : 0];
            if (n == list.size())
                list.emplace_back();
            ServerRecord& s = list[n];
            Status r = int_into(row, 0, s.id);
            int col = 1;
            for (std::string* field : {&s.name, &tags, &s.ip_address, &s.ports, &s.environment, &s.status, &s.purpose})
                if (r)
                    r = text_into(row, col++, *field);
            if (!r)
                return r;
            assign_stored_tags(tags, s.tags);
            s.custom_values.resize(column_ids.size());
            for (auto& v : s.custom_values)
                v.clear();
            slots.add(s.id, hidden != 0, n++);
            return {};
        });
        if (!walked)
            return fail(walked.error());
        read.active.resize(count[0]);
        read.hidden.resize(count[1]);
    }
    if (column_ids.empty())
        return {};
    slots.build();

    // Column ids are few: a sorted table of (id, position) finds them.
    std::vector<std::pair<std::int64_t, std::size_t>> columns;
    columns.reserve(column_ids.size());
    for (std::size_t i = 0; i < column_ids.size(); ++i)
        columns.emplace_back(column_ids[i], i);
    std::sort(columns.begin(), columns.end());

    auto st = db::Statement::prepare(db, kServerListValuesSql);
    if (!st)
        return fail(st.error());
    auto walked = db::for_each_row(*st, [&](db::Statement& row) -> Status {
        std::int64_t server_id = 0, column_id = 0;
        if (auto r = int_into(row, 0, server_id); !r)
            return r;
        if (auto r = int_into(row, 1, column_id); !r)
            return r;
        const auto column = std::lower_bound(columns.begin(), columns.end(), std::pair{column_id, std::size_t{0}});
        if (column == columns.end() || column->first != column_id)
            return {};  // a hidden column
        const std::uint64_t slot = slots.find(server_id);
        if (slot == ServerSlots::kNone)
            return {};
        auto& list = (slot & 1) ? read.hidden : read.active;
        return text_into(row, 2, list[static_cast<std::size_t>(slot >> 1)].custom_values[column->second]);
    });
    if (!walked)
        return fail(walked.error());
    return {};
}

Result<std::vector<ServerRecord>> list_servers_with_custom_values(sqlite3* db, bool hidden)
{
    auto read = read_server_list(db);
    if (!read)
        return fail(read.error());
    return std::move(hidden ? read->hidden : read->active);
}

Result<std::int64_t> save_server(sqlite3* db, bool update, std::int64_t id, const ServerInput& input,
                                 const std::optional<ResponsibilityInfo>& context)
{
    auto valid = validate_server_input(input);
    if (!valid)
        return fail(validation_failure(valid.error()));
    const ServerInput& s = *valid;
    std::string tags = join_tags(s.tags);

    auto tx = db::Transaction::begin(db);
    if (!tx)
        return fail(tx.error());

    if (update) {
        auto r = db::execute(db,
                             "UPDATE server_records SET name=?1,purpose=?2,tags=?3,ip_address=?4,ports=?5,"
                             "environment=?6,status=?7,updated_at=CURRENT_TIMESTAMP\n"
                             "                 WHERE id=?8 AND archived_at IS NULL",
                             s.name, s.purpose, tags, s.ip_address, s.ports, s.environment, s.status, id);
        if (!r)
            return fail(r.error());
        if (sqlite3_changes(db) != 1)
            return fail(AppError::refused(kServerGoneText));
    } else {
        auto r = db::execute(db,
                             "INSERT INTO server_records (name,purpose,tags,ip_address,ports,environment,status,position)\n"
                             "                 VALUES (?1,?2,?3,?4,?5,?6,?7,(SELECT COALESCE(MAX(position),-1)+1 FROM "
                             "server_records))",
                             s.name, s.purpose, tags, s.ip_address, s.ports, s.environment, s.status);
        if (!r)
            return fail(r.error());
        id = sqlite3_last_insert_rowid(db);
        if (auto d = db::execute(db,
                                 "INSERT INTO server_custom_values(server_id,column_id,value)\n"
                                 "         SELECT ?1,id,default_value FROM server_custom_columns\n"
                                 "         WHERE hidden_at IS NULL AND trim(default_value)<>''\n"
                                 "         ON CONFLICT(server_id,column_id) DO NOTHING",
                                 id);
            !d)
            return fail(d.error());
        if (auto p = sync_server_services(db, id, true); !p)
            return fail(p.error());
    }

    if (auto c = save_asset_context(db, "server", id, context); !c)
        return fail(c.error());
    if (auto c = tx->commit(); !c)
        return fail(c.error());
    return id;
}

Result<std::optional<ServerIdentity>> find_server_identity(sqlite3* db, std::int64_t id)
{
    return db::query_first<ServerIdentity>(
        db, "SELECT name,ip_address FROM server_records WHERE id=?1",
        [](db::Statement& st) { return ServerIdentity{st.text(0), st.text(1)}; }, id);
}

Result<std::optional<std::string>> stored_server_ports(sqlite3* db, std::int64_t id)
{
    return db::query_text(db, "SELECT ports FROM server_records WHERE id=?1", id);
}

Status hide_server(sqlite3* db, std::int64_t id)
{
    return db::execute(db,
                       "UPDATE server_records SET archived_at=CURRENT_TIMESTAMP,updated_at=CURRENT_TIMESTAMP "
                       "WHERE id=?1 AND archived_at IS NULL",
                       id);
}

Status restore_server(sqlite3* db, std::int64_t id)
{
    return db::execute(db,
                       "UPDATE server_records SET archived_at=NULL,updated_at=CURRENT_TIMESTAMP "
                       "WHERE id=?1 AND archived_at IS NOT NULL",
                       id);
}

}  // namespace pelvo
