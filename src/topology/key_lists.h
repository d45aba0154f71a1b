#pragma once

// Key text -> key texts, each list in byte order without repeats.

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pelvo {

class KeyLists {
public:
    using List = std::vector<std::string>;
    using Map = std::map<std::string, List, std::less<>>;

    KeyLists() = default;
    // From (key, listed key) pairs in any order; repeats count once.
    explicit KeyLists(std::vector<std::pair<std::string, std::string>> pairs);
    KeyLists(std::initializer_list<std::pair<std::string, std::vector<std::string>>> lists);

    // The same pairs with each key and listed key swapped.
    [[nodiscard]] KeyLists reversed() const;

    // The list of `key`, empty when it has none.
    [[nodiscard]] const List& of(std::string_view key) const;
    // Over the keys that have a list, in byte order.
    [[nodiscard]] Map::const_iterator begin() const { return m_lists.begin(); }
    [[nodiscard]] Map::const_iterator end() const { return m_lists.end(); }
    [[nodiscard]] bool empty() const { return m_lists.empty(); }

    bool operator==(const KeyLists&) const = default;

private:
    Map m_lists;  // no empty lists
};

}  // namespace pelvo
