#include "operational/asset_context_list.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <stdexcept>
#include <tuple>

#include "storage/row_reader.h"

namespace pelvo {

namespace {

AssetContextTexts::Stamp stamp_of(std::string_view text) { return {std::hash<std::string_view>{}(text), text.size()}; }

}  // namespace

AssetContextRecord AssetContextView::record() const
{
    AssetContextRecord r;
    r.resource_type = resource_type;
    r.resource_id = resource_id;
    r.context.owner = context.owner;
    r.context.backup_contact = context.backup_contact;
    r.context.environment = context.environment;
    r.context.documentation = context.documentation;
    r.context.documentation_state = context.documentation_state;
    r.context.source = context.source;
    if (verified_at)
        r.verified_at = std::string(*verified_at);
    r.verified_by = verified_by;
    r.review_due = review_due;
    return r;
}

std::optional<std::size_t> AssetContextMap::type_index(std::string_view type) const
{
    return type_index(*m_pool, type);
}

std::optional<std::size_t> AssetContextMap::type_index(const TextPool& pool, std::string_view type) const
{
    for (std::size_t i = 0; i < m_types.size(); ++i)
        if (pool[m_types[i]] == type)
            return i;
    return std::nullopt;
}

std::size_t AssetContextMap::add_type(TextPool& pool, std::string_view type)
{
    if (auto i = type_index(pool, type))
        return *i;
    if (m_types.size() > std::numeric_limits<std::uint8_t>::max())
        throw std::length_error("too many resource types");
    m_types.push_back(pool.add(type));
    return m_types.size() - 1;
}

std::size_t AssetContextMap::lower_bound(std::size_t type, std::int64_t id) const
{
    const auto it = std::lower_bound(m_entries.begin(), m_entries.end(), std::pair{type, id},
                                     [](const Entry& e, const std::pair<std::size_t, std::int64_t>& key) {
                                         return std::pair<std::size_t, std::int64_t>{e.type, e.id} < key;
                                     });
    return static_cast<std::size_t>(it - m_entries.begin());
}

AssetContextView AssetContextMap::view(const Entry& e) const
{
    const TextPool& pool = *m_pool;
    AssetContextView v;
    v.texts = m_pool;
    v.resource_type = pool[m_types[e.type]];
    v.resource_id = e.id;
    v.context.owner = pool[e.first];
    v.context.backup_contact = pool[e.first + 1];
    v.context.environment = pool[e.first + 2];
    v.context.documentation = pool[e.first + 3];
    v.context.documentation_state = e.documentation_state;
    v.context.source = pool[e.first + 4];
    if (e.has_verified_at)
        v.verified_at = pool[e.first + 5];
    v.verified_by = pool[e.first + 6];
    v.review_due = e.review_due;
    v.unreadable = e.unreadable;
    return v;
}

AssetContextMap::Entry AssetContextMap::make_entry(TextPool& pool, std::size_t type, std::int64_t id,
                                                   const AssetContextView& t)
{
    Entry e;
    e.id = id;
    e.type = static_cast<std::uint8_t>(type);
    e.documentation_state = t.context.documentation_state;
    e.has_verified_at = t.verified_at.has_value();
    e.review_due = t.review_due;
    e.unreadable = t.unreadable;
    e.first = static_cast<TextPool::Id>(pool.size());
    for (std::string_view s : {t.context.owner, t.context.backup_contact, t.context.environment,
                               t.context.documentation, t.context.source, t.verified_at.value_or(std::string_view()),
                               t.verified_by})
        pool.add(s);
    return e;
}

std::optional<AssetContextView> AssetContextMap::find(std::string_view resource_type, std::int64_t resource_id) const
{
    const auto type = type_index(resource_type);
    if (!type)
        return std::nullopt;
    const std::size_t at = lower_bound(*type, resource_id);
    if (at == m_entries.size() || m_entries[at].type != *type || m_entries[at].id != resource_id)
        return std::nullopt;
    return view(m_entries[at]);
}

void AssetContextMap::insert_or_assign(const AssetRef& key, const AssetContextRecord& record)
{
    AssetContextView t;
    t.context = {record.context.owner,         record.context.backup_contact, record.context.environment,
                 record.context.documentation, record.context.documentation_state, record.context.source};
    if (record.verified_at)
        t.verified_at = *record.verified_at;
    t.verified_by = record.verified_by;
    t.review_due = record.review_due;
    // Views handed out keep the old pool; the list moves to a copy.
    auto pool = std::make_shared<TextPool>(*m_pool);
    const std::size_t type = add_type(*pool, key.resource_type);
    const Entry e = make_entry(*pool, type, key.resource_id, t);
    m_pool = std::move(pool);
    const std::size_t at = lower_bound(type, key.resource_id);
    if (at < m_entries.size() && m_entries[at].type == type && m_entries[at].id == key.resource_id)
        m_entries[at] = e;
    else
        m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(at), e);
}

// Fills a list from the query's rows, which come ordered by asset.
class AssetContextReader {
public:
    AssetContextReader(const AssetContextMap& previous, const AssetContextTexts& texts)
        : m_previous(previous), m_texts(texts)
    {
    }

    // `count` is the number of rows the query will step.
    Result<AssetContextMap> read(db::Statement& st, std::size_t count, AssetContextTexts& out,
                                 std::string_view only_type)
    {
        AssetContextMap map;
        auto pool = std::make_shared<TextPool>();
        // Sized up front (the pool after the previous read), so that nothing
        // grows by doubling.
        map.m_entries.reserve(count);
        pool->reserve(count * AssetContextMap::kTexts, m_previous.m_pool->byte_size());
        out.stamps.reserve(count);
        const bool kept = m_texts.stamps.size() == m_previous.m_entries.size();
        bool ordered = true;
        auto walked = db::for_each_row(st, [&](const db::Statement& row) -> Status {
            std::string_view type, data;
            std::int64_t id = 0;
            AssetContextView t;
            if (auto s = db::read_row(row, type, id, data, t.verified_at, t.verified_by, t.review_due); !s)
                return fail(s.error());
            if (!only_type.empty() && type != only_type)
                return {};
            const auto stamp = stamp_of(data);
            std::optional<AssetContextView> before;
            if (kept)
                if (const auto p = m_previous.type_index(type)) {
                    const std::size_t at = m_previous.lower_bound(*p, id);
                    if (at < m_previous.m_entries.size() && m_previous.m_entries[at].type == *p &&
                        m_previous.m_entries[at].id == id && m_texts.stamps[at] == stamp)
                        before = m_previous.view(m_previous.m_entries[at]);
                }
            Result<AssetContext> parsed = AssetContext{};
            if (before) {
                t.context = before->context;
                t.unreadable = before->unreadable;
            } else {
                // Opening the workspace names an unreadable context; lists show it empty.
                parsed = parse_asset_context(data);
                t.unreadable = !parsed;
                if (parsed)
                    t.context = {parsed->owner,         parsed->backup_contact,       parsed->environment,
                                 parsed->documentation, parsed->documentation_state, parsed->source};
            }
            const std::size_t type_at = map.add_type(*pool, type);
            const auto e = AssetContextMap::make_entry(*pool, type_at, id, t);
            if (!map.m_entries.empty()) {
                const auto& last = map.m_entries.back();
                ordered = ordered && std::tie(last.type, last.id) < std::tie(e.type, e.id);
            }
            map.m_entries.push_back(e);
            out.stamps.push_back(stamp);
            return {};
        });
        if (!walked)
            return fail(walked.error());
        if (!ordered)
            sort(map, out);
        pool->shrink_to_fit();
        map.m_pool = std::move(pool);
        return map;
    }

private:
    // Types first seen out of their order, or a database that sorts its
    // texts otherwise: order by (type, id), the last of a key winning.
    static void sort(AssetContextMap& map, AssetContextTexts& out)
    {
        std::vector<std::size_t> order(map.m_entries.size());
        for (std::size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        const auto& entries = map.m_entries;
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return std::tie(entries[a].type, entries[a].id) < std::tie(entries[b].type, entries[b].id);
        });
        std::vector<AssetContextMap::Entry> sorted;
        std::vector<AssetContextTexts::Stamp> stamps;
        sorted.reserve(order.size());
        stamps.reserve(order.size());
        for (std::size_t i : order) {
            if (!sorted.empty() && sorted.back().type == entries[i].type && sorted.back().id == entries[i].id) {
                sorted.back() = entries[i];
                stamps.back() = out.stamps[i];
                continue;
            }
            sorted.push_back(entries[i]);
            stamps.push_back(out.stamps[i]);
        }
        map.m_entries = std::move(sorted);
        out.stamps = std::move(stamps);
    }

    const AssetContextMap& m_previous;
    const AssetContextTexts& m_texts;
};

Result<AssetContextMap> list_asset_contexts(sqlite3* db, std::string_view utc_now)
{
    AssetContextTexts texts;
    return list_asset_contexts(db, utc_now, {}, texts);
}

Result<AssetContextMap> list_asset_contexts(sqlite3* db, std::string_view utc_now, const AssetContextMap& previous,
                                            AssetContextTexts& texts, std::string_view only_type)
{
    auto count = only_type.empty()
                     ? db::query_int64(db, "SELECT COUNT(*) FROM asset_context")
                     : db::query_int64(db, "SELECT COUNT(*) FROM asset_context WHERE resource_type=?1", only_type);
    if (!count)
        return fail(count.error());
    auto st = db::Statement::prepare(db, kAssetContextListSql);
    if (!st)
        return fail(st.error());
    st->bind(1, utc_now);
    AssetContextTexts read_texts;
    const auto rows = static_cast<std::size_t>(std::max<std::int64_t>(count->value_or(0), 0));
    auto map = AssetContextReader(previous, texts).read(*st, rows, read_texts, only_type);
    if (!map)
        return fail(map.error());
    texts = std::move(read_texts);
    return map;
}

Result<AssetContextMap> list_asset_context_of(sqlite3* db, std::string_view utc_now, std::string_view resource_type,
                                              std::int64_t resource_id)
{
    auto st = db::Statement::prepare(db, kAssetContextOfSql);
    if (!st)
        return fail(st.error());
    st->bind_all(utc_now, resource_type, resource_id);
    const AssetContextMap none;
    const AssetContextTexts no_texts;
    AssetContextTexts read_texts;
    return AssetContextReader(none, no_texts).read(*st, 1, read_texts, {});
}

std::optional<AssetContextView> find_asset_context(const AssetContextMap& map, std::string_view resource_type,
                                                   std::int64_t resource_id)
{
    return map.find(resource_type, resource_id);
}

}  // namespace pelvo
