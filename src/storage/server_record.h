#pragma once

// Servers as they are read. A list keeps the texts of all its servers in one
// pool (shared by the lists of one read) and per server its id, where its
// texts begin and how many tags it has. A server is handed out as a view for
// the call at hand; what keeps one longer keeps its list (a row of the
// server list does) or copies the texts it needs.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "storage/text_pool.h"

namespace pelvo {

// Texts of a pool, numbered one after another or listed by number: a
// server's tags or its custom values.
class PooledTexts {
public:
    class iterator {
    public:
        using iterator_concept = std::forward_iterator_tag;
        using iterator_category = std::input_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using reference = std::string_view;
        iterator() = default;
        iterator(const TextPool* pool, const TextPool::Id* ids, TextPool::Id at) : m_pool(pool), m_ids(ids), m_at(at) {}
        std::string_view operator*() const { return (*m_pool)[m_ids ? m_ids[m_at] : m_at]; }
        iterator& operator++()
        {
            ++m_at;
            return *this;
        }
        iterator operator++(int)
        {
            iterator before = *this;
            ++m_at;
            return before;
        }
        bool operator==(const iterator& other) const { return m_at == other.m_at; }

    private:
        const TextPool* m_pool = nullptr;
        const TextPool::Id* m_ids = nullptr;
        TextPool::Id m_at = 0;
    };

    PooledTexts() = default;
    PooledTexts(const TextPool* pool, TextPool::Id first, std::uint32_t count) : m_pool(pool), m_first(first), m_count(count)
    {
    }
    PooledTexts(const TextPool* pool, const TextPool::Id* ids, std::uint32_t count)
        : m_pool(pool), m_ids(count ? ids : nullptr), m_count(count)
    {
    }
    [[nodiscard]] std::size_t size() const { return m_count; }
    [[nodiscard]] bool empty() const { return m_count == 0; }
    [[nodiscard]] std::string_view operator[](std::size_t i) const
    {
        const auto at = static_cast<TextPool::Id>(i);
        return (*m_pool)[m_ids ? m_ids[at] : m_first + at];
    }
    [[nodiscard]] iterator begin() const { return {m_pool, m_ids, m_first}; }
    [[nodiscard]] iterator end() const { return {m_pool, m_ids, m_first + m_count}; }
    [[nodiscard]] std::vector<std::string> strings() const { return {begin(), end()}; }
    bool operator==(const PooledTexts& other) const;

private:
    const TextPool* m_pool = nullptr;
    const TextPool::Id* m_ids = nullptr;  // when listed; m_first is then 0
    TextPool::Id m_first = 0;
    std::uint32_t m_count = 0;
};

class ServerList;

// What a list keeps of one server besides its texts.
struct ServerEntry {
    std::int64_t id = 0;
    TextPool::Id first = 0;  // the name; the other texts follow it
    std::uint32_t tags = 0;
};

// One server of a list.
class ServerRecord {
public:
    ServerRecord(const TextPool& pool, const ServerEntry& entry, const TextPool::Id* custom_ids, std::uint32_t custom)
        : m_pool(&pool), m_entry(&entry), m_custom_ids(custom_ids), m_custom(custom)
    {
    }
    [[nodiscard]] std::int64_t id() const { return m_entry->id; }
    [[nodiscard]] std::string_view name() const { return text(kName); }
    [[nodiscard]] PooledTexts tags() const;
    [[nodiscard]] std::string_view ip_address() const { return text(kIpAddress); }
    [[nodiscard]] std::string_view ports() const { return text(kPorts); }
    [[nodiscard]] std::string_view environment() const { return text(kEnvironment); }
    [[nodiscard]] std::string_view status() const { return text(kStatus); }
    [[nodiscard]] std::string_view purpose() const { return text(kPurpose); }
    // One per custom column of the read, in column order; "" when unset.
    [[nodiscard]] PooledTexts custom_values() const;
    // Whether both are the same server of the same list.
    [[nodiscard]] bool is(const ServerRecord& other) const { return m_entry == other.m_entry; }
    // Same id and texts.
    bool operator==(const ServerRecord& other) const;

private:
    friend class ServerListBuilder;
    // The texts of a server in the pool, in this order; tags follow. Its
    // custom values are listed by number in its list.
    enum Text : TextPool::Id { kName, kIpAddress, kPorts, kEnvironment, kStatus, kPurpose, kTexts };
    [[nodiscard]] std::string_view text(Text t) const { return (*m_pool)[m_entry->first + t]; }

    const TextPool* m_pool;
    const ServerEntry* m_entry;
    const TextPool::Id* m_custom_ids;
    std::uint32_t m_custom;
};

// The fixed texts of one server, for a builder.
struct ServerTexts {
    std::string_view name;
    std::string_view ip_address;
    std::string_view ports;
    std::string_view environment;
    std::string_view status;
    std::string_view purpose;
};

class ServerList {
public:
    using iterator = PositionIterator<ServerList, ServerRecord>;

    [[nodiscard]] std::size_t size() const { return m_entries.size(); }
    [[nodiscard]] bool empty() const { return m_entries.empty(); }
    [[nodiscard]] ServerRecord operator[](std::size_t i) const
    {
        return {*m_pool, m_entries[i], m_custom_ids.data() + i * m_custom, m_custom};
    }
    [[nodiscard]] ServerRecord front() const { return (*this)[0]; }
    [[nodiscard]] iterator begin() const { return {this, 0}; }
    [[nodiscard]] iterator end() const { return {this, m_entries.size()}; }
    // The number of custom values of each server.
    [[nodiscard]] std::size_t custom_count() const { return m_custom; }
    // The position of the server with that id, if listed.
    [[nodiscard]] std::optional<std::size_t> find(std::int64_t id) const;
    bool operator==(const ServerList& other) const;

private:
    friend class ServerListBuilder;
    std::vector<ServerEntry> m_entries;
    std::uint32_t m_custom = 0;
    // Each server's custom values by number, m_custom of them a server: a
    // list read in parts keeps each text where it was first put.
    std::vector<TextPool::Id> m_custom_ids;
    // Lists of one read share it; it is never changed once they are handed out.
    std::shared_ptr<const TextPool> m_pool = std::make_shared<const TextPool>();
};

// Fills lists that share one pool. Every server gets `custom_count` custom
// values: fewer given are filled with "", more are dropped.
class ServerListBuilder {
public:
    explicit ServerListBuilder(std::size_t custom_count = 0, std::size_t lists = 1);
    template <class Tags, class Custom>
    void add(std::size_t list, std::int64_t id, const ServerTexts& texts, const Tags& tags, const Custom& custom)
    {
        const TextPool::Id first = add_texts(texts);
        std::uint32_t tag_count = 0;
        for (const auto& t : tags) {
            m_pool->add(std::string_view(t));
            ++tag_count;
        }
        std::vector<TextPool::Id>& ids = m_lists[list].m_custom_ids;
        std::size_t c = 0;
        for (const auto& v : custom) {
            if (c == m_custom)
                break;
            ids.push_back(m_pool->add(std::string_view(v)));
            ++c;
        }
        for (; c < m_custom; ++c)
            ids.push_back(empty_text());
        m_lists[list].m_entries.push_back({id, first, tag_count});
    }
    // A server whose custom values come later, one at a time with
    // `set_custom`, each straight into the pool; "" until then. Returns its
    // place in the list.
    template <class Tags>
    std::size_t add_without_custom(std::size_t list, std::int64_t id, const ServerTexts& texts, const Tags& tags)
    {
        add(list, id, texts, tags, std::span<const std::string_view>());
        return m_lists[list].m_entries.size() - 1;
    }
    void set_custom(std::size_t list, std::size_t at, std::size_t column, std::string_view value);
    // A copy of a record of another list (its custom values as many as fit).
    void add(std::size_t list, const ServerRecord& r);
    void reserve(std::size_t servers, std::size_t bytes);
    // The lists, once every server is in.
    [[nodiscard]] std::vector<ServerList> take();
    [[nodiscard]] ServerList take_one() { return std::move(take().front()); }

private:
    TextPool::Id add_texts(const ServerTexts& texts);
    // One "" for every unset value.
    TextPool::Id empty_text();

    std::uint32_t m_custom = 0;
    std::shared_ptr<TextPool> m_pool = std::make_shared<TextPool>();
    std::optional<TextPool::Id> m_empty;
    std::vector<ServerList> m_lists;
};

}  // namespace pelvo
