#pragma once

// Our streaming XML tokenizer, a template on its handler so that a reader's
// events are plain calls the compiler can inline. The usual tokens (a start
// tag with a few plain attributes, character data, an end tag) each go
// through one short path; anything unusual, and a token cut by the chunk's
// end, goes through the full path that knows the rest. XmlStream is this
// over the virtual XmlHandler.

#include <concepts>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "table_import/xml_expat.h"
#include "table_import/xml_names.h"
#include "table_import/xml_stream.h"
#include "table_import/xml_text.h"

namespace pelvo {

// A handler that numbers the elements it reads: `element_id` maps a
// resolved name to a small number once per name the tokenizer caches, and
// its events carry that number, so they need not compare names (an end
// carries the number alone).
template <class H>
concept NumberedHandler = requires(H& h, std::string_view name, const XmlAttributes& a, std::uint8_t id) {
    { H::element_id(name) } -> std::same_as<std::uint8_t>;
    { h.start(id, name, a) } -> std::same_as<TableResult<void>>;
    { h.end(id) } -> std::same_as<TableResult<void>>;
};

// A handler whose document mostly repeats long element names in sequence
// (`static constexpr bool kRepeatsLongNames = true`).
template <class H>
concept RepeatsLongNamesHandler = requires { requires H::kRepeatsLongNames; };
template <class H>
inline constexpr bool kRepeatsLongNames = RepeatsLongNamesHandler<H>;

// A handler that never asks to stop (`static constexpr bool kNeverStops =
// true`): its tokenizer reads no stop flag after its events.
template <class H>
concept NeverStopsHandler = requires { requires H::kNeverStops; };

template <class Handler>
class XmlTokenizer : private xml_detail::XmlNames {
public:
    // `stopped`: the owner's "handler has all it wants" flag, read after
    // each event.
    XmlTokenizer(Handler& handler, const ReadLimits& limits, const bool& stopped)
        : XmlNames(limits), m_handler(handler), m_stopped(stopped)
    {
    }
    XmlTokenizer(const XmlTokenizer&) = delete;
    XmlTokenizer& operator=(const XmlTokenizer&) = delete;

    // Feeds the next chunk; the handler's first error, a DTD, too deep a
    // nesting or malformed XML end the stream with an error.
    TableResult<void> feed(std::string_view chunk);
    // Ends the document; an unfinished one is an error.
    TableResult<void> finish();

private:
    // One markup token (a tag, comment, processing instruction or CDATA
    // section) may not be longer than this; character data is handed on in
    // pieces and is not bound by it.
    static constexpr std::size_t kMaxTokenBytes = 16u << 20;
    // Start tags with more attributes than this take the full path.
    static constexpr std::size_t kFastAttributes = 8;

    enum class Step { Done, More, Stop };
    // A short path's answer: Slow when the token is not one it reads, with
    // nothing changed.
    enum class Fast { Done, Slow, Stop };

    Handler& m_handler;
    const bool& m_stopped;
    std::unique_ptr<ExpatStream> m_expat;
    std::string m_carry;

    struct FastAttribute {
        std::string_view qname;
        std::size_t colon;
    };
    FastAttribute m_fast[kFastAttributes];
    XmlAttribute m_fast_items[kFastAttributes];

    // Once per event: the usual success stays inline.
    [[gnu::always_inline]] bool check(const TableResult<void>& r)
    {
        if (r.has_value()) [[likely]] {
            if constexpr (NeverStopsHandler<Handler>)
                return true;
            else
                return !m_stopped;
        }
        return keep_error(r);
    }
    [[gnu::noinline]] bool keep_error(const TableResult<void>& r)
    {
        if (!error)
            error = r.error();
        return false;
    }
    [[gnu::always_inline]] bool emit_text(const char* b, const char* e)
    {
        return b == e || check(m_handler.text(std::string_view(b, static_cast<std::size_t>(e - b))));
    }

    // ---- the short paths ----

    // An ASCII qualified name from q; false when it is not one (or the data
    // ends) and the full path must tell.
    [[gnu::always_inline]] static bool fast_name(const char*& q, const char* end, std::size_t& colon)
    {
        const auto byte = [](const char* at) { return xml_text::kNameBytes[static_cast<unsigned char>(*at)]; };
        const char* const begin = q;
        const char* p = q;
        colon = std::string_view::npos;
        if (p == end || !(byte(p) & 1))
            return false;
        ++p;
        while (p < end && (byte(p) & 2))
            ++p;
        if (p < end && *p == ':') {
            colon = static_cast<std::size_t>(p - begin);
            ++p;
            if (p == end || !(byte(p) & 1))
                return false;
            ++p;
            while (p < end && (byte(p) & 2))
                ++p;
        }
        if (p == end || *p == ':' || static_cast<unsigned char>(*p) >= 0x80)
            return false;
        q = p;
        return true;
    }

    // A start tag whose names are ASCII, whose attributes are each one
    // space apart and quoted without references, line ends or markup, which
    // declares no namespace and ends within [p, end).
    [[gnu::always_inline]] Fast fast_start(const char*& p, const char* end)
    {
        if (phase == Phase::Epilog)
            return Fast::Slow;
        if (const Fast f = repeated_start(p, end); f != Fast::Slow)
            return f;
        const char* q = p + 1;
        std::size_t colon = 0;
        // In a document whose elements mostly follow one of the same long
        // name (the handler says so), the name the slot of the last one
        // ended at this depth holds is tried first, while it is resolved
        // under the bindings in force: that saves the scan and the lookup.
        // Only ' ', '>' or "/>" may follow it (the loop below), so a longer
        // name takes the usual way. Short names scan as quickly.
        int known = -1;
        if constexpr (kRepeatsLongNames<Handler>) {
            const Open* before = open.ended_here();
            if (before && before->size >= 4) {
                const Resolved& r = resolved[before->slot];
                const std::size_t n = r.qname.size();
                if (r.generation == generation && static_cast<std::size_t>(end - q) > n
                    && xml_text::same(std::string_view(q, n), r.qname)) {
                    known = static_cast<int>(before->slot);
                    q += n;
                }
            }
        }
        if (known < 0 && !fast_name(q, end, colon))
            return Fast::Slow;
        const std::string_view qname(p + 1, static_cast<std::size_t>(q - p - 1));
        std::size_t n = 0;
        bool prefixed = false;
        bool empty = false;
        for (;;) {
            // fast_name leaves at least one byte before `end`.
            const char c = *q;
            if (c == '>') {
                ++q;
                break;
            }
            if (c == '/') {
                if (end - q < 2 || q[1] != '>')
                    return Fast::Slow;
                q += 2;
                empty = true;
                break;
            }
            if (c != ' ' || n == kFastAttributes)
                return Fast::Slow;
            ++q;
            const char* name = q;
            std::size_t acolon = 0;
            if (!fast_name(q, end, acolon) || *q != '=')
                return Fast::Slow;
            const std::string_view aname(name, static_cast<std::size_t>(q - name));
            if (aname.size() >= 5 && std::memcmp(name, "xmlns", 5) == 0 && (aname.size() == 5 || acolon == 5))
                return Fast::Slow;
            ++q;
            if (q == end || (*q != '"' && *q != '\''))
                return Fast::Slow;
            const char quote = *q++;
            const char* value = q;
            for (;;) {
                q = xml_text::value_stop(q, end, quote);
                if (q == end)
                    return Fast::Slow;
                const auto b = static_cast<unsigned char>(*q);
                if (b == static_cast<unsigned char>(quote))
                    break;
                if (b < 0x80)
                    return Fast::Slow;
                const int len = xml_text::char_length(q, end);
                if (len <= 0)
                    return Fast::Slow;
                q += len;
            }
            m_fast[n] = {aname, acolon};
            m_fast_items[n] = {aname, std::string_view(value, static_cast<std::size_t>(q - value))};
            prefixed = prefixed || acolon != std::string_view::npos;
            ++n;
            ++q;
            if (q == end)
                return Fast::Slow;
        }
        for (std::size_t i = 1; i < n; ++i)
            for (std::size_t j = 0; j < i; ++j)
                if (xml_text::same(m_fast[i].qname, m_fast[j].qname))
                    return Fast::Slow;
        if (prefixed) {
            std::uint64_t slots_used = 0;
            for (std::size_t i = 0; i < n; ++i) {
                if (m_fast[i].colon == std::string_view::npos)
                    continue;
                // Two prefixed names in one slot: the full path copies one.
                const std::uint64_t bit = std::uint64_t{1} << slot_of(m_fast[i].qname);
                if (slots_used & bit)
                    return Fast::Slow;
                slots_used |= bit;
                const auto name = resolve(m_fast[i].qname, m_fast[i].colon, false);
                if (!name)
                    return Fast::Stop;
                m_fast_items[i].name = *name;
            }
            // Two prefixes may name one namespace.
            for (std::size_t i = 1; i < n; ++i)
                for (std::size_t j = 0; j < i; ++j)
                    if (m_fast_items[i].name == m_fast_items[j].name)
                        return Fast::Slow;
        }
        const char* const tag = p;
        const std::size_t depth = open.size();
        p = q;
        if (!element(qname, colon, empty, end, bindings.size(), XmlAttributes{m_fast_items, n}, known))
            return Fast::Stop;
        if (static_cast<std::size_t>(q - tag) <= kTagBytes && (depth >= m_tags.size() || m_tags[depth].skip == 0))
            keep_tag(tag, q, depth, qname.size(), empty, n);
        return Fast::Done;
    }

    // ---- the start tag met again ----

    // The last start tag the short path read at each depth, byte for byte,
    // and what it read: met again under the same bindings, while the slots
    // of its resolved names still hold them, it reads the same, so its
    // names need no scan and no lookup and its attributes no parse.
    static constexpr std::size_t kTagBytes = 64;
    struct KeptTag {
        // 0: none kept.
        std::uint64_t generation = 0;
        std::uint64_t stamp = 0;
        std::uint32_t slot = 0;
        std::uint8_t size = 0;
        std::uint8_t qname_size = 0;
        std::uint8_t count = 0;
        bool empty = false;
        // Tags that did not repeat the kept one in a row; past kMisses the
        // next kSkip tags at this depth are neither tried nor kept, so a
        // depth whose tags differ each time (a cell's reference) costs
        // little.
        std::uint8_t misses = 0;
        std::uint8_t skip = 0;
        struct Attribute {
            // The value's bytes, and the name's for a name without a prefix,
            // as offsets in the tag; a prefixed name's resolved slot and its
            // stamp.
            std::uint8_t name_at = 0;
            std::uint8_t name_size = 0;
            std::uint8_t value_at = 0;
            std::uint8_t value_size = 0;
            std::int32_t slot = -1;
            std::uint64_t stamp = 0;
        } attributes[kFastAttributes];
        alignas(16) char bytes[kTagBytes];
    };
    std::vector<KeptTag> m_tags;
    static constexpr std::uint8_t kMisses = 4;
    static constexpr std::uint8_t kSkip = 64;

    [[gnu::noinline]] static void missed(KeptTag& kept)
    {
        if (++kept.misses >= kMisses) {
            kept.misses = 0;
            kept.skip = kSkip;
        }
    }

    // Whether the tag at p, with at least kTagBytes before `end`, is `kept`.
    [[gnu::always_inline]] static bool same_tag(const char* p, const KeptTag& kept)
    {
        const std::size_t n = kept.size;
#if defined(__SSE2__)
        std::size_t i = 0;
        for (; i + 16 < n; i += 16)
            if (!xml_text::same_block(p + i, kept.bytes + i))
                return false;
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i y = _mm_load_si128(reinterpret_cast<const __m128i*>(kept.bytes + i));
        const unsigned differ = ~static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, y))) & 0xFFFFu;
        return (differ & ((1u << (n - i)) - 1u)) == 0;
#else
        return std::memcmp(p, kept.bytes, n) == 0;
#endif
    }

    // The start tag at p read as the kept one at its depth, when it is that
    // one; Slow otherwise, with nothing changed.
    [[gnu::always_inline]] Fast repeated_start(const char*& p, const char* end)
    {
        const std::size_t depth = open.size();
        if (depth >= m_tags.size() || static_cast<std::size_t>(end - p) < kTagBytes) [[unlikely]]
            return Fast::Slow;
        KeptTag& kept = m_tags[depth];
        if (kept.skip > 0) {
            --kept.skip;
            return Fast::Slow;
        }
        if (kept.generation != generation || resolved[kept.slot].stamp != kept.stamp || !same_tag(p, kept)) {
            missed(kept);
            return Fast::Slow;
        }
        const std::size_t n = kept.count;
        for (std::size_t i = 0; i < n; ++i) {
            const auto& a = kept.attributes[i];
            std::string_view name(p + a.name_at, a.name_size);
            if (a.slot >= 0) {
                const Resolved& r = resolved_attributes[static_cast<std::size_t>(a.slot)];
                if (r.stamp != a.stamp) {
                    missed(kept);
                    return Fast::Slow;
                }
                name = r.name;
            }
            m_fast_items[i] = {name, std::string_view(p + a.value_at, a.value_size)};
        }
        kept.misses = 0;
        const std::string_view qname(p + 1, kept.qname_size);
        p += kept.size;
        return element(qname, std::string_view::npos, kept.empty, end, bindings.size(), XmlAttributes{m_fast_items, n},
                       static_cast<int>(kept.slot))
                   ? Fast::Done
                   : Fast::Stop;
    }

    // The start tag [tag, after) the short path has just read at `depth`,
    // kept for `repeated_start`.
    [[gnu::noinline]] void keep_tag(const char* tag, const char* after, std::size_t depth, std::size_t qname_size,
                                    bool empty, std::size_t n)
    {
        if (depth >= m_tags.size())
            m_tags.resize(depth + 1);
        KeptTag& kept = m_tags[depth];
        kept.generation = generation;
        kept.slot = last_slot;
        kept.stamp = resolved[last_slot].stamp;
        kept.size = static_cast<std::uint8_t>(after - tag);
        kept.qname_size = static_cast<std::uint8_t>(qname_size);
        kept.count = static_cast<std::uint8_t>(n);
        kept.empty = empty;
        std::memcpy(kept.bytes, tag, kept.size);
        for (std::size_t i = 0; i < n; ++i) {
            auto& a = kept.attributes[i];
            const XmlAttribute& item = m_fast_items[i];
            a.value_at = static_cast<std::uint8_t>(item.value.data() - tag);
            a.value_size = static_cast<std::uint8_t>(item.value.size());
            if (m_fast[i].colon == std::string_view::npos) {
                a.slot = -1;
                a.name_at = static_cast<std::uint8_t>(item.name.data() - tag);
                a.name_size = static_cast<std::uint8_t>(item.name.size());
            } else {
                const std::size_t h = slot_of(m_fast[i].qname);
                a.slot = static_cast<std::int32_t>(h);
                a.stamp = resolved_attributes[h].stamp;
            }
        }
    }

    // The end tag of the open element, written as its start tag was and
    // closed at once.
    [[gnu::always_inline]] Fast fast_end(const char*& p, const char* end)
    {
        if (open.empty())
            return Fast::Slow;
        const Open& top = open.back();
        const std::size_t n = top.size;
        if (static_cast<std::size_t>(end - p) < n + 3 || p[n + 2] != '>'
            || !xml_text::same(std::string_view(p + 2, n), std::string_view(qnames.data() + top.qname, n)))
            return Fast::Slow;
        if (!end_event(top, std::string_view(p + 2, n)))
            return Fast::Stop;
        p += n + 3;
        pop();
        return Fast::Done;
    }

    // The end of `top`, written `qname`, told to the handler.
    [[gnu::always_inline]] bool end_event(const Open& top, std::string_view qname)
    {
        if constexpr (NumberedHandler<Handler>) {
            return check(m_handler.end(top.id));
        } else {
            const auto name = open_name(top, qname);
            return name && check(m_handler.end(*name));
        }
    }

    // ---- the full path ----

    Step start_document(const char*& p, const char* end, bool last);
    Step hand_over()
    {
        m_expat = std::make_unique<ExpatStream>(m_handler, limits, &m_stopped);
        return Step::Stop;
    }
    Step outside(const char*& p, const char* end);
    Step text(const char*& p, const char* end, bool last);
    Step markup(const char*& p, const char* end, bool last);
    Step comment(const char*& p, const char* end);
    Step instruction(const char*& p, const char* end);
    Step cdata(const char*& p, const char* end);
    Step end_tag(const char*& p, const char* end);
    Step start_tag(const char*& p, const char* end);

    // The start tag read: its element opened and the handler told.
    // `bindings_before`: the bindings before this tag's declarations;
    // `known`: the slot that holds the name resolved already, or -1.
    [[gnu::always_inline]] bool element(std::string_view qname, std::size_t colon, bool empty, const char* end,
                                        std::size_t bindings_before, const XmlAttributes& attributes, int known = -1)
    {
        if (open.size() + 1 > limits.max_depth) [[unlikely]]
            return fail("XML nested too deeply");
        if (known >= 0) {
            last_slot = static_cast<std::uint32_t>(known);
        } else if (!resolve(qname, colon, true)) [[unlikely]] {
            return false;
        }
        Resolved& slot = resolved[last_slot];
        const std::string_view name = slot.name;
        std::uint8_t id = 0;
        if constexpr (NumberedHandler<Handler>) {
            if (slot.id < 0) [[unlikely]]
                slot.id = Handler::element_id(slot.name);
            id = static_cast<std::uint8_t>(slot.id);
        }
        open.push_back({static_cast<std::uint32_t>(qnames_used), static_cast<std::uint32_t>(qname.size()),
                        static_cast<std::uint32_t>(bindings_before), last_slot, slot.stamp, id});
        if (!empty)
            keep_qname(qname, end);
        phase = Phase::Content;
        bool go_on = false;
        if constexpr (NumberedHandler<Handler>)
            go_on = check(m_handler.start(id, name, attributes));
        else
            go_on = check(m_handler.start(name, attributes));
        if (!go_on)
            return false;
        if (empty) {
            if (!end_event(open.back(), qname))
                return false;
            pop();
        }
        return true;
    }

    TableResult<void> feed_chunk(std::string_view chunk);
    TableResult<void> finish_document();

    // Tokens from [begin, end) until the data ends inside one; what was
    // used up. `last`: no more data follows.
    std::size_t run(const char* begin, const char* end, bool last);

    bool halted() const { return error.has_value() || m_stopped; }
    TableResult<void> result() const
    {
        if (error)
            return std::unexpected(*error);
        return {};
    }
};

}  // namespace pelvo

#include "table_import/xml_tokenizer_impl.h"
