#include "storage/server_record.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>

namespace pelvo {

namespace {

using server_block::kFields;
using server_block::kWideMark;

void store16(char* p, std::size_t v)
{
    const auto x = static_cast<std::uint16_t>(v);
    std::memcpy(p, &x, sizeof x);
}

void store32(char* p, std::size_t v)
{
    const auto x = static_cast<std::uint32_t>(v);
    std::memcpy(p, &x, sizeof x);
}

template <class F>
void for_each_text(const ServerTexts& t, F&& f)
{
    for (std::string_view s : {t.name, t.ip_address, t.ports, t.environment, t.status, t.purpose})
        f(s);
    for (std::string_view s : t.tags)
        f(s);
    for (std::string_view s : t.custom_values)
        f(s);
}

// How a block for the given texts is laid out.
struct Shape {
    std::size_t count = 0;  // texts
    std::size_t text_bytes = 0;
    bool wide = false;
    std::size_t size = 0;  // the whole block
};

// `block` is the record's own block, `block_size` bytes: texts in it cannot
// be written over it.
Shape shape_of(const ServerTexts& t, const char* block, std::size_t block_size, bool& in_block)
{
    Shape s;
    s.count = kFields + t.tags.size() + t.custom_values.size();
    const auto lo = reinterpret_cast<std::uintptr_t>(block);
    in_block = false;
    for_each_text(t, [&](std::string_view x) {
        s.text_bytes += x.size();
        const auto p = reinterpret_cast<std::uintptr_t>(x.data());
        in_block = in_block || (!x.empty() && p >= lo && p - lo < block_size);
    });
    if (s.text_bytes > std::numeric_limits<std::uint32_t>::max() ||
        s.count > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("server texts too long");
    s.wide = s.text_bytes > 0xFFFF || t.tags.size() >= kWideMark || t.custom_values.size() > 0xFFFF;
    s.size = (s.wide ? 12 + 4 * s.count : 4 + 2 * s.count) + s.text_bytes;
    return s;
}

bool all_empty(const ServerTexts& t, const Shape& s)
{
    return s.text_bytes == 0 && t.tags.empty() && t.custom_values.empty();
}

void write(char* b, const ServerTexts& t, const Shape& s)
{
    char* ends = nullptr;
    const std::size_t width = s.wide ? 4 : 2;
    if (s.wide) {
        store16(b, kWideMark);
        store16(b + 2, 0);
        store32(b + 4, t.tags.size());
        store32(b + 8, t.custom_values.size());
        ends = b + 12;
    } else {
        store16(b, t.tags.size());
        store16(b + 2, t.custom_values.size());
        ends = b + 4;
    }
    char* const texts = ends + width * s.count;
    std::size_t end = 0;
    for_each_text(t, [&](std::string_view x) {
        if (!x.empty())
            std::memcpy(texts + end, x.data(), x.size());
        end += x.size();
        if (s.wide)
            store32(ends, end);
        else
            store16(ends, end);
        ends += width;
    });
}

char* copy_of(const char* b)
{
    if (!b)
        return nullptr;
    const std::size_t n = server_block::size(b);
    char* c = new char[n];
    std::memcpy(c, b, n);
    return c;
}

}  // namespace

bool operator==(const ServerTextList& a, const ServerTextList& b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

ServerRecord::ServerRecord(std::int64_t id, const ServerTexts& texts) { assign(id, texts); }

ServerRecord::ServerRecord(const ServerRecord& other) : id(other.id), m_block(copy_of(other.m_block)) {}

ServerRecord& ServerRecord::operator=(const ServerRecord& other)
{
    if (this != &other) {
        char* b = copy_of(other.m_block);
        delete[] m_block;
        m_block = b;
        id = other.id;
    }
    return *this;
}

ServerRecord& ServerRecord::operator=(ServerRecord&& other) noexcept
{
    if (this != &other) {
        delete[] m_block;
        m_block = other.m_block;
        other.m_block = nullptr;
        id = other.id;
    }
    return *this;
}

void ServerRecord::assign(std::int64_t new_id, const ServerTexts& texts)
{
    const std::size_t had = server_block::size(m_block);
    bool in_block = false;
    const Shape s = shape_of(texts, m_block, had, in_block);
    char* b = nullptr;
    if (!all_empty(texts, s)) {
        // A block much larger than needed is let go, so that a record does
        // not keep the size of an old read for good.
        const bool reuse = m_block && s.size <= had && s.size * 2 >= had && !in_block;
        b = reuse ? m_block : new char[s.size];
        write(b, texts, s);
    }
    if (b != m_block)
        delete[] m_block;
    m_block = b;
    id = new_id;
}

void ServerRecord::set_name(std::string_view name)
{
    // Most servers keep their stored name: no new block for those.
    if (name == this->name())
        return;
    ServerTexts t = texts();
    t.name = name;
    *this = ServerRecord(id, t);
}

ServerTexts ServerRecord::texts() const
{
    ServerTexts t{.name = name(),
                  .tags = {},
                  .ip_address = ip_address(),
                  .ports = ports(),
                  .environment = environment(),
                  .status = status(),
                  .purpose = purpose(),
                  .custom_values = {}};
    const auto tag_list = tags();
    const auto custom_list = custom_values();
    t.tags.assign(tag_list.begin(), tag_list.end());
    t.custom_values.assign(custom_list.begin(), custom_list.end());
    return t;
}

bool ServerRecord::operator==(const ServerRecord& other) const
{
    if (id != other.id)
        return false;
    // Equal texts make equal blocks: the layout follows from the texts alone.
    const std::size_t n = server_block::size(m_block);
    return n == server_block::size(other.m_block) && (n == 0 || std::memcmp(m_block, other.m_block, n) == 0);
}

}  // namespace pelvo
