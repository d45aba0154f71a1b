#include "storage/servers.h"

#include <algorithm>
#include <limits>
#include <string_view>

#include "storage/custom_columns.h"
#include "storage/row_reader.h"
#include "storage/server_services.h"
#include "storage/sqlite.h"
#include "storage/tags.h"

namespace pelvo {

namespace {

// Custom values of a read, kept until their servers are read: the values
// come first so that each record is written once, whole. Server ids are
// usually close together, so the values are counted into order by id; ids
// far apart are sorted.
class StagedValues {
public:
    void reserve(std::size_t values, std::size_t bytes)
    {
        m_values.reserve(values);
        m_texts.reserve(bytes);
    }

    Status add(std::int64_t server, std::size_t column, std::string_view text)
    {
        if (m_texts.size() + text.size() > std::numeric_limits<std::uint32_t>::max() ||
            m_values.size() >= std::numeric_limits<std::uint32_t>::max())
            return fail(AppError::database(SQLITE_TOOBIG, "too many custom values to list"));
        m_min = m_values.empty() ? server : std::min(m_min, server);
        m_max = m_values.empty() ? server : std::max(m_max, server);
        m_texts.append(text);
        m_values.push_back(
            {server, static_cast<std::uint32_t>(column), static_cast<std::uint32_t>(m_texts.size())});
        return {};
    }

    // Call once, after the last value: lists the values server by server.
    void index()
    {
        if (m_values.empty())
            return;
        const auto span = static_cast<std::uint64_t>(m_max) - static_cast<std::uint64_t>(m_min);
        m_order.resize(m_values.size());
        if (span <= 4 * m_values.size() + 1024) {
            // Counted by id: m_start[i] is where server m_min + i begins in m_order.
            m_start.assign(static_cast<std::size_t>(span) + 2, 0);
            for (const Value& v : m_values)
                ++m_start[static_cast<std::size_t>(v.server - m_min) + 1];
            for (std::size_t i = 1; i < m_start.size(); ++i)
                m_start[i] += m_start[i - 1];
            std::vector<std::uint32_t> next(m_start.begin(), m_start.end() - 1);
            for (std::uint32_t v = 0; v < m_values.size(); ++v)
                m_order[next[static_cast<std::size_t>(m_values[v].server - m_min)]++] = v;
        } else {
            for (std::uint32_t v = 0; v < m_values.size(); ++v)
                m_order[v] = v;
            std::stable_sort(m_order.begin(), m_order.end(),
                             [&](std::uint32_t a, std::uint32_t b) { return m_values[a].server < m_values[b].server; });
        }
    }

    // Puts a server's values at their columns of `out`, as views into this stage.
    void place(std::int64_t server, std::vector<std::string_view>& out) const
    {
        if (!m_start.empty()) {
            if (server < m_min)
                return;
            const auto at = static_cast<std::uint64_t>(server) - static_cast<std::uint64_t>(m_min);
            if (at + 1 >= m_start.size())
                return;
            for (std::uint32_t k = m_start[static_cast<std::size_t>(at)]; k < m_start[static_cast<std::size_t>(at) + 1];
                 ++k)
                put(m_order[k], out);
            return;
        }
        auto it = std::lower_bound(m_order.begin(), m_order.end(), server,
                                   [&](std::uint32_t v, std::int64_t id) { return m_values[v].server < id; });
        for (; it != m_order.end() && m_values[*it].server == server; ++it)
            put(*it, out);
    }

private:
    void put(std::uint32_t v, std::vector<std::string_view>& out) const
    {
        const std::uint32_t begin = v == 0 ? 0 : m_values[v - 1].end;
        out[m_values[v].column] = std::string_view(m_texts).substr(begin, m_values[v].end - begin);
    }

    struct Value {
        std::int64_t server;
        std::uint32_t column;
        std::uint32_t end;  // in m_texts; the value starts where the one before it ends
    };
    std::string m_texts;
    std::vector<Value> m_values;
    std::vector<std::uint32_t> m_order;  // the values in server order
    std::int64_t m_min = 0, m_max = 0;  // server ids
    std::vector<std::uint32_t> m_start;  // close ids: by id - m_min, the server's first place in m_order
};

// What an earlier read held of custom values: room for as much again.
void reserve_like(StagedValues& values, const ServerListRead& earlier)
{
    std::size_t count = 0, bytes = 0;
    for (const auto* list : {&earlier.active, &earlier.hidden})
        for (const ServerRecord& r : *list) {
            const auto custom = r.custom_values();
            if (custom.empty())
                continue;
            const std::string_view last = custom[custom.size() - 1];
            count += custom.size();
            bytes += static_cast<std::size_t>(last.data() + last.size() - custom[0].data());
        }
    values.reserve(count, bytes);
}

// A list read into records of an earlier read: the records beyond it go, as
// does room far beyond it.
void fit(std::vector<ServerRecord>& list, std::size_t n)
{
    list.resize(n);
    if (list.capacity() > n + n / 4 + 16)
        list.shrink_to_fit();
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
            std::string_view name;
            if (auto r = db::read_column(row, 0, id); !r)
                return r;
            if (auto r = db::read_column(row, 1, name); !r)
                return r;
            column_ids.push_back(id);
            if (n == read.column_names.size())
                read.column_names.emplace_back();
            read.column_names[n++].assign(name);
            return {};
        });
        if (!walked)
            return fail(walked.error());
        read.column_names.resize(n);
    }

    StagedValues values;
    if (!column_ids.empty()) {
        // Column ids are few: a sorted table of (id, position) finds them.
        std::vector<std::pair<std::int64_t, std::size_t>> columns;
        columns.reserve(column_ids.size());
        for (std::size_t i = 0; i < column_ids.size(); ++i)
            columns.emplace_back(column_ids[i], i);
        std::sort(columns.begin(), columns.end());
        reserve_like(values, read);

        auto st = db::Statement::prepare(db, kServerListValuesSql);
        if (!st)
            return fail(st.error());
        auto walked = db::for_each_row(*st, [&](db::Statement& row) -> Status {
            std::int64_t server_id = 0, column_id = 0;
            std::string_view value;
            if (auto r = db::read_column(row, 0, server_id); !r)
                return r;
            if (auto r = db::read_column(row, 1, column_id); !r)
                return r;
            const auto column =
                std::lower_bound(columns.begin(), columns.end(), std::pair{column_id, std::size_t{0}});
            if (column == columns.end() || column->first != column_id)
                return {};  // a hidden column
            if (auto r = db::read_column(row, 2, value); !r)
                return r;
            return values.add(server_id, column->second, value);
        });
        if (!walked)
            return fail(walked.error());
        values.index();
    }

    auto st = db::Statement::prepare(db, kServerListServersSql);
    if (!st)
        return fail(st.error());
    ServerTexts texts;
    std::string_view tags;
    std::size_t count[2] = {0, 0};  // active, hidden
    auto walked = db::for_each_row(*st, [&](db::Statement& row) -> Status {
        std::int64_t hidden = 0, id = 0;
        if (auto r = db::read_column(row, 8, hidden); !r)
            return r;
        Status r = db::read_column(row, 0, id);
        int col = 1;
        for (std::string_view* field : {&texts.name, &tags, &texts.ip_address, &texts.ports, &texts.environment,
                                        &texts.status, &texts.purpose})
            if (r)
                r = db::read_column(row, col++, *field);
        if (!r)
            return r;
        assign_stored_tags(tags, texts.tags);
        texts.custom_values.assign(column_ids.size(), std::string_view());
        if (!column_ids.empty())
            values.place(id, texts.custom_values);
        auto& list = hidden != 0 ? read.hidden : read.active;
        std::size_t& n = count[hidden != 0 ? 1 : 0];
        if (n == list.size())
            list.emplace_back();
        list[n++].assign(id, texts);
        return {};
    });
    if (!walked)
        return fail(walked.error());
    fit(read.active, count[0]);
    fit(read.hidden, count[1]);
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
