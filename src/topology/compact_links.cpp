#include "topology/compact_links.h"

#include <algorithm>
#include <limits>

namespace pelvo {

namespace {

bool narrow(std::int64_t id)
{
    return id >= std::numeric_limits<std::int32_t>::min() && id <= std::numeric_limits<std::int32_t>::max();
}

}  // namespace

CompactLinks::CompactLinks(const std::vector<TopologyLink>& links)
{
    if (!std::ranges::all_of(links, [](const TopologyLink& l) {
            return narrow(l.id) && narrow(l.source_id) && narrow(l.target_id);
        })) {
        m_wide = links;
        return;
    }
    m_narrow.reserve(links.size());
    for (const auto& l : links)
        m_narrow.push_back({static_cast<std::int32_t>(l.id), static_cast<std::int32_t>(l.source_id),
                            static_cast<std::int32_t>(l.target_id), l.source, l.target, l.relation});
}

TopologyLink CompactLinks::link(std::size_t i) const
{
    if (!m_wide.empty())
        return m_wide[i];
    const Narrow& n = m_narrow[i];
    return {.id = n.id,
            .source_id = n.source_id,
            .target_id = n.target_id,
            .source = n.source,
            .target = n.target,
            .relation = n.relation};
}

void CompactLinks::expand_into(std::vector<TopologyLink>& out) const
{
    if (!m_wide.empty()) {
        out = m_wide;
        return;
    }
    out.clear();
    out.reserve(m_narrow.size());
    for (std::size_t i = 0; i < m_narrow.size(); ++i)
        out.push_back(link(i));
}

}  // namespace pelvo
