#pragma once

// Many short texts back to back in one buffer, each found by its number:
// thousands of records cost a few allocations instead of one per text.
// A pool is filled once and then only read; whoever hands out views of it
// shares it (`std::shared_ptr<const TextPool>`), and a view stays valid for
// as long as its holder keeps that pointer.

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <compare>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pelvo {

class TextPool {
public:
    using Id = std::uint32_t;

    TextPool() = default;
    TextPool(const TextPool& other) : m_ends(other.m_ends)
    {
        resize_bytes(other.m_size);
        if (other.m_size)
            std::memcpy(m_bytes.get(), other.m_bytes.get(), other.m_size);
        m_size = other.m_size;
    }
    TextPool(TextPool&& other) noexcept
        : m_bytes(std::move(other.m_bytes)), m_size(std::exchange(other.m_size, 0)),
          m_capacity(std::exchange(other.m_capacity, 0)), m_ends(std::move(other.m_ends))
    {
    }
    TextPool& operator=(TextPool other) noexcept
    {
        std::swap(m_bytes, other.m_bytes);
        std::swap(m_size, other.m_size);
        std::swap(m_capacity, other.m_capacity);
        std::swap(m_ends, other.m_ends);
        return *this;
    }

    // The number of the text added.
    Id add(std::string_view text)
    {
        if (text.size() > m_capacity - m_size)
            resize_bytes(std::max(m_size + text.size(), m_capacity * 2));
        if (!text.empty())
            std::memcpy(m_bytes.get() + m_size, text.data(), text.size());
        m_size += text.size();
        m_ends.push_back(static_cast<std::uint32_t>(m_size));
        return static_cast<Id>(m_ends.size() - 1);
    }
    [[nodiscard]] std::string_view operator[](Id id) const
    {
        const std::uint32_t begin = id == 0 ? 0 : m_ends[id - 1];
        return {m_bytes.get() + begin, m_ends[id] - begin};
    }
    [[nodiscard]] std::size_t size() const { return m_ends.size(); }
    [[nodiscard]] bool empty() const { return m_ends.empty(); }
    // The bytes of all texts together.
    [[nodiscard]] std::size_t byte_size() const { return m_size; }
    void reserve(std::size_t texts, std::size_t bytes)
    {
        m_ends.reserve(texts);
        if (bytes > m_capacity)
            resize_bytes(bytes);
    }
    // Gives back what growing left over, once the pool is full; a little
    // slack stays.
    void shrink_to_fit()
    {
        m_ends.shrink_to_fit();
        if (m_capacity - m_size > m_size / 8)
            resize_bytes(m_size);
    }

private:
    // By realloc: a large buffer grows and shrinks in place (the C library
    // remaps its pages), where a copy would hold the text twice for a moment.
    void resize_bytes(std::size_t capacity)
    {
        void* moved = std::realloc(m_bytes.get(), std::max<std::size_t>(capacity, 1));
        if (!moved)
            throw std::bad_alloc();
        (void)m_bytes.release();
        m_bytes.reset(static_cast<char*>(moved));
        m_capacity = capacity;
    }
    struct Free {
        void operator()(char* bytes) const { std::free(bytes); }
    };

    std::unique_ptr<char, Free> m_bytes;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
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
