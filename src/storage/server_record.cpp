/*
 * Compares servers and lists by content, and fills lists whose texts sit in one shared pool. The
 * builder adds texts and records their numbers; take() then hands the lists out and leaves the
 * pool to them.
 */
#include "storage/server_record.h"

#include <algorithm>

namespace pelvo {

// Compares the texts, not their numbers, so equal content in different pools matches.
bool PooledTexts::operator==(const PooledTexts& other) const
{
    return std::ranges::equal(*this, other);
}

// With first at 10, the six fixed texts are 10 to 15 and the tags start at 16. Nothing else may
// enter the pool between them.
PooledTexts ServerRecord::tags() const { return {m_pool, m_entry->first + kTexts, m_entry->tags}; }

PooledTexts ServerRecord::custom_values() const { return {m_pool, m_custom_ids, m_custom}; }

bool ServerRecord::operator==(const ServerRecord& other) const
{
    return id() == other.id() && name() == other.name() && ip_address() == other.ip_address() &&
           ports() == other.ports() && environment() == other.environment() && status() == other.status() &&
           purpose() == other.purpose() && tags() == other.tags() && custom_values() == other.custom_values();
}

std::optional<std::size_t> ServerList::find(std::int64_t id) const
{
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].id == id)
            return i;
    return std::nullopt;
}

// The column count is compared separately because two empty lists can still differ in it.
bool ServerList::operator==(const ServerList& other) const
{
    return m_custom == other.m_custom && std::ranges::equal(*this, other);
}

ServerListBuilder::ServerListBuilder(std::size_t custom_count, std::size_t lists)
    : m_custom(static_cast<std::uint32_t>(custom_count)), m_lists(lists)
{
    for (ServerList& list : m_lists) {
        list.m_custom = m_custom;
        list.m_pool = m_pool;
    }
}

// The order must match ServerRecord::Text, which finds each text by its distance from the name.
TextPool::Id ServerListBuilder::add_texts(const ServerTexts& t)
{
    const TextPool::Id first = m_pool->add(t.name);
    m_pool->add(t.ip_address);
    m_pool->add(t.ports);
    m_pool->add(t.environment);
    m_pool->add(t.status);
    m_pool->add(t.purpose);
    return first;
}

// Added on first need, then reused by every unset value.
TextPool::Id ServerListBuilder::empty_text()
{
    if (!m_empty)
        m_empty = m_pool->add({});
    return *m_empty;
}

// With 3 custom columns, column 1 of the server at 2 is slot 7. A column past the count would land
// in the next server's slots.
void ServerListBuilder::set_custom(std::size_t list, std::size_t at, std::size_t column, std::string_view value)
{
    m_lists[list].m_custom_ids[at * m_custom + column] = value.empty() ? empty_text() : m_pool->add(value);
}

void ServerListBuilder::add(std::size_t list, const ServerRecord& r)
{
    add(list, r.id(),
        ServerTexts{r.name(), r.ip_address(), r.ports(), r.environment(), r.status(), r.purpose()}, r.tags(),
        r.custom_values());
}

void ServerListBuilder::reserve(std::size_t servers, std::size_t bytes)
{
    m_pool->reserve(servers * (ServerRecord::kTexts + m_custom + 3), bytes);
}

// The fresh pool keeps later adds away from the lists handed out, and m_empty is reset because its
// number belongs to the old pool. No lists remain afterwards, so filling more needs a new builder.
std::vector<ServerList> ServerListBuilder::take()
{
    m_pool->shrink_to_fit();
    for (ServerList& list : m_lists) {
        list.m_entries.shrink_to_fit();
        list.m_custom_ids.shrink_to_fit();
    }
    std::vector<ServerList> lists = std::move(m_lists);
    m_lists.clear();
    m_pool = std::make_shared<TextPool>();
    m_empty.reset();
    return lists;
}

}  // namespace pelvo
