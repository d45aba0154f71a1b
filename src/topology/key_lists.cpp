#include "topology/key_lists.h"

#include <algorithm>

namespace pelvo {

KeyLists::KeyLists(std::vector<std::pair<std::string, std::string>> pairs)
{
    m_pool.reserve(pairs.size() * 2);
    for (const auto& [key, listed] : pairs) {
        m_pool.push_back(key);
        m_pool.push_back(listed);
    }
    std::ranges::sort(m_pool);
    m_pool.erase(std::ranges::unique(m_pool).begin(), m_pool.end());
    m_pool.shrink_to_fit();

    auto position = [this](const std::string& key) {
        return static_cast<std::uint32_t>(std::ranges::lower_bound(m_pool, key) - m_pool.begin());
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

    m_offsets.assign(m_pool.size() + 1, 0);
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

KeyLists::List KeyLists::of(std::string_view key) const
{
    auto it = std::ranges::lower_bound(m_pool, key, std::less<>{});
    if (it == m_pool.end() || *it != key)
        return {};
    return list_at(static_cast<std::size_t>(it - m_pool.begin()));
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
