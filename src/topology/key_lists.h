#pragma once

// Key text -> key texts, each list in byte order without repeats, held
// compactly: every key once in a sorted pool, the lists as positions into
// it. The map's adjacency has tens of thousands of pairs, so it keeps no
// string per pair and no node per key.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pelvo {

class KeyLists {
public:
    // The keys of one list.
    class List {
    public:
        class iterator {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = std::string;
            using difference_type = std::ptrdiff_t;
            using pointer = const std::string*;
            using reference = const std::string&;

            iterator() = default;
            iterator(const std::vector<std::string>* pool, const std::uint32_t* at) : m_pool(pool), m_at(at) {}
            reference operator*() const { return (*m_pool)[*m_at]; }
            pointer operator->() const { return &(*m_pool)[*m_at]; }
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
            const std::vector<std::string>* m_pool = nullptr;
            const std::uint32_t* m_at = nullptr;
        };

        List() = default;
        List(const std::vector<std::string>* pool, const std::uint32_t* first, const std::uint32_t* last)
            : m_pool(pool), m_first(first), m_last(last)
        {
        }
        [[nodiscard]] iterator begin() const { return {m_pool, m_first}; }
        [[nodiscard]] iterator end() const { return {m_pool, m_last}; }
        [[nodiscard]] bool empty() const { return m_first == m_last; }
        [[nodiscard]] std::size_t size() const { return static_cast<std::size_t>(m_last - m_first); }
        [[nodiscard]] std::vector<std::string> keys() const { return {begin(), end()}; }

    private:
        const std::vector<std::string>* m_pool = nullptr;
        const std::uint32_t* m_first = nullptr;
        const std::uint32_t* m_last = nullptr;
    };

    // One key with its (non-empty) list.
    struct Item {
        const std::string& first;
        List second;
    };

    // Over the keys that have a list, in byte order.
    class iterator {
    public:
        iterator(const KeyLists* owner, std::size_t at) : m_owner(owner), m_at(at) { skip_empty(); }
        Item operator*() const { return {m_owner->pool()[m_at], m_owner->list_at(m_at)}; }
        iterator& operator++()
        {
            ++m_at;
            skip_empty();
            return *this;
        }
        bool operator==(const iterator& other) const { return m_at == other.m_at; }

    private:
        void skip_empty()
        {
            while (m_at < m_owner->pool().size() && m_owner->m_offsets[m_at] == m_owner->m_offsets[m_at + 1])
                ++m_at;
        }
        const KeyLists* m_owner;
        std::size_t m_at;
    };

    KeyLists() = default;
    // From (key, listed key) pairs in any order; repeats count once.
    explicit KeyLists(std::vector<std::pair<std::string, std::string>> pairs);
    KeyLists(std::initializer_list<std::pair<std::string, std::vector<std::string>>> lists);

    // The same pairs with each key and listed key swapped, over the same
    // pool of keys.
    [[nodiscard]] KeyLists reversed() const;

    // The list of `key`, empty when it has none.
    [[nodiscard]] List of(std::string_view key) const;
    [[nodiscard]] iterator begin() const { return {this, 0}; }
    [[nodiscard]] iterator end() const { return {this, pool().size()}; }
    [[nodiscard]] bool empty() const { return m_items.empty(); }

    bool operator==(const KeyLists& other) const;

private:
    [[nodiscard]] List list_at(std::size_t at) const
    {
        return {&pool(), m_items.data() + m_offsets[at], m_items.data() + m_offsets[at + 1]};
    }

    [[nodiscard]] const std::vector<std::string>& pool() const
    {
        static const std::vector<std::string> none;
        return m_pool ? *m_pool : none;
    }

    // Every key named, sorted; shared with the reversed lists.
    std::shared_ptr<const std::vector<std::string>> m_pool;
    std::vector<std::uint32_t> m_offsets;  // per pool key, where its list starts; one more at the end
    std::vector<std::uint32_t> m_items;    // pool positions, each list ascending
};

}  // namespace pelvo
