#include "workspace/summary_table.h"

namespace pelvo {

AssetSummaryView view_of(const AssetSummary& s)
{
    return {.resource_type = s.resource_type,
            .resource_id = s.resource_id,
            .name = s.name,
            .address = s.address,
            .purpose = s.purpose,
            .tags = s.tags,
            .owner = s.owner,
            .environment = s.environment,
            .verified_at = s.verified_at,
            .expires = s.expires,
            .pending_confirmation = s.pending_confirmation};
}

AssetSummaryView SummaryTable::operator[](std::size_t i) const
{
    const Row& row = m_rows[i];
    std::size_t start = i == 0 ? 0 : m_rows[i - 1].ends[kTexts - 1];
    std::array<std::string_view, kTexts> texts;
    const std::string_view all(m_texts);
    for (std::size_t t = 0; t < kTexts; ++t) {
        texts[t] = all.substr(start, row.ends[t] - start);
        start = row.ends[t];
    }
    return {.resource_type = texts[0],
            .resource_id = row.id,
            .name = texts[1],
            .address = texts[2],
            .purpose = texts[3],
            .tags = texts[4],
            .owner = texts[5],
            .environment = texts[6],
            .verified_at = texts[7],
            .expires = texts[8],
            .pending_confirmation = row.pending};
}

AssetSummary SummaryTable::summary(std::size_t i) const
{
    const AssetSummaryView v = (*this)[i];
    AssetSummary s;
    s.resource_type = v.resource_type;
    s.resource_id = v.resource_id;
    s.name = v.name;
    s.address = v.address;
    s.purpose = v.purpose;
    s.tags = v.tags;
    s.owner = v.owner;
    s.environment = v.environment;
    s.verified_at = v.verified_at;
    s.expires = v.expires;
    s.pending_confirmation = v.pending_confirmation;
    return s;
}

void SummaryTable::append(const AssetSummary& s)
{
    Row row;
    row.id = s.resource_id;
    row.pending = s.pending_confirmation;
    std::size_t t = 0;
    for (const std::string* text : {&s.resource_type, &s.name, &s.address, &s.purpose, &s.tags, &s.owner,
                                    &s.environment, &s.verified_at, &s.expires}) {
        m_texts += *text;
        row.ends[t++] = static_cast<std::uint32_t>(m_texts.size());
    }
    m_rows.push_back(row);
}

void SummaryTable::reserve(std::size_t rows, std::size_t bytes)
{
    m_rows.reserve(rows);
    m_texts.reserve(bytes);
}

void SummaryTable::shrink_to_fit()
{
    if (m_rows.capacity() > m_rows.size() + m_rows.size() / 16)
        m_rows.shrink_to_fit();
    if (m_texts.capacity() > m_texts.size() + m_texts.size() / 16)
        m_texts.shrink_to_fit();
}

}  // namespace pelvo
