#include "topology/key_lists.h"

#include <algorithm>

namespace pelvo {

KeyLists::KeyLists(std::vector<std::pair<std::string, std::string>> pairs)
{
    auto made = std::make_shared<std::vector<std::string>>();
    std::vector<std::string>& pool = *made;
    pool.reserve(pairs.size() * 2);
    for (const auto& [key, listed] : pairs) {
        pool.push_back(key);
        pool.push_back(listed);
    }
    std::ranges::sort(pool);
    pool.erase(std::ranges::unique(pool).begin(), pool.end());
    pool.shrink_to_fit();
    m_pool = std::move(made);

    auto position = [&pool](const std::string& key) {
        return static_cast<std::uint32_t>(std::ranges::lower_bound(pool, key) - pool.begin());
    };
    std::vector<std::pair<std::uint32_t, std::uint32_t>> positions;
    positions.reserve(pairs.size());
    for (const auto& [key, listed] : pairs)
        positions.emplace_back(position(key), position(listed));
    pairs.clear();
    pairs.shrink_to_fit();
    // Positions follow the byte order of the pool, so sorting them sorts
    // each list by its texts.
    std::ranges::sort(positions);
    positions.erase(std::ranges::unique(positions).begin(), positions.end());

    m_offsets.assign(pool.size() + 1, 0);
    m_items.reserve(positions.size());
    for (const auto& [key, listed] : positions) {
        ++m_offsets[key + 1];
        m_items.push_back(listed);
    }
    for (std::size_t i = 1; i < m_offsets.size(); ++i)
        m_offsets[i] += m_offsets[i - 1];
}

KeyLists::KeyLists(std::initializer_list<std::pair<std::string, std::vector<std::string>>> lists)
    : KeyLists([&] {
          std::vector<std::pair<std::string, std::string>> pairs;
          for (const auto& [key, listed] : lists)
              for (const auto& k : listed)
                  pairs.emplace_back(key, k);
          return pairs;
      }())
{
}

KeyLists KeyLists::reversed() const
{
    KeyLists out;
    out.m_pool = m_pool;
    const std::size_t keys = pool().size();
    out.m_offsets.assign(keys + 1, 0);
    for (const std::uint32_t listed : m_items)
        ++out.m_offsets[listed + 1];
    for (std::size_t i = 1; i < out.m_offsets.size(); ++i)
        out.m_offsets[i] += out.m_offsets[i - 1];
    out.m_items.resize(m_items.size());
    // Keys taken in ascending order fill each reversed list in order.
    std::vector<std::uint32_t> next(out.m_offsets.begin(), out.m_offsets.end() - 1);
    for (std::size_t key = 0; key < keys; ++key)
        for (std::uint32_t at = m_offsets[key]; at < m_offsets[key + 1]; ++at)
            out.m_items[next[m_items[at]]++] = static_cast<std::uint32_t>(key);
    return out;
}

KeyLists::List KeyLists::of(std::string_view key) const
{
    const auto& keys = pool();
    auto it = std::ranges::lower_bound(keys, key, std::less<>{});
    if (it == keys.end() || *it != key)
        return {};
    return list_at(static_cast<std::size_t>(it - keys.begin()));
}

bool KeyLists::operator==(const KeyLists& other) const
{
    auto a = begin();
    auto b = other.begin();
    for (; a != end() && b != other.end(); ++a, ++b) {
        const Item x = *a;
        const Item y = *b;
        if (x.first != y.first || !std::ranges::equal(x.second, y.second))
            return false;
    }
    return a == end() && b == other.end();
}

}  // namespace pelvo
