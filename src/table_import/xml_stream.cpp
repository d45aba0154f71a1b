#include "table_import/xml_stream.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "table_import/xml_expat.h"
#include "table_import/xml_text.h"

namespace pelvo {

namespace {

using namespace xml_text;

// One markup token (a tag, comment, processing instruction or CDATA section)
// may not be longer than this; character data is handed on in pieces and is
// not bound by it.
constexpr std::size_t kMaxTokenBytes = 16u << 20;

constexpr std::string_view kXmlNs = "http://www.w3.org/XML/1998/namespace";
constexpr std::string_view kXmlnsNs = "http://www.w3.org/2000/xmlns/";

}  // namespace

struct XmlStream::Impl {
    Impl(XmlHandler& h, const ReadLimits& l, const bool& s) : handler(h), limits(l), stopped(s) {}

    XmlHandler& handler;
    const ReadLimits& limits;
    const bool& stopped;
    std::unique_ptr<ExpatStream> expat;
    std::string carry;
    std::optional<ImportFileError> error;
    enum class Phase { Start, Prolog, Content, Epilog } phase = Phase::Start;

    enum class Step { Done, More, Stop };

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
    };
    std::vector<Open> open;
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
        bool plain;      // nothing to decode or normalise
        bool namespaces; // "xmlns" or "xmlns:prefix"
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
    // Once per event: the usual success stays inline.
    [[gnu::always_inline]] bool check(const TableResult<void>& r)
    {
        if (r.has_value()) [[likely]]
            return !stopped;
        return keep_error(r);
    }
    [[gnu::noinline]] bool keep_error(const TableResult<void>& r)
    {
        if (!error)
            error = r.error();
        return false;
    }
    bool emit_text(const char* b, const char* e)
    {
        return b == e || check(handler.text(std::string_view(b, static_cast<std::size_t>(e - b))));
    }

    // ---- names ----

    const std::string* uri_of(std::string_view prefix) const
    {
        for (auto it = bindings.rbegin(); it != bindings.rend(); ++it)
            if (it->prefix == prefix)
                return &it->uri;
        return nullptr;
    }

    static std::size_t slot_of(std::string_view qname)
    {
        return (qname.size() * 31 + static_cast<unsigned char>(qname.back()) * 7
                + static_cast<unsigned char>(qname.front()))
               & 63;
    }

    // "uri|local" for a qualified name; nullopt (and the error set) for an
    // unbound prefix. An element without a prefix takes the default
    // namespace, an attribute none.
    std::optional<std::string_view> resolve(std::string_view qname, std::size_t colon, bool element)
    {
        if (colon == std::string_view::npos && !element)
            return qname;
        const std::size_t h = slot_of(qname);
        Resolved& slot = element ? resolved[h] : resolved_attributes[h];
        last_slot = static_cast<std::uint32_t>(h);
        if (slot.generation == generation && same(slot.qname, qname))
            return slot.name;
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
        slot.stamp = ++stamps;
        slot.qname.assign(qname);
        slot.name.clear();
        if (!uri.empty()) {
            slot.name.append(uri);
            slot.name.push_back('|');
        }
        slot.name.append(local);
        return slot.name;
    }

    // ---- tokens ----

    Step start_document(const char*& p, const char* end, bool last)
    {
        const char* q = p;
        const auto have = [&] { return static_cast<std::size_t>(end - q); };
        if (have() < 6 && !last)
            return Step::More;
        const auto* u = reinterpret_cast<const unsigned char*>(q);
        if (have() >= 3 && u[0] == 0xEF && u[1] == 0xBB && u[2] == 0xBF)
            q += 3;
        else if (have() >= 1 && (u[0] == 0xFE || u[0] == 0xFF || u[0] == 0x00))
            return hand_over();
        if (have() < 6 && !last)
            return Step::More;  // the declaration may follow the mark
        if (have() >= 2 && q[1] == '\0')
            return hand_over();
        if (have() >= 6 && std::memcmp(q, "<?xml", 5) == 0 && is_space(q[5])) {
            const char* close = find(q, end, "?>");
            if (!close) {
                if (last)
                    return fail("XML: unclosed declaration"), Step::Stop;
                return Step::More;
            }
            if (!plain_declaration(std::string_view(q + 5, static_cast<std::size_t>(close - q - 5))))
                return hand_over();
            q = close + 2;
        }
        p = q;
        phase = Phase::Prolog;
        return Step::Done;
    }

    Step hand_over()
    {
        expat = std::make_unique<ExpatStream>(handler, limits, &stopped);
        return Step::Stop;
    }

    // Whitespace before or after the root element.
    Step outside(const char*& p, const char* end)
    {
        while (p < end && is_space(*p))
            ++p;
        if (p < end && *p != '<')
            return fail("XML: text outside the root element"), Step::Stop;
        return Step::Done;
    }

    Step text(const char*& p, const char* end, bool last)
    {
        const char* q = p;
        for (;;) {
            q = text_stop(q, end);
            if (q == end) {
                if (!emit_text(p, q))
                    return Step::Stop;
                p = q;
                return Step::Done;
            }
            const auto c = static_cast<unsigned char>(*q);
            if (c == '\t' || c == '\n') {
                ++q;
                continue;
            }
            if (c == '<') {
                if (!emit_text(p, q))
                    return Step::Stop;
                p = q;
                return Step::Done;
            }
            if (c == '&') {
                if (!emit_text(p, q))
                    return Step::Stop;
                p = q;
                char out[4];
                int n = 0;
                const char* after = nullptr;
                const Scan s = reference(q, end, out, n, after);
                if (s == Scan::More && !last)
                    return Step::More;
                if (s != Scan::Ok)
                    return fail("XML: bad reference"), Step::Stop;
                if (!emit_text(out, out + n))
                    return Step::Stop;
                p = q = after;
                continue;
            }
            if (c == '\r') {
                if (!emit_text(p, q))
                    return Step::Stop;
                p = q;
                if (q + 1 == end && !last)
                    return Step::More;  // a LF may follow
                if (!emit_text("\n", "\n" + 1))
                    return Step::Stop;
                q += (q + 1 < end && q[1] == '\n') ? 2 : 1;
                p = q;
                continue;
            }
            if (c == ']') {
                const auto left = static_cast<std::size_t>(end - q);
                if (left >= 3 ? !(q[1] == ']' && q[2] == '>') : (last || (left == 2 && q[1] != ']'))) {
                    ++q;
                    continue;
                }
                if (left >= 3)
                    return fail("XML: ]]> in text"), Step::Stop;
                if (!emit_text(p, q))
                    return Step::Stop;
                p = q;
                return Step::More;
            }
            if (c < 0x80)
                return fail("XML: invalid character"), Step::Stop;
            const int n = char_length(q, end);
            if (n == 0 && !last) {
                if (!emit_text(p, q))
                    return Step::Stop;
                p = q;
                return Step::More;
            }
            if (n <= 0)
                return fail("XML: invalid character"), Step::Stop;
            q += n;
        }
    }

    Step markup(const char*& p, const char* end, bool last)
    {
        if (end - p < 2)
            return Step::More;
        switch (p[1]) {
        case '/':
            return end_tag(p, end);
        case '?':
            return instruction(p, end);
        case '!':
            break;
        default:
            return start_tag(p, end);
        }
        if (const Scan s = starts_with(p, end, "<!--"); s != Scan::Bad)
            return s == Scan::More ? Step::More : comment(p, end);
        if (const Scan s = starts_with(p, end, "<![CDATA["); s != Scan::Bad)
            return s == Scan::More ? Step::More : cdata(p, end);
        if (const Scan s = starts_with(p, end, "<!DOCTYPE"); s != Scan::Bad) {
            if (s == Scan::More && !last)
                return Step::More;
            if (s == Scan::Ok)
                return fail("XML with a document type"), Step::Stop;
        }
        return fail("XML: syntax error"), Step::Stop;
    }

    Step comment(const char*& p, const char* end)
    {
        const char* body = p + 4;
        const char* dashes = find(body, end, "--");
        if (!dashes || dashes + 2 == end)
            return Step::More;
        if (dashes[2] != '>')
            return fail("XML: -- in a comment"), Step::Stop;
        if (!valid_chars(body, dashes))
            return fail("XML: invalid character"), Step::Stop;
        p = dashes + 3;
        return Step::Done;
    }

    Step instruction(const char*& p, const char* end)
    {
        const char* q = p + 2;
        std::size_t colon = 0;
        const Scan s = scan_name(q, end, colon);
        if (s == Scan::More)
            return Step::More;
        if (s == Scan::Bad)
            return fail("XML: bad instruction"), Step::Stop;
        const std::string_view target(p + 2, static_cast<std::size_t>(q - p - 2));
        if (target.size() == 3 && (target[0] | 0x20) == 'x' && (target[1] | 0x20) == 'm' && (target[2] | 0x20) == 'l')
            return fail("XML: declaration not at the start"), Step::Stop;
        const char* close = find(q, end, "?>");
        if (!close)
            return Step::More;
        if (close != q && !is_space(*q))
            return fail("XML: bad instruction"), Step::Stop;
        if (!valid_chars(q, close))
            return fail("XML: invalid character"), Step::Stop;
        p = close + 2;
        return Step::Done;
    }

    Step cdata(const char*& p, const char* end)
    {
        if (phase != Phase::Content)
            return fail("XML: CDATA outside the root element"), Step::Stop;
        const char* body = p + 9;
        const char* close = find(body, end, "]]>");
        if (!close)
            return Step::More;
        if (!valid_chars(body, close))
            return fail("XML: invalid character"), Step::Stop;
        // Line ends become LF as everywhere else.
        const char* b = body;
        while (const char* cr = static_cast<const char*>(std::memchr(b, '\r', static_cast<std::size_t>(close - b)))) {
            if (!emit_text(b, cr) || !emit_text("\n", "\n" + 1))
                return Step::Stop;
            b = cr + 1 < close && cr[1] == '\n' ? cr + 2 : cr + 1;
        }
        if (!emit_text(b, close))
            return Step::Stop;
        p = close + 3;
        return Step::Done;
    }

    Step end_tag(const char*& p, const char* end)
    {
        const char* q = p + 2;
        std::size_t colon = 0;
        const Scan s = scan_name(q, end, colon);
        if (s == Scan::More)
            return Step::More;
        if (s == Scan::Bad)
            return fail("XML: bad end tag"), Step::Stop;
        const std::string_view qname(p + 2, static_cast<std::size_t>(q - p - 2));
        while (q < end && is_space(*q))
            ++q;
        if (q == end)
            return Step::More;
        if (*q != '>')
            return fail("XML: bad end tag"), Step::Stop;
        if (open.empty())
            return fail("XML: end tag outside the root element"), Step::Stop;
        const Open top = open.back();
        if (!same(qname, std::string_view(qnames.data() + top.qname, top.size)))
            return fail("XML: mismatched tag"), Step::Stop;
        p = q + 1;
        const Resolved& slot = resolved[top.slot];
        const auto name = slot.stamp == top.stamp ? std::optional<std::string_view>(slot.name) : resolve(qname, colon, true);
        if (!name || !check(handler.end(*name)))
            return Step::Stop;
        pop();
        return Step::Done;
    }

    void pop()
    {
        const Open top = open.back();
        open.pop_back();
        qnames_used = top.qname;
        if (bindings.size() != top.bindings) {
            bindings.resize(top.bindings);
            ++generation;
        }
        if (open.empty())
            phase = Phase::Epilog;
    }

    Step start_tag(const char*& p, const char* end)
    {
        if (phase == Phase::Epilog)
            return fail("XML: junk after the root element"), Step::Stop;
        const char* q = p + 1;
        std::size_t colon = 0;
        Scan s = scan_name(q, end, colon);
        if (s == Scan::More)
            return Step::More;
        if (s == Scan::Bad)
            return fail("XML: bad start tag"), Step::Stop;
        const std::string_view qname(p + 1, static_cast<std::size_t>(q - p - 1));
        raw.clear();
        bool empty = false;
        for (;;) {
            const char* spaced = q;
            while (q < end && is_space(*q))
                ++q;
            if (q == end)
                return Step::More;
            if (*q == '>') {
                ++q;
                break;
            }
            if (*q == '/') {
                if (q + 1 == end)
                    return Step::More;
                if (q[1] != '>')
                    return fail("XML: bad start tag"), Step::Stop;
                q += 2;
                empty = true;
                break;
            }
            if (q == spaced)
                return fail("XML: attribute without a space before it"), Step::Stop;
            const char* name = q;
            std::size_t acolon = 0;
            s = scan_name(q, end, acolon);
            if (s == Scan::More)
                return Step::More;
            if (s == Scan::Bad)
                return fail("XML: bad attribute"), Step::Stop;
            const std::string_view aname(name, static_cast<std::size_t>(q - name));
            while (q < end && is_space(*q))
                ++q;
            if (q == end)
                return Step::More;
            if (*q != '=')
                return fail("XML: attribute without a value"), Step::Stop;
            ++q;
            while (q < end && is_space(*q))
                ++q;
            if (q == end)
                return Step::More;
            if (*q != '"' && *q != '\'')
                return fail("XML: unquoted attribute"), Step::Stop;
            const char quote = *q++;
            const char* value = q;
            bool plain = true;
            for (;;) {
                q = value_stop(q, end, quote);
                if (q == end)
                    return Step::More;
                const auto c = static_cast<unsigned char>(*q);
                if (c == static_cast<unsigned char>(quote))
                    break;
                if (c == '<')
                    return fail("XML: < in an attribute"), Step::Stop;
                if (c == '&' || c == '\t' || c == '\n' || c == '\r') {
                    plain = false;
                    ++q;
                    continue;
                }
                if (c < 0x80)
                    return fail("XML: invalid character"), Step::Stop;
                const int n = char_length(q, end);
                if (n == 0)
                    return Step::More;
                if (n < 0)
                    return fail("XML: invalid character"), Step::Stop;
                q += n;
            }
            const bool declares = aname.starts_with("xmlns") && (aname.size() == 5 || acolon == 5);
            raw.push_back(
                {aname, acolon, std::string_view(value, static_cast<std::size_t>(q - value)), plain, declares});
            ++q;
        }
        p = q;
        return element(qname, colon, empty, end) ? Step::Done : Step::Stop;
    }

    // The start tag's namespace declarations bound, its other attributes
    // resolved and decoded into `items`.
    bool attributes()
    {
        for (std::size_t i = 0; i < raw.size(); ++i)
            for (std::size_t j = 0; j < i; ++j)
                if (same(raw[i].qname, raw[j].qname))
                    return fail("XML: duplicate attribute");
        const auto bindings_before = bindings.size();
        bool prefixed = false;
        for (const auto& a : raw) {
            if (!a.namespaces) {
                prefixed = prefixed || a.colon != std::string_view::npos;
                continue;
            }
            const bool default_ns = a.qname.size() == 5;
            std::string uri;
            if (!decode_value(a, uri))
                return fail("XML: bad reference");
            const std::string_view prefix = default_ns ? std::string_view{} : a.qname.substr(6);
            if (prefix == "xmlns" || uri == kXmlnsNs || (prefix == "xml") != (uri == kXmlNs))
                return fail("XML: reserved namespace");
            if (!default_ns && uri.empty())
                return fail("XML: prefix unbound");
            // The separator inside a namespace would make "uri|local" ambiguous.
            if (uri.find('|') != std::string::npos)
                return fail("XML: | in a namespace");
            bindings.push_back({std::string(prefix), std::move(uri)});
        }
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

    // An open element's name, for its end tag. `end`: the end of the input
    // the name lies in.
    void keep_qname(std::string_view qname, const char* end)
    {
        constexpr std::size_t kMove = 32;
        if (qnames.size() < qnames_used + qname.size() + kMove)
            qnames.resize(2 * (qnames_used + qname.size() + kMove));
        char* to = qnames.data() + qnames_used;
        if (qname.size() <= kMove && static_cast<std::size_t>(end - qname.data()) >= kMove)
            std::memcpy(to, qname.data(), kMove);
        else
            std::memcpy(to, qname.data(), qname.size());
        qnames_used += qname.size();
    }

    bool element(std::string_view qname, std::size_t colon, bool empty, const char* end)
    {
        const auto bindings_before = static_cast<std::uint32_t>(bindings.size());
        if (raw.empty()) {
            items.clear();
        } else if (!attributes()) {
            return false;
        }
        if (open.size() + 1 > limits.max_depth)
            return fail("XML nested too deeply");
        const auto name = resolve(qname, colon, true);
        if (!name)
            return false;
        open.push_back({static_cast<std::uint32_t>(qnames_used), static_cast<std::uint32_t>(qname.size()),
                        bindings_before, last_slot, resolved[last_slot].stamp});
        if (!empty)
            keep_qname(qname, end);
        phase = Phase::Content;
        if (!check(handler.start(*name, XmlAttributes{items.data(), items.size()})))
            return false;
        if (empty) {
            const Resolved& slot = resolved[last_slot];
            const auto again = slot.stamp == open.back().stamp ? std::optional<std::string_view>(slot.name)
                                                               : resolve(qname, colon, true);
            if (!again || !check(handler.end(*again)))
                return false;
            pop();
        }
        return true;
    }

    // An attribute's value with its references replaced and its white
    // space made spaces, appended to `out`.
    static bool decode_value(const RawAttribute& a, std::string& out)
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
                out.append(buf, static_cast<std::size_t>(n));
                i = static_cast<std::size_t>(after - v.data());
            } else if (c == '\t' || c == '\n' || c == '\r') {
                out.push_back(' ');
                i += (c == '\r' && i + 1 < v.size() && v[i + 1] == '\n') ? 2 : 1;
            } else {
                out.push_back(c);
                ++i;
            }
        }
        return true;
    }

    // Tokens from [begin, end) until the data ends inside one; what was
    // used up. `last`: no more data follows.
    std::size_t run(const char* const begin, const char* const end, bool last)
    {
        const char* p = begin;
        if (phase == Phase::Start && start_document(p, end, last) != Step::Done)
            return 0;
        while (p < end) {
            Step s;
            if (*p == '<')
                s = markup(p, end, last);
            else if (phase == Phase::Content)
                s = text(p, end, last);
            else
                s = outside(p, end);
            if (s == Step::More) {
                if (last)
                    fail("XML: unclosed token");
                break;
            }
            if (s == Step::Stop)
                break;
        }
        return static_cast<std::size_t>(p - begin);
    }

    bool halted() const { return error.has_value() || stopped; }

    TableResult<void> result() const
    {
        if (error)
            return std::unexpected(*error);
        return {};
    }

    TableResult<void> feed(std::string_view chunk)
    {
        if (expat)
            return expat->feed(chunk);
        // A token cut by the last chunk's end: complete it from this one, a
        // growing piece at a time so that a small carry costs little.
        while (!carry.empty() && !chunk.empty()) {
            const std::size_t held = carry.size();
            const std::size_t step = std::min(chunk.size(), std::max<std::size_t>(held, 4096));
            carry.append(chunk.data(), step);
            const std::size_t used = run(carry.data(), carry.data() + carry.size(), false);
            if (halted())
                return result();
            if (expat) {
                const std::string all = std::move(carry);
                carry.clear();
                if (auto r = expat->feed(all); !r || stopped)
                    return r;
                return expat->feed(chunk.substr(step));
            }
            if (used >= held) {
                // The carried token is complete: the rest of the chunk is
                // read in place.
                carry.clear();
                chunk.remove_prefix(used - held);
                break;
            }
            carry.erase(0, used);
            chunk.remove_prefix(step);
        }
        if (!chunk.empty()) {
            const std::size_t used = run(chunk.data(), chunk.data() + chunk.size(), false);
            if (halted())
                return result();
            if (expat)
                return expat->feed(chunk);
            carry.assign(chunk.substr(used));
        }
        if (carry.size() > kMaxTokenBytes)
            return table_error(ImportFileErrorKind::Spreadsheet, "XML token too long");
        return {};
    }

    TableResult<void> finish()
    {
        if (expat)
            return expat->finish();
        run(carry.data(), carry.data() + carry.size(), true);
        if (halted())
            return result();
        if (expat) {
            const std::string held = std::move(carry);
            carry.clear();
            if (auto r = expat->feed(held); !r || stopped)
                return r;
            return expat->finish();
        }
        if (phase != Phase::Epilog)
            return table_error(ImportFileErrorKind::Spreadsheet,
                               open.empty() ? "XML: no element found" : "XML: unclosed element");
        return {};
    }
};

XmlStream::XmlStream(XmlHandler& handler, const ReadLimits& limits)
    : m_impl(std::make_unique<Impl>(handler, limits, m_done))
{
}

XmlStream::~XmlStream() = default;

TableResult<void> XmlStream::feed(std::string_view chunk)
{
    if (m_done)
        return {};
    auto r = m_impl->feed(chunk);
    if (m_done)
        return m_impl->error ? r : TableResult<void>{};
    return r;
}

TableResult<void> XmlStream::finish()
{
    if (m_done)
        return {};
    auto r = m_impl->finish();
    if (m_done && !m_impl->error)
        return {};
    return r;
}

}  // namespace pelvo
