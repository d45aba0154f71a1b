#pragma once

// The assets shown before the current one in the details panel, so that the
// panel can go back. Bounded: the oldest entry goes first.

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace pelvo {

class AssetHistory {
public:
    static constexpr std::size_t kLimit = 100;

    // Before showing `key`: with the panel closed the history starts over;
    // with it open the shown asset is remembered unless it is `key` itself.
    void before_select(bool panel_open, std::string_view shown_key, std::string_view key)
    {
        if (!panel_open) {
            m_keys.clear();
            return;
        }
        if (shown_key == key)
            return;
        if (m_keys.size() == kLimit)
            m_keys.pop_front();
        m_keys.emplace_back(shown_key);
    }

    // The asset to show when going back, taken off the history.
    std::optional<std::string> take_previous()
    {
        if (m_keys.empty())
            return std::nullopt;
        std::string key = std::move(m_keys.back());
        m_keys.pop_back();
        return key;
    }

    [[nodiscard]] bool can_go_back() const { return !m_keys.empty(); }
    [[nodiscard]] std::size_t size() const { return m_keys.size(); }

private:
    std::deque<std::string> m_keys;
};

}  // namespace pelvo
