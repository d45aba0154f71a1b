#pragma once

// Many short texts back to back in one buffer, each found by its number:
// thousands of records cost a few allocations instead of one per text.
// A pool is filled once and then only read; whoever hands out views of it
// shares it (`std::shared_ptr<const TextPool>`), and a view stays valid for
// as long as its holder keeps that pointer.

#include <cstddef>
#include <compare>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace pelvo {

class TextPool {
public:
    using Id = std::uint32_t;

    // The number of the text added.
    Id add(std::string_view text)
    {
        m_bytes.append(text);
        m_ends.push_back(static_cast<std::uint32_t>(m_bytes.size()));
        return static_cast<Id>(m_ends.size() - 1);
    }
    [[nodiscard]] std::string_view operator[](Id id) const
    {
        const std::uint32_t begin = id == 0 ? 0 : m_ends[id - 1];
        return std::string_view(m_bytes).substr(begin, m_ends[id] - begin);
    }
    [[nodiscard]] std::size_t size() const { return m_ends.size(); }
    [[nodiscard]] bool empty() const { return m_ends.empty(); }
    // The bytes of all texts together.
    [[nodiscard]] std::size_t byte_size() const { return m_bytes.size(); }
    void reserve(std::size_t texts, std::size_t bytes)
    {
        m_ends.reserve(texts);
        m_bytes.reserve(bytes);
    }
    // Gives back what growing left over, once the pool is full. A little
    // slack stays: giving it back copies the whole pool once more.
    void shrink_to_fit()
    {
        m_ends.shrink_to_fit();
        if (m_bytes.capacity() - m_bytes.size() > m_bytes.size() / 8)
            m_bytes.shrink_to_fit();
    }

private:
    std::string m_bytes;
    // Four bytes a text: a pool stays far below 4 GiB.
    std::vector<std::uint32_t> m_ends;
};

// Walks a list of records read by position (`list[i]` gives a record by
// value), as the lists kept on a pool hand them out.
template <class List, class Record>
class PositionIterator {
public:
    using iterator_category = std::random_access_iterator_tag;
    using iterator_concept = std::random_access_iterator_tag;
    using value_type = Record;
    using difference_type = std::ptrdiff_t;
    using reference = Record;
    struct Arrow {
        Record record;
        const Record* operator->() const { return &record; }
    };

    PositionIterator() = default;
    PositionIterator(const List* list, std::size_t at) : m_list(list), m_at(at) {}
    Record operator*() const { return (*m_list)[m_at]; }
    Arrow operator->() const { return {**this}; }
    Record operator[](difference_type n) const { return (*m_list)[m_at + n]; }
    PositionIterator& operator++() { ++m_at; return *this; }
    PositionIterator operator++(int) { auto was = *this; ++m_at; return was; }
    PositionIterator& operator--() { --m_at; return *this; }
    PositionIterator operator--(int) { auto was = *this; --m_at; return was; }
    PositionIterator& operator+=(difference_type n) { m_at += n; return *this; }
    PositionIterator& operator-=(difference_type n) { m_at -= n; return *this; }
    friend PositionIterator operator+(PositionIterator i, difference_type n) { return i += n; }
    friend PositionIterator operator+(difference_type n, PositionIterator i) { return i += n; }
    friend PositionIterator operator-(PositionIterator i, difference_type n) { return i -= n; }
    friend difference_type operator-(const PositionIterator& a, const PositionIterator& b)
    {
        return static_cast<difference_type>(a.m_at) - static_cast<difference_type>(b.m_at);
    }
    friend bool operator==(const PositionIterator& a, const PositionIterator& b) { return a.m_at == b.m_at; }
    friend auto operator<=>(const PositionIterator& a, const PositionIterator& b) { return a.m_at <=> b.m_at; }

private:
    const List* m_list = nullptr;
    std::size_t m_at = 0;
};

}  // namespace pelvo
