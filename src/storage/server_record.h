#pragma once

// One server as the server list keeps it. The list holds every server of the
// workspace at once, so a record keeps all its texts in one block (offsets,
// then the texts) and hands them out as views; owned copies are made where
// they are needed.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace pelvo {

// The texts to make a record from; views into the caller's strings.
struct ServerTexts {
    std::string_view name;
    std::vector<std::string_view> tags;
    std::string_view ip_address;
    std::string_view ports;
    std::string_view environment;
    std::string_view status;
    std::string_view purpose;
    // One entry per visible custom column, in column order; "" when unset.
    std::vector<std::string_view> custom_values;
};

namespace server_block {

// A block starts with its counts and the end of each text, as 16-bit numbers
// when everything fits in them (the usual case), else as 32-bit ones after a
// mark: [tags][customs][ends...][texts] or [mark][0][tags:32][customs:32][ends:32...][texts].
// Texts run name, address, ports, environment, status, purpose, tags, custom values.
inline constexpr std::size_t kFields = 6;
inline constexpr std::uint16_t kWideMark = 0x8000;

inline std::uint32_t load16(const char* p)
{
    std::uint16_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline std::uint32_t load32(const char* p)
{
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline bool wide(const char* b) { return load16(b) == kWideMark; }
inline std::size_t tag_count(const char* b) { return b ? (wide(b) ? load32(b + 4) : load16(b)) : 0; }
inline std::size_t custom_count(const char* b) { return b ? (wide(b) ? load32(b + 8) : load16(b + 2)) : 0; }

// Text i of a block; a missing block holds only empty texts.
inline std::string_view text(const char* b, std::size_t i)
{
    if (!b)
        return {};
    if (wide(b)) {
        const std::size_t n = kFields + load32(b + 4) + load32(b + 8);
        const char* ends = b + 12;
        const std::size_t begin = i == 0 ? 0 : load32(ends + 4 * (i - 1));
        return {ends + 4 * n + begin, load32(ends + 4 * i) - begin};
    }
    const std::size_t n = kFields + load16(b) + load16(b + 2);
    const char* ends = b + 4;
    const std::size_t begin = i == 0 ? 0 : load16(ends + 2 * (i - 1));
    return {ends + 2 * n + begin, load16(ends + 2 * i) - begin};
}

// Bytes the block uses.
inline std::size_t size(const char* b)
{
    if (!b)
        return 0;
    if (wide(b)) {
        const std::size_t n = kFields + load32(b + 4) + load32(b + 8);
        return 12 + 4 * n + load32(b + 12 + 4 * (n - 1));
    }
    const std::size_t n = kFields + load16(b) + load16(b + 2);
    return 4 + 2 * n + load16(b + 4 + 2 * (n - 1));
}

}  // namespace server_block

// Consecutive texts of one record (its tags or its custom values), as views.
class ServerTextList {
public:
    class iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;

        iterator() = default;
        iterator(const char* block, std::size_t at) : m_block(block), m_at(at) {}
        std::string_view operator*() const { return server_block::text(m_block, m_at); }
        iterator& operator++()
        {
            ++m_at;
            return *this;
        }
        iterator operator++(int)
        {
            iterator old = *this;
            ++m_at;
            return old;
        }
        bool operator==(const iterator& o) const { return m_at == o.m_at; }

    private:
        const char* m_block = nullptr;
        std::size_t m_at = 0;
    };

    ServerTextList(const char* block, std::size_t first, std::size_t count)
        : m_block(block), m_first(first), m_count(count)
    {
    }
    [[nodiscard]] std::size_t size() const { return m_count; }
    [[nodiscard]] bool empty() const { return m_count == 0; }
    std::string_view operator[](std::size_t i) const { return server_block::text(m_block, m_first + i); }
    [[nodiscard]] iterator begin() const { return {m_block, m_first}; }
    [[nodiscard]] iterator end() const { return {m_block, m_first + m_count}; }
    // Owned copies, for code that keeps them beyond the record.
    [[nodiscard]] std::vector<std::string> strings() const { return std::vector<std::string>(begin(), end()); }

    friend bool operator==(const ServerTextList& a, const ServerTextList& b);

private:
    const char* m_block;
    std::size_t m_first;
    std::size_t m_count;
};

class ServerRecord {
public:
    std::int64_t id = 0;

    ServerRecord() = default;
    ServerRecord(std::int64_t id, const ServerTexts& texts);
    ServerRecord(const ServerRecord& other);
    ServerRecord(ServerRecord&& other) noexcept : id(other.id), m_block(other.m_block) { other.m_block = nullptr; }
    ServerRecord& operator=(const ServerRecord& other);
    ServerRecord& operator=(ServerRecord&& other) noexcept;
    ~ServerRecord() { delete[] m_block; }

    // Takes the id and texts, writing into the block it has when they fit
    // there: a list read again into the same records allocates little.
    void assign(std::int64_t id, const ServerTexts& texts);
    // The same texts under another name.
    void set_name(std::string_view name);
    // Views of this record's texts, valid while it is unchanged.
    [[nodiscard]] ServerTexts texts() const;

    [[nodiscard]] std::string_view name() const { return server_block::text(m_block, 0); }
    [[nodiscard]] std::string_view ip_address() const { return server_block::text(m_block, 1); }
    [[nodiscard]] std::string_view ports() const { return server_block::text(m_block, 2); }
    [[nodiscard]] std::string_view environment() const { return server_block::text(m_block, 3); }
    [[nodiscard]] std::string_view status() const { return server_block::text(m_block, 4); }
    [[nodiscard]] std::string_view purpose() const { return server_block::text(m_block, 5); }
    [[nodiscard]] ServerTextList tags() const
    {
        return {m_block, server_block::kFields, server_block::tag_count(m_block)};
    }
    // One per visible custom column of the read, in column order; "" when unset.
    [[nodiscard]] ServerTextList custom_values() const
    {
        return {m_block, server_block::kFields + server_block::tag_count(m_block), server_block::custom_count(m_block)};
    }

    // Same id and same texts.
    bool operator==(const ServerRecord& other) const;

private:
    // None when every text is empty and there are no tags or custom values.
    char* m_block = nullptr;
};

}  // namespace pelvo
