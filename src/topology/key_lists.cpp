#include "topology/key_lists.h"

#include <algorithm>

namespace pelvo {

KeyLists::KeyLists(std::vector<std::pair<std::string, std::string>> pairs)
{
    std::ranges::sort(pairs);
    pairs.erase(std::ranges::unique(pairs).begin(), pairs.end());
    for (auto& [key, listed] : pairs)
        m_lists[key].push_back(std::move(listed));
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
    // Keys taken in byte order fill each reversed list in order.
    for (const auto& [key, list] : m_lists)
        for (const auto& listed : list)
            out.m_lists[listed].push_back(key);
    return out;
}

const KeyLists::List& KeyLists::of(std::string_view key) const
{
    static const List none;
    const auto it = m_lists.find(key);
    return it == m_lists.end() ? none : it->second;
}

}  // namespace pelvo
