#pragma once

// The XML tokenizer's state that does not depend on its handler: open
// elements and their kept names, namespace bindings, the caches of resolved
// names and a start tag's attributes. Kept out of the tokenizer's template
// so that this part is compiled once.

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "table_import/import_table.h"
#include "table_import/xml_stream.h"
#include "table_import/xml_text.h"

namespace pelvo::xml_detail {

class XmlNames {
public:
    explicit XmlNames(const ReadLimits& l) : limits(l) {}

    const ReadLimits& limits;
    std::optional<ImportFileError> error;
    enum class Phase { Start, Prolog, Content, Epilog } phase = Phase::Start;

    // Open elements: their qualified names, one after another in `qnames`,
    // for matching end tags, and the bindings to drop when they end.
    struct Open {
        std::uint32_t qname = 0;
        std::uint32_t size = 0;
        std::uint32_t bindings = 0;
        // The slot its resolved name went to, and that slot's stamp then:
        // the end tag reuses the name while the slot still holds it.
        std::uint32_t slot = 0;
        std::uint64_t stamp = 0;
        // The handler's number for its name (see NumberedHandler).
        std::uint8_t id = 0;
    };
    // A stack that grows in place, its push and pop inline.
    class OpenStack {
    public:
        [[nodiscard]] bool empty() const { return m_count == 0; }
        [[nodiscard]] std::size_t size() const { return m_count; }
        Open& back() { return m_items[m_count - 1]; }
        void pop_back() { --m_count; }
        // The last element that ended at the depth a new one would open at,
        // or null: its entry stays in place until that depth opens again.
        [[nodiscard]] const Open* ended_here() const
        {
            return m_count < m_items.size() ? &m_items[m_count] : nullptr;
        }
        [[gnu::always_inline]] void push_back(const Open& o)
        {
            if (m_count == m_items.size()) [[unlikely]]
                grow();
            m_items[m_count++] = o;
        }

    private:
        [[gnu::noinline]] void grow() { m_items.resize(m_items.empty() ? 16 : 2 * m_items.size()); }
        std::vector<Open> m_items;
        std::size_t m_count = 0;
    };
    OpenStack open;
    // Grown by hand with room to spare: the usual short name is copied in
    // one fixed-size move.
    std::vector<char> qnames;
    std::size_t qnames_used = 0;

    struct Binding {
        std::string prefix;
        std::string uri;
    };
    std::vector<Binding> bindings;
    // Bumped whenever a binding comes or goes: resolved names made before
    // are then stale.
    std::uint64_t generation = 1;

    // Resolved names of the last qualified names met, one slot per hash.
    struct Resolved {
        std::uint64_t generation = 0;
        std::uint64_t stamp = 0;
        std::string qname;
        std::string name;
        // The handler's number for `name`, found at its first use; -1 until
        // then.
        std::int16_t id = -1;
    };
    std::array<Resolved, 64> resolved;
    // Attributes' names have slots of their own: a start tag's element name
    // never pushes out its attributes' names, which the handler sees.
    std::array<Resolved, 64> resolved_attributes;
    std::uint64_t stamps = 0;
    std::uint32_t last_slot = 0;

    struct RawAttribute {
        std::string_view qname;
        std::size_t colon;  // npos without a prefix
        std::string_view value;
        bool plain;       // nothing to decode or normalise
        bool namespaces;  // "xmlns" or "xmlns:prefix"
    };
    std::vector<RawAttribute> raw;
    // What the handler sees: views into the input, or into
    // `attribute_bytes` for resolved names and decoded values.
    std::vector<XmlAttribute> items;
    std::string attribute_bytes;
    // A view of `attribute_bytes` to set once it stops growing: item
    // `slot / 2`, its name (even) or value (odd).
    struct Owned {
        std::size_t slot;
        std::size_t offset;
        std::size_t size;
    };
    std::vector<Owned> owned;

    bool fail(std::string detail)
    {
        if (!error)
            error = ImportFileError{ImportFileErrorKind::Spreadsheet, std::move(detail)};
        return false;
    }

    static std::size_t slot_of(std::string_view qname)
    {
        return (qname.size() * 31 + static_cast<unsigned char>(qname.back()) * 7
                + static_cast<unsigned char>(qname.front()))
               & 63;
    }

    // "uri|local" for a qualified name; nullopt (and the error set) for an
    // unbound prefix. An element without a prefix takes the default
    // namespace, an attribute none. The cached name is the usual answer.
    [[gnu::always_inline]] std::optional<std::string_view> resolve(std::string_view qname, std::size_t colon,
                                                                   bool element)
    {
        if (colon == std::string_view::npos && !element)
            return qname;
        const std::size_t h = slot_of(qname);
        Resolved& slot = element ? resolved[h] : resolved_attributes[h];
        last_slot = static_cast<std::uint32_t>(h);
        if (slot.generation == generation && xml_text::same(slot.qname, qname)) [[likely]]
            return std::string_view(slot.name);
        return resolve_anew(slot, qname, colon);
    }
    std::optional<std::string_view> resolve_anew(Resolved& slot, std::string_view qname, std::size_t colon);

    // The resolved name of the open element `top`, for its end tag.
    [[gnu::always_inline]] std::optional<std::string_view> open_name(const Open& top, std::string_view qname)
    {
        const Resolved& slot = resolved[top.slot];
        if (slot.stamp == top.stamp) [[likely]]
            return std::string_view(slot.name);
        return resolve(qname, qname.find(':'), true);
    }

    // The start tag's namespace declarations in `raw` bound, its other
    // attributes resolved and decoded into `items`.
    bool attributes();

    // An open element's name, for its end tag. `end`: the end of the input
    // the name lies in.
    [[gnu::always_inline]] void keep_qname(std::string_view qname, const char* end)
    {
        constexpr std::size_t kMove = 32;
        if (qnames.size() < qnames_used + qname.size() + kMove) [[unlikely]]
            qnames.resize(2 * (qnames_used + qname.size() + kMove));
        char* to = qnames.data() + qnames_used;
        if (qname.size() <= kMove && static_cast<std::size_t>(end - qname.data()) >= kMove)
            std::memcpy(to, qname.data(), kMove);
        else
            std::memcpy(to, qname.data(), qname.size());
        qnames_used += qname.size();
    }

    [[gnu::always_inline]] void pop()
    {
        // Field by field: a copy of the whole entry would be read back in
        // pieces, which stalls.
        const Open& top = open.back();
        qnames_used = top.qname;
        const std::uint32_t kept = top.bindings;
        open.pop_back();
        if (bindings.size() != kept) [[unlikely]] {
            bindings.resize(kept);
            ++generation;
        }
        if (open.empty())
            phase = Phase::Epilog;
    }

    // An attribute's value with its references replaced and its white
    // space made spaces, appended to `out`.
    static bool decode_value(const RawAttribute& a, std::string& out);

private:
    const std::string* uri_of(std::string_view prefix) const;
};

}  // namespace pelvo::xml_detail
