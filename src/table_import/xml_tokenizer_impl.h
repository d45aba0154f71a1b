/*
 * Turns chunks of XML into events for a handler and keeps the bytes of an unfinished token between
 * calls. feed() and finish() reach run() through feed_chunk() and finish_document(); run() settles
 * the document's start, then chooses a method by the next bytes and the phase. Those methods take
 * p by reference and move it past what they have used. Done means go on, Stop ends the run, and
 * More means the bytes from p on must come again with more input, so nothing beyond p may have
 * been delivered by then. Once m_expat is set, input goes to it instead.
 */
#pragma once

// The full path of XmlTokenizer: every token the short paths leave, a token
// cut by a chunk's end, and the feeding of chunks. Included by
// xml_tokenizer.h only.

#include <algorithm>

namespace pelvo {

// Works on q and sets p only on success, so after More or a hand-over the caller still holds the
// document from its first byte. run() calls this again with a longer buffer for as long as the
// phase stays at Start.
template <class Handler>
auto XmlTokenizer<Handler>::start_document(const char*& p, const char* end, bool last) -> Step
{
    using namespace xml_text;
    const char* q = p;
    const auto have = [&] { return static_cast<std::size_t>(end - q); };
    // Six bytes are enough to see <?xml and the space after it. A shorter document, such as <a/>
    // with its four bytes, waits in the carry until finish_document() calls with last set.
    if (have() < 6 && !last)
        return Step::More;
    const auto* u = reinterpret_cast<const unsigned char*>(q);
    if (have() >= 3 && u[0] == 0xEF && u[1] == 0xBB && u[2] == 0xBF)
        q += 3;
    else if (have() >= 1 && (u[0] == 0xFE || u[0] == 0xFF || u[0] == 0x00))
        return hand_over();
    if (have() < 6 && !last)
        return Step::More;  // the declaration may follow the mark
    // A zero second byte is what UTF-16 with the low byte first gives for an ASCII character such
    // as <.
    if (have() >= 2 && q[1] == '\0')
        return hand_over();
    // The sixth byte must be white space: <?xml-stylesheet also begins with these five bytes, but
    // is an ordinary instruction and is left to instruction().
    if (have() >= 6 && std::memcmp(q, "<?xml", 5) == 0 && is_space(q[5])) {
        const char* close = find(q, end, "?>");
        // run() returns at once when this method gives More, without the unclosed-token error it
        // raises for the others. With last set, the failure therefore has to be raised here.
        if (!close) {
            if (last)
                return fail("XML: unclosed declaration"), Step::Stop;
            return Step::More;
        }
        // The view runs from just after <?xml to just before ?>, so it keeps the leading space, as
        // in the part version="1.0" with a blank before it.
        if (!plain_declaration(std::string_view(q + 5, static_cast<std::size_t>(close - q - 5))))
            return hand_over();
        q = close + 2;
    }
    p = q;
    phase = Phase::Prolog;
    return Step::Done;
}

// Whitespace before or after the root element.
template <class Handler>
auto XmlTokenizer<Handler>::outside(const char*& p, const char* end) -> Step
{
    while (p < end && xml_text::is_space(*p))
        ++p;
    if (p < end && *p != '<')
        return fail("XML: text outside the root element"), Step::Stop;
    return Step::Done;
}

// The bytes from p to q are text that has been checked but not yet delivered. Each branch that
// needs more input first emits them and moves p up to q, so the next call starts at the undecided
// byte. Plain text is delivered up to the buffer's end rather than carried, so one stretch of text
// can take several emit_text() calls.
template <class Handler>
auto XmlTokenizer<Handler>::text(const char*& p, const char* end, bool last) -> Step
{
    using namespace xml_text;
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
        if (c == '<') [[likely]] {
            if (!emit_text(p, q))
                return Step::Stop;
            p = q;
            return Step::Done;
        }
        if (c == '\t' || c == '\n') {
            ++q;
            continue;
        }
        if (c == '&') {
            if (!emit_text(p, q))
                return Step::Stop;
            // Moving p to the & before the reference is read keeps the text in front of it from
            // being delivered a second time if the reference is cut by the chunk's end.
            p = q;
            // One character takes at most four bytes in UTF-8.
            char out[4];
            int n = 0;
            const char* after = nullptr;
            const Scan s = reference(q, end, out, n, after);
            if (s == Scan::More && !last)
                return Step::More;
            // With last set, a reference that is still incomplete counts as a bad one, since
            // nothing can complete it.
            if (s != Scan::Ok)
                return fail("XML: bad reference"), Step::Stop;
            if (!emit_text(out, out + n))
                return Step::Stop;
            // Scanning goes on behind the reference, so the character it stands for is not looked
            // at again: &lt; gives a < in the text and opens no tag.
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
            // Decides whether this ] is plain text. With three bytes or more in view it is, unless
            // they are ]]>; for ]]]> the first ] is skipped and the second one fails. With fewer,
            // ]x passes, while a lone ] or ]] must wait for the next chunk. If no more input can
            // come, those are plain text too.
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
        // The result is the length in bytes, 0 if the character is cut by the buffer's end, or
        // negative if it is malformed. A cut character waits for more input, but is an error when
        // last is set.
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

// The methods for tags, comments, instructions and CDATA are not told about last. They answer More
// for a cut token, and run() turns that into an error at the end of the document.
template <class Handler>
auto XmlTokenizer<Handler>::markup(const char*& p, const char* end, bool last) -> Step
{
    using namespace xml_text;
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
        // With last set, a cut opening such as <!DOC passes both tests and ends in the syntax
        // error below.
        if (s == Scan::More && !last)
            return Step::More;
        if (s == Scan::Ok)
            return fail("XML with a document type"), Step::Stop;
    }
    return fail("XML: syntax error"), Step::Stop;
}

// The search begins behind the four opening bytes, so the dashes of <!--> cannot serve as its
// close. The first -- found must be followed by >, and if it ends the buffer, that byte has to be
// awaited. A comment is checked but produces no event.
template <class Handler>
auto XmlTokenizer<Handler>::comment(const char*& p, const char* end) -> Step
{
    const char* body = p + 4;
    const char* dashes = xml_text::find(body, end, "--");
    if (!dashes || dashes + 2 == end)
        return Step::More;
    if (dashes[2] != '>')
        return fail("XML: -- in a comment"), Step::Stop;
    if (!xml_text::valid_chars(body, dashes))
        return fail("XML: invalid character"), Step::Stop;
    p = dashes + 3;
    return Step::Done;
}

template <class Handler>
auto XmlTokenizer<Handler>::instruction(const char*& p, const char* end) -> Step
{
    using namespace xml_text;
    const char* q = p + 2;
    std::size_t colon = 0;
    const Scan s = scan_name(q, end, colon);
    if (s == Scan::More)
        return Step::More;
    // With namespaces a target is a name without a colon, as expat holds.
    if (s == Scan::Bad || colon != std::string_view::npos)
        return fail("XML: bad instruction"), Step::Stop;
    const std::string_view target(p + 2, static_cast<std::size_t>(q - p - 2));
    // Setting bit 0x20 lowers ASCII letters, so XML and Xml are refused as well. A declaration at
    // the very start is consumed by start_document(); one behind a leading blank arrives here.
    if (target.size() == 3 && (target[0] | 0x20) == 'x' && (target[1] | 0x20) == 'm' && (target[2] | 0x20) == 'l')
        return fail("XML: declaration not at the start"), Step::Stop;
    const char* close = find(q, end, "?>");
    if (!close)
        return Step::More;
    // Either ?> follows the target directly, as in <?a?>, or white space must separate the target
    // from its data.
    if (close != q && !is_space(*q))
        return fail("XML: bad instruction"), Step::Stop;
    if (!valid_chars(q, close))
        return fail("XML: invalid character"), Step::Stop;
    p = close + 2;
    return Step::Done;
}

// Nothing is emitted before the closing ]]> is in the buffer, so a section that gives More can be
// read again from its start without delivering text twice. The price is that a section cut by a
// chunk's end is carried whole.
template <class Handler>
auto XmlTokenizer<Handler>::cdata(const char*& p, const char* end) -> Step
{
    if (phase != Phase::Content)
        return fail("XML: CDATA outside the root element"), Step::Stop;
    const char* body = p + 9;
    const char* close = xml_text::find(body, end, "]]>");
    if (!close)
        return Step::More;
    if (!xml_text::valid_chars(body, close))
        return fail("XML: invalid character"), Step::Stop;
    // Line ends become LF as everywhere else.
    const char* b = body;
    while (const char* cr = static_cast<const char*>(std::memchr(b, '\r', static_cast<std::size_t>(close - b)))) {
        if (!emit_text(b, cr) || !emit_text("\n", "\n" + 1))
            return Step::Stop;
        // A CR and the LF after it are passed over as one line end. The test against close keeps
        // the look-ahead inside the section.
        b = cr + 1 < close && cr[1] == '\n' ? cr + 2 : cr + 1;
    }
    if (!emit_text(b, close))
        return Step::Stop;
    p = close + 3;
    return Step::Done;
}

template <class Handler>
auto XmlTokenizer<Handler>::end_tag(const char*& p, const char* end) -> Step
{
    using namespace xml_text;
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
    // The open element's name is kept as an offset and a size in qnames, not as a pointer, so it
    // stays valid when that buffer is reallocated.
    if (!same(qname, std::string_view(qnames.data() + top.qname, top.size)))
        return fail("XML: mismatched tag"), Step::Stop;
    p = q + 1;
    // The event is made before pop(), while the element is still on the open stack.
    if (!end_event(top, qname))
        return Step::Stop;
    pop();
    return Step::Done;
}

// Collects the whole tag first and makes no event until its > has been seen. A tag cut anywhere
// before that gives More with p unmoved and is scanned again from its <.
template <class Handler>
auto XmlTokenizer<Handler>::start_tag(const char*& p, const char* end) -> Step
{
    using namespace xml_text;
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
    // An earlier attempt at this same tag may have left attributes here before it ran out of
    // input.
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
        // No white space was skipped since the name or the last value, so a="1"b="2" fails here,
        // while a="1"/> has already left the loop.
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
            // These bytes are allowed, but the value cannot be used as it stands: references must
            // be resolved and white space normalized. Here that is only noted by clearing plain.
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
        // Matches xmlns itself and names with the prefix xmlns, such as xmlns:r, whose colon is at
        // index 5. A name like xmlnsfoo stays an ordinary attribute.
        const bool declares = aname.starts_with("xmlns") && (aname.size() == 5 || acolon == 5);
        raw.push_back({aname, acolon, std::string_view(value, static_cast<std::size_t>(q - value)), plain, declares});
        ++q;
    }
    p = q;
    // Taken before attributes() runs, so that element() gets the count without the bindings this
    // tag declares.
    const std::size_t bindings_before = bindings.size();
    // Without the clear, element() would be given the attributes of an earlier tag.
    if (raw.empty())
        items.clear();
    else if (!attributes())
        return Step::Stop;
    return element(qname, colon, empty, end, bindings_before, XmlAttributes{items.data(), items.size()})
               ? Step::Done
               : Step::Stop;
}

// Returns how many bytes from begin are used up; the caller must present the rest again, followed
// by more input. A result of 0 is normal when the first token is incomplete.
template <class Handler>
std::size_t XmlTokenizer<Handler>::run(const char* const begin, const char* const end, bool last)
{
    const char* p = begin;
    if (phase == Phase::Start && start_document(p, end, last) != Step::Done)
        return 0;
    while (p < end) {
        Step s;
        if (*p == '<') {
            if (end - p >= 2) [[likely]] {
                // The cast keeps bytes from 0x80 up from becoming negative table indexes where
                // char is signed.
                const auto next = static_cast<unsigned char>(p[1]);
                Fast f = Fast::Slow;
                if (xml_text::kNameBytes[next] & 1)
                    f = fast_start(p, end);
                else if (next == '/')
                    f = fast_end(p, end);
                if (f == Fast::Done) [[likely]]
                    continue;
                if (f == Fast::Stop)
                    break;
            }
            s = markup(p, end, last);
        } else if (phase == Phase::Content) {
            s = text(p, end, last);
        } else {
            s = outside(p, end);
        }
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

// Once the handler has all it wants, only an error of the tokenizer's own
// counts.
template <class Handler>
TableResult<void> XmlTokenizer<Handler>::feed(std::string_view chunk)
{
    if (m_stopped)
        return {};
    auto r = feed_chunk(chunk);
    if (m_stopped && !error)
        return {};
    return r;
}

template <class Handler>
TableResult<void> XmlTokenizer<Handler>::finish()
{
    // A handler that stopped early may leave elements open, which finish_document() would report
    // as an error.
    if (m_stopped)
        return {};
    auto r = finish_document();
    if (m_stopped && !error)
        return {};
    return r;
}

template <class Handler>
TableResult<void> XmlTokenizer<Handler>::feed_chunk(std::string_view chunk)
{
    if (m_expat)
        return m_expat->feed(chunk);
    // A token cut by the last chunk's end: complete it from this one, a
    // growing piece at a time so that a small carry costs little.
    while (!m_carry.empty() && !chunk.empty()) {
        const std::size_t held = m_carry.size();
        // With 100 bytes held and a chunk of 65536, 4096 are added. If the token is still open,
        // the next step is 4196, so the carry roughly doubles each time and the repeated scans
        // stay in proportion to the token's length.
        const std::size_t step = std::min(chunk.size(), std::max<std::size_t>(held, 4096));
        m_carry.append(chunk.data(), step);
        const std::size_t used = run(m_carry.data(), m_carry.data() + m_carry.size(), false);
        if (halted())
            return result();
        // When start_document() hands over, nothing has been consumed, so m_carry holds the
        // document from its first byte, including the first step bytes of this chunk. Expat gets
        // that, then the remainder.
        if (m_expat) {
            const std::string all = std::move(m_carry);
            m_carry.clear();
            if (auto r = m_expat->feed(all); !r || m_stopped)
                return r;
            return m_expat->feed(chunk.substr(step));
        }
        if (used >= held) {
            // The carried token is complete: the rest of the chunk is read
            // in place.
            m_carry.clear();
            // The bytes added to m_carry are still in chunk too, so only those used beyond the
            // held ones are dropped: with 100 held and 300 used, 200.
            chunk.remove_prefix(used - held);
            break;
        }
        m_carry.erase(0, used);
        chunk.remove_prefix(step);
    }
    if (!chunk.empty()) {
        const std::size_t used = run(chunk.data(), chunk.data() + chunk.size(), false);
        if (halted())
            return result();
        if (m_expat)
            return m_expat->feed(chunk);
        m_carry.assign(chunk.substr(used));
    }
    // Measures what is left over after a feed, so it bounds the memory kept between calls. A token
    // completed within the feed is not measured.
    if (m_carry.size() > kMaxTokenBytes)
        return table_error(ImportFileErrorKind::Spreadsheet, "XML token too long");
    return {};
}

template <class Handler>
TableResult<void> XmlTokenizer<Handler>::finish_document()
{
    if (m_expat)
        return m_expat->finish();
    // Runs even with an empty carry: an empty document then passes from Start to Prolog and is
    // reported below as having no element.
    run(m_carry.data(), m_carry.data() + m_carry.size(), true);
    if (halted())
        return result();
    if (m_expat) {
        const std::string held = std::move(m_carry);
        m_carry.clear();
        if (auto r = m_expat->feed(held); !r || m_stopped)
            return r;
        return m_expat->finish();
    }
    if (phase != Phase::Epilog)
        return table_error(ImportFileErrorKind::Spreadsheet,
                           open.empty() ? "XML: no element found" : "XML: unclosed element");
    return {};
}

}  // namespace pelvo
