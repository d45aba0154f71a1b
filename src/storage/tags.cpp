#include "storage/tags.h"

#include <algorithm>

#include "storage/text.h"

namespace pelvo {

std::vector<std::string> split_at_ascii_commas(std::string_view text)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        auto comma = text.find(',', start);
        if (comma == std::string_view::npos) {
            pieces.emplace_back(text.substr(start));
            return pieces;
        }
        pieces.emplace_back(text.substr(start, comma - start));
        start = comma + 1;
    }
}

std::vector<std::string> split_stored_tags(std::string_view text)
{
    std::vector<std::string> tags;
    assign_stored_tags(text, tags);
    return tags;
}

namespace {

// Calls `piece` with each stored tag of `text`: cut at ASCII commas, trimmed, empty ones dropped.
template <class F>
void for_each_stored_tag(std::string_view text, F&& piece)
{
    for (std::size_t start = 0; start <= text.size();) {
        auto comma = text.find(',', start);
        if (comma == std::string_view::npos)
            comma = text.size();
        const auto t = text::trim_view(text.substr(start, comma - start));
        if (!t.empty())
            piece(t);
        start = comma + 1;
    }
}

}  // namespace

void assign_stored_tags(std::string_view text, std::vector<std::string>& tags)
{
    // Every read of tags splits them: the strings already there take the new pieces.
    std::size_t n = 0;
    for_each_stored_tag(text, [&](std::string_view t) {
        if (n < tags.size())
            tags[n].assign(t);
        else
            tags.emplace_back(t);
        ++n;
    });
    tags.resize(n);
}

void assign_stored_tags(std::string_view text, std::vector<std::string_view>& tags)
{
    tags.clear();
    for_each_stored_tag(text, [&](std::string_view t) { tags.push_back(t); });
}

void LabelCatalog::add(std::string_view label)
{
    auto [at, added] = m_groupOf.try_emplace(text::unicode_lower(label), m_groups.size());
    if (added)
        m_groups.emplace_back(at->first, std::vector<std::string>{});
    auto& labels = m_groups[at->second].second;
    // Labels of one group are equal ignoring case, so the one kept before
    // this label in the whole catalog is the group's last.
    if (labels.empty() || !text::ascii_iequal(labels.back(), label))
        labels.emplace_back(label);
}

std::vector<std::string> LabelCatalog::take()
{
    std::sort(m_groups.begin(), m_groups.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> out;
    for (auto& g : m_groups)
        for (auto& l : g.second)
            out.push_back(std::move(l));
    m_groups.clear();
    m_groupOf.clear();
    return out;
}

}  // namespace pelvo
