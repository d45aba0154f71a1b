/*
 * Names resources by their place in a shared, read-only entry list, so a filtered list costs one
 * 32-bit number per resource and copies no text. The accessors go through at(), which turns a
 * place into an entry index, and the shared pointer keeps the list alive while an object uses it.
 * Callers of key() and label() stay below size(), because neither checks the place or a null list.
 */
#include "main/map/entry_choices.h"

#include <charconv>
#include <iterator>

#include "main/window/qt_text.h"
#include "topology/resource_ref.h"

namespace pelvo {

namespace {

// Whether `key` is "<kind>:<id>", without making the key.
bool has_key(std::string_view kind, std::int64_t id, std::string_view key)
{
    // The length test comes first because it keeps key[kind.size()] inside the text. With kind
    // "service", id 12 and key "service:12", 10 > 7, key[7] is ':' and the rest equals "12";
    // "service:012" does not match.
    if (key.size() <= kind.size() || !key.starts_with(kind) || key[kind.size()] != ':')
        return false;
    char digits[24];
    auto [end, ec] = std::to_chars(std::begin(digits), std::end(digits), id);
    return ec == std::errc() && key.substr(kind.size() + 1) == std::string_view(digits, end);
}

}  // namespace

EntryChoices::EntryChoices(SharedEntries entries) : m_entries(std::move(entries)) {}

EntryChoices::EntryChoices(SharedEntries entries, std::vector<std::uint32_t> positions)
    : m_entries(std::move(entries)), m_positions(std::move(positions)), m_all(false)
{
}

std::size_t EntryChoices::size() const
{
    if (!m_entries)
        return 0;
    return m_all ? m_entries->size() : m_positions.size();
}

std::string EntryChoices::key(std::size_t i) const
{
    const TopologyEntry& e = (*m_entries)[at(i)];
    return resource_key(e.kind, e.id);
}

std::string EntryChoices::label(std::size_t i) const
{
    const TopologyEntry& e = (*m_entries)[at(i)];
    std::string out = e.kind;
    out += ": ";
    out += e.label;
    return out;
}

QStringList EntryChoices::keys() const
{
    QStringList out;
    out.reserve(static_cast<qsizetype>(size()));
    for (std::size_t i = 0; i < size(); ++i)
        out.append(to_qstring(key(i)));
    return out;
}

QStringList EntryChoices::labels() const
{
    QStringList out;
    out.reserve(static_cast<qsizetype>(size()));
    for (std::size_t i = 0; i < size(); ++i)
        out.append(to_qstring(label(i)));
    return out;
}

int EntryChoices::indexOf(std::string_view key) const
{
    for (std::size_t i = 0; i < size(); ++i) {
        const TopologyEntry& e = (*m_entries)[at(i)];
        if (has_key(e.kind, e.id, key))
            return static_cast<int>(i);
    }
    return -1;
}

bool EntryChoices::sameTexts(const EntryChoices& other) const
{
    if (size() != other.size())
        return false;
    // Two objects over the whole of one shared list are equal without a walk; otherwise the
    // entries are compared one by one.
    if (size() == 0 || (m_entries == other.m_entries && m_all && other.m_all))
        return true;
    for (std::size_t i = 0; i < size(); ++i) {
        const TopologyEntry& a = (*m_entries)[at(i)];
        const TopologyEntry& b = (*other.m_entries)[other.at(i)];
        if (a.id != b.id || a.kind != b.kind || a.label != b.label)
            return false;
    }
    return true;
}

}  // namespace pelvo
