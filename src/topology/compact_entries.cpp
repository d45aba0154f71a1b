#include "topology/compact_entries.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "topology/resource_ref.h"

namespace pelvo {

CompactEntries::CompactEntries(const std::vector<TopologyEntry>& entries)
{
    std::size_t bytes = 0;
    for (const auto& e : entries)
        bytes += e.label.size() + e.detail.size();
    // Ends are 32-bit: a read of the workspace's size stays far below.
    if (bytes > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("topology texts too large");
    m_texts.reserve(bytes);
    m_rows.reserve(entries.size());
    m_kinds.reserve(entries.size());
    for (const auto& e : entries) {
        const auto known = std::ranges::find(kResourceTypes, std::string_view(e.kind));
        if (known == kResourceTypes.end()) {
            m_kinds.push_back(kOtherKind);
            m_other_kinds.emplace_back(m_rows.size(), e.kind);
        } else {
            m_kinds.push_back(static_cast<std::uint8_t>(known - kResourceTypes.begin()));
        }
        m_texts += e.label;
        const auto label_end = static_cast<std::uint32_t>(m_texts.size());
        m_texts += e.detail;
        m_rows.push_back({e.id, label_end, static_cast<std::uint32_t>(m_texts.size())});
    }
}

std::string_view CompactEntries::kind(std::size_t i) const
{
    if (m_kinds[i] != kOtherKind)
        return kResourceTypes[m_kinds[i]];
    const auto it = std::ranges::lower_bound(m_other_kinds, i, {}, &std::pair<std::size_t, std::string>::first);
    return it->second;
}

std::string_view CompactEntries::label(std::size_t i) const
{
    const std::uint32_t start = i == 0 ? 0 : m_rows[i - 1].detail_end;
    return std::string_view(m_texts).substr(start, m_rows[i].label_end - start);
}

std::string_view CompactEntries::detail(std::size_t i) const
{
    const Row& row = m_rows[i];
    return std::string_view(m_texts).substr(row.label_end, row.detail_end - row.label_end);
}

TopologyEntry CompactEntries::entry(std::size_t i) const
{
    return {std::string(kind(i)), std::string(label(i)), std::string(detail(i)), id(i)};
}

void CompactEntries::expand_into(std::vector<TopologyEntry>& out) const
{
    out.clear();
    out.reserve(size());
    for (std::size_t i = 0; i < size(); ++i)
        out.push_back(entry(i));
}

std::vector<TopologyEntry> CompactEntries::expand() const
{
    std::vector<TopologyEntry> out;
    expand_into(out);
    return out;
}

}  // namespace pelvo
