/*
 * Turns a start tag's raw attributes into what the handler sees: names as "uri|local" and values
 * with references and white space resolved. `attributes` first binds the tag's namespace
 * declarations, then resolves the other names through the slot caches, with `resolve_anew` filling
 * a slot on a miss. Results are views into the input, a cache slot or `attribute_bytes`, so much
 * of the order here keeps those views valid. Failures set the shared `error` and return false or
 * nullopt.
 */
#include "table_import/xml_names.h"

namespace pelvo::xml_detail {

using namespace xml_text;

namespace {

constexpr std::string_view kXmlNs = "http://www.w3.org/XML/1998/namespace";
constexpr std::string_view kXmlnsNs = "http://www.w3.org/2000/xmlns/";

}  // namespace

const std::string* XmlNames::uri_of(std::string_view prefix) const
{
    // Searched from the newest binding back, so an inner declaration hides an outer one of the
    // same prefix. Null means unbound, while an empty uri is a default namespace switched off.
    for (auto it = bindings.rbegin(); it != bindings.rend(); ++it)
        if (it->prefix == prefix)
            return &it->uri;
    return nullptr;
}

std::optional<std::string_view> XmlNames::resolve_anew(Resolved& slot, std::string_view qname, std::size_t colon)
{
    std::string_view uri;
    std::string_view local = qname;
    if (colon != std::string_view::npos) {
        const std::string_view prefix = qname.substr(0, colon);
        local = qname.substr(colon + 1);
        if (prefix == "xml") {
            uri = kXmlNs;
        } else if (prefix == "xmlns") {
            fail("XML: reserved prefix xmlns");
            return std::nullopt;
        } else if (const std::string* u = uri_of(prefix)) {
            uri = *u;
        } else {
            fail("XML: unbound prefix");
            return std::nullopt;
        }
    } else if (const std::string* u = uri_of({})) {
        uri = *u;
    }
    slot.generation = generation;
    // A fresh stamp tells an open element whose name was in this slot that it has been replaced.
    // Its end tag then resolves the name again.
    slot.stamp = ++stamps;
    // The old number belonged to the name being overwritten.
    slot.id = -1;
    slot.qname.assign(qname);
    slot.name.clear();
    // Without a namespace the name is the bare local part, with no separator.
    if (!uri.empty()) {
        slot.name.append(uri);
        slot.name.push_back('|');
    }
    slot.name.append(local);
    return std::string_view(slot.name);
}

bool XmlNames::attributes()
{
    // Compares names as written, which also catches a repeated xmlns declaration.
    for (std::size_t i = 0; i < raw.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (same(raw[i].qname, raw[j].qname))
                return fail("XML: duplicate attribute");
    const auto bindings_before = bindings.size();
    bool prefixed = false;
    // Declarations are bound before any name is resolved, because they may follow their use: in <a
    // p:x="1" xmlns:p="u">, p:x must become "u|x".
    for (const auto& a : raw) {
        if (!a.namespaces) {
            prefixed = prefixed || a.colon != std::string_view::npos;
            continue;
        }
        const bool default_ns = a.qname.size() == 5;
        std::string uri;
        if (!decode_value(a, uri))
            return fail("XML: bad reference");
        // Six characters are "xmlns:", so "xmlns:p" gives "p"; the default namespace is kept under
        // an empty prefix.
        const std::string_view prefix = default_ns ? std::string_view{} : a.qname.substr(6);
        // The prefix xml and its namespace may only be bound to each other, hence the comparison
        // of the two tests.
        if (prefix == "xmlns" || uri == kXmlnsNs || (prefix == "xml") != (uri == kXmlNs))
            return fail("XML: reserved namespace");
        if (!default_ns && uri.empty())
            return fail("XML: prefix unbound");
        // The separator inside a namespace would make "uri|local" ambiguous.
        if (uri.find('|') != std::string::npos)
            return fail("XML: | in a namespace");
        bindings.push_back({std::string(prefix), std::move(uri)});
    }
    // Cached names may rest on bindings now hidden, so a new generation makes `resolve` miss them.
    if (bindings.size() != bindings_before)
        ++generation;

    attribute_bytes.clear();
    items.clear();
    owned.clear();
    bool owned_names = false;
    std::uint64_t slots_used = 0;
    for (const auto& a : raw) {
        if (a.namespaces)
            continue;
        XmlAttribute item{a.qname, a.value};
        if (a.colon != std::string_view::npos) {
            // The slot's name is seen as it is unless a later attribute
            // of this tag takes the same slot: then it is copied first.
            const std::uint64_t bit = std::uint64_t{1} << slot_of(a.qname);
            if (slots_used & bit) {
                const std::string& held = resolved_attributes[slot_of(a.qname)].name;
                for (std::size_t i = 0; i < items.size(); ++i)
                    if (items[i].name.data() == held.data()) {
                        // Even slots stand for names, odd ones for values: item 3 has 6 and 7. The
                        // offset is kept instead of a view because later appends may move the
                        // buffer.
                        owned.push_back({i * 2, attribute_bytes.size(), items[i].name.size()});
                        attribute_bytes.append(items[i].name);
                        items[i].name = {};
                    }
            }
            slots_used |= bit;
            const auto name = resolve(a.qname, a.colon, false);
            if (!name)
                return false;
            item.name = *name;
            owned_names = true;
        }
        if (!a.plain) {
            const std::size_t at = attribute_bytes.size();
            if (!decode_value(a, attribute_bytes))
                return fail("XML: bad reference");
            owned.push_back({items.size() * 2 + 1, at, attribute_bytes.size() - at});
        }
        items.push_back(item);
    }
    // `attribute_bytes` has its final size now, so views into it stay valid.
    for (const Owned& o : owned) {
        const std::string_view v(attribute_bytes.data() + o.offset, o.size);
        if (o.slot % 2 == 0)
            items[o.slot / 2].name = v;
        else
            items[o.slot / 2].value = v;
    }
    // Two prefixes may name one namespace.
    if (prefixed && owned_names)
        for (std::size_t i = 0; i < items.size(); ++i)
            for (std::size_t j = 0; j < i; ++j)
                if (items[i].name == items[j].name)
                    return fail("XML: duplicate attribute");

    return true;
}

bool XmlNames::decode_value(const RawAttribute& a, std::string& out)
{
    const std::string_view v = a.value;
    for (std::size_t i = 0; i < v.size();) {
        const char c = v[i];
        if (c == '&') {
            char buf[4];
            int n = 0;
            const char* after = nullptr;
            if (reference(v.data() + i, v.data() + v.size(), buf, n, after) != Scan::Ok)
                return false;
            // Appended as it is, past the white space rule below: a newline written as &#10; stays
            // a newline, while a literal one becomes a space.
            out.append(buf, static_cast<std::size_t>(n));
            i = static_cast<std::size_t>(after - v.data());
        } else if (c == '\t' || c == '\n' || c == '\r') {
            out.push_back(' ');
            // A carriage return and line feed pair counts as one line end and gives a single
            // space.
            i += (c == '\r' && i + 1 < v.size() && v[i + 1] == '\n') ? 2 : 1;
        } else {
            out.push_back(c);
            ++i;
        }
    }
    return true;
}

}  // namespace pelvo::xml_detail
