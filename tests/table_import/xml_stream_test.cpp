// The XML reader of the spreadsheet parts: the events it gives and the
// input it refuses, however the bytes are cut into chunks.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "table_import/xml_stream.h"

namespace pelvo {
namespace {

// Writes each event as a line; consecutive text pieces join into one.
class Recorder final : public XmlHandler {
public:
    // One line per event: "S name [attribute=value]" for a start, "T text" for text, "E name" for
    // an end. Line feeds inside text or values are kept as they are, so an expected log can hold
    // lines with no letter in front.
    std::string log;
    // Not owned, and null unless a test wants to stop early; it must be set after the stream is
    // built, because the stream takes this handler in its constructor.
    XmlStream* stream = nullptr;
    std::string stop_at;  // stop the stream at the start of this element

    TableResult<void> start(std::string_view name, const XmlAttributes& a) override
    {
        // Pending text is written out before the tag, or it would appear after an element that it
        // precedes.
        close_text();
        log += "S " + std::string(name);
        for (const auto& [n, v] : a)
            log += " [" + std::string(n) + "=" + std::string(v) + "]";
        log += "\n";
        // The name is compared in the form the handler receives, so an element in a namespace
        // would need "uri|local". The start is already logged by now, so the stopping element
        // shows up without its end.
        if (stream && name == stop_at)
            stream->stop();
        return {};
    }
    TableResult<void> end(std::string_view name) override
    {
        close_text();
        log += "E " + std::string(name) + "\n";
        return {};
    }
    TableResult<void> text(std::string_view s) override
    {
        // How many pieces a text comes in may depend on where the chunks are cut. Gathering them
        // until the next tag makes the log the same for every chunking.
        m_text += s;
        return {};
    }
    // Empty text leaves no line, so an empty element logs just its start and end. Public because
    // read() calls it once more after the last event.
    void close_text()
    {
        if (!m_text.empty())
            log += "T " + m_text + "\n";
        m_text.clear();
    }

private:
    std::string m_text;
};

// On a refusal, the log still holds the events given before it and the error holds its detail; on
// success the error is empty.
struct Outcome {
    bool ok = false;
    std::string log;
    std::string error;
};

// Fed in the chunks `cuts` marks (offsets where a chunk ends).
Outcome read(std::string_view doc, const std::vector<std::size_t>& cuts = {})
{
    Recorder r;
    ReadLimits limits;
    XmlStream xml(r, limits);
    std::size_t from = 0;
    // Starts out as success, so the first chunk is fed.
    TableResult<void> f;
    for (std::size_t cut : cuts) {
        // The first refusal ends the feeding, and the checks below keep it from being overwritten
        // by a later result.
        if (!f)
            break;
        // Cuts are offsets from the start of the document and must rise, since the unsigned
        // difference would wrap otherwise. For 7 bytes cut at 2 and 5, the pieces are bytes 0-1,
        // 2-4 and 5-6.
        f = xml.feed(doc.substr(from, cut - from));
        from = cut;
    }
    if (f)
        f = xml.feed(doc.substr(from));
    // Some faults show only at the end of input, such as an element left open, so a document
    // counts as read only once finish() agrees.
    if (f)
        f = xml.finish();
    r.close_text();
    return {f.has_value(), r.log, f ? "" : f.error().detail};
}

// Every way of cutting the document once, and byte by byte.
std::vector<std::vector<std::size_t>> chunkings(std::size_t size)
{
    // Begins with one empty list, which stands for the uncut document. A size of 3 gives {}, {1},
    // {2} and {1, 2}. The lists grow with the size and each reads the whole document again, so
    // this suits short documents only.
    std::vector<std::vector<std::size_t>> all{{}};
    for (std::size_t i = 1; i < size; ++i)
        all.push_back({i});
    std::vector<std::size_t> bytes;
    for (std::size_t i = 1; i < size; ++i)
        bytes.push_back(i);
    all.push_back(bytes);
    return all;
}

// What the readers rely on: names as "uri|local" (an attribute without a
// prefix in no namespace), references replaced, line ends made LF, white
// space in attribute values made spaces, comments and instructions passed
// over.
TEST(XmlStream, WellFormedPartsGiveTheSameEventsInAnyChunking)
{
    struct Case {
        std::string doc;
        std::string log;
    };
    // In the attribute case the tab, the line feed and the CR LF pair each become one space, while
    // the reference &#10; stays a real line feed: "a b c d", line feed, "e". An empty xmlns takes
    // s and its child t out of the namespace, and their sibling u is back in urn:a.
    const std::vector<Case> cases = {
        {"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<r/>", "S r\nE r\n"},
        {"\xEF\xBB\xBF<?xml version='1.0'?><r>x</r>", "S r\nT x\nE r\n"},
        {"<r xmlns=\"urn:x\" xmlns:p=\"urn:p\"><p:c p:at=\"1\" b='2'>t&amp;&lt;&gt;&quot;&apos;&#65;&#x42;&#x1F600;"
         "</p:c></r>",
         "S urn:x|r\nS urn:p|c [urn:p|at=1] [b=2]\nT t&<>\"'AB\xF0\x9F\x98\x80\nE urn:p|c\nE urn:x|r\n"},
        {"<r><![CDATA[a]]b<c>&amp;\r\nd]]>e\r\nf\rg</r>", "S r\nT a]]b<c>&amp;\nde\nf\ng\nE r\n"},
        {"<r a=\"a\tb\nc\r\nd&#10;e\" b=\"&lt;&#x20AC;\"/>", "S r [a=a b c d\ne] [b=<\xE2\x82\xAC]\nE r\n"},
        {"<!-- c --><?pi data?>\n<r><!--x--><?p?>y</r><!--e-->\n<?q x?> \r\n", "S r\nT y\nE r\n"},
        {"<r xmlns=\"urn:a\"><s xmlns=\"\"><t/></s><u/></r>", "S urn:a|r\nS s\nS t\nE t\nE s\nS urn:a|u\nE urn:a|u\nE urn:a|r\n"},
        {"<p:r xmlns:p=\"urn:1\"><p:s xmlns:p=\"urn:2\"/><p:t/></p:r>",
         "S urn:1|r\nS urn:2|s\nE urn:2|s\nS urn:1|t\nE urn:1|t\nE urn:1|r\n"},
        {"<r xml:lang=\"en\"/>", "S r [http://www.w3.org/XML/1998/namespace|lang=en]\nE r\n"},
        {"<\xC3\xA9 \xC3\xBC=\"\xE2\x82\xAC\">\xE6\x97\xA5</\xC3\xA9>",
         "S \xC3\xA9 [\xC3\xBC=\xE2\x82\xAC]\nT \xE6\x97\xA5\nE \xC3\xA9\n"},
        {"<r a = \"1\"\n\tb\n=\n'2' >1 > 0</r >", "S r [a=1] [b=2]\nT 1 > 0\nE r\n"},
    };
    for (const auto& c : cases) {
        for (const auto& cuts : chunkings(c.doc.size())) {
            const Outcome got = read(c.doc, cuts);
            // The message gives the first cut, 0 for the uncut document; the check of the log adds
            // the number of cuts, which tells a single cut from byte by byte.
            ASSERT_TRUE(got.ok) << c.doc << " cut " << (cuts.empty() ? 0 : cuts.front()) << ": " << got.error;
            ASSERT_EQ(got.log, c.log) << c.doc << " cut " << (cuts.empty() ? 0 : cuts.front()) << " of " << cuts.size();
        }
    }
}

TEST(XmlStream, MalformedPartsAreRefusedInAnyChunking)
{
    // Some are wrong only once names are resolved: a:q and b:q are the same attribute when both
    // prefixes are bound to urn:x. A namespace holding "|" is refused, as it would blur the
    // "uri|local" form. The list also has a repeated attribute with eight others in between, and
    // closing names that are a prefix of the open one or the reverse.
    const std::vector<std::string> docs = {
        "",
        "   ",
        "<r>",
        "<r></s>",
        "</r>",
        "<r a=\"1\" a=\"2\"/>",
        "<r xmlns:a=\"urn:x\" xmlns:b=\"urn:x\" a:q=\"1\" b:q=\"2\"/>",
        "<r a=1/>",
        "<r a=\"1\"b=\"2\"/>",
        "<r a=\"<\"/>",
        "<r a=\"1/>",
        "<r>&foo;</r>",
        "<r>&amp</r>",
        "<r>& x</r>",
        "<r>&#0;</r>",
        "<r>&#X41;</r>",
        "<r>&#x;</r>",
        "<r>&#xD800;</r>",
        "<r>&#x110000;</r>",
        "<r>&#99999999999999999999;</r>",
        "<r>a]]>b</r>",
        "<r>\x01</r>",
        "<r a=\"\x02\"/>",
        "<r>\xFF</r>",
        "<r>\xC3</r>",
        "<r>\xC0\x80</r>",
        "<r>\xED\xA0\x80</r>",
        "<r>\xEF\xBF\xBE</r>",
        "<r>\xF4\x90\x80\x80</r>",
        "<p:r/>",
        "<r xmlns:p=\"\"/>",
        "<r xmlns:xmlns=\"urn:x\"/>",
        "<r xmlns:xml=\"urn:x\"/>",
        "<r xmlns=\"urn:a|b\"/>",
        "<r xmlns:p=\"urn:|\"/>",
        "<r/><s/>",
        "<r/>junk",
        "text<r/>",
        "<r><!-- a -- b --></r>",
        "<r><!-- a ---></r>",
        "<r><?xml version=\"1.0\"?></r>",
        " <?xml version=\"1.0\"?><r/>",
        "<!DOCTYPE r><r/>",
        "<!DOCTYPE r [<!ENTITY e \"x\">]><r>&e;</r>",
        "<1r/>",
        "<r:/>",
        "<:r/>",
        "<a:b:c xmlns:a=\"urn:a\"/>",
        "<r><![CDATA[x</r>",
        "<![CDATA[x]]><r/>",
        "<r/ >",
        "<a></ab>",
        "<ab></a>",
        "<p:a xmlns:p=\"urn:p\"></p:ab>",
        "<r a=\"\xC3\"/>",
        "<r a=\"\xED\xA0\x80\"/>",
        "<r a=\"1\" b=\"2\" c=\"3\" d=\"4\" e=\"5\" f=\"6\" g=\"7\" h=\"8\" i=\"9\" a=\"10\"/>",
        "<r xmlns:x=\"urn:x\" xmlns:y=\"urn:x\"><s x:a=\"1\" y:a=\"2\"/></r>",
        "<r><s q:a=\"1\"/></r>",
        "<r><!x></r>",
        "<r",
        "<?p:i x?><r/>",
        "<r><?p:i?></r>",
    };
    for (const auto& doc : docs) {
        // Only the refusal is compared, not its detail or the events that came before it.
        for (const auto& cuts : chunkings(doc.size()))
            ASSERT_FALSE(read(doc, cuts).ok) << doc << " cut " << (cuts.empty() ? 0 : cuts.front());
    }
}

TEST(XmlStream, DocumentsInOtherEncodingsReachTheHandlerAsUtf8)
{
    struct Case {
        std::string doc;
        std::optional<std::string> log;  // nullopt: refused
    };
    // The UTF-16 document is built with its length, 18 bytes for the mark and eight characters,
    // because its zero bytes would end a plain C string. In the Latin-1 one, byte E9 must arrive
    // as C3 A9. The last declares US-ASCII but holds bytes above 7F, so it is refused.
    const std::vector<Case> cases = {
        {"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r a=\"\xE9\">caf\xE9</r>", "S r [a=\xC3\xA9]\nT caf\xC3\xA9\nE r\n"},
        {std::string("\xFF\xFE<\0r\0>\0x\0<\0/\0r\0>\0", 18), "S r\nT x\nE r\n"},
        {"<?xml version=\"1.0\" encoding=\"US-ASCII\"?><r>\xC3\xA9</r>", std::nullopt},
    };
    for (const auto& c : cases) {
        for (const auto& cuts : chunkings(c.doc.size())) {
            const Outcome got = read(c.doc, cuts);
            ASSERT_EQ(got.ok, c.log.has_value()) << c.doc;
            // A refused document may have given some events already, so its log is not compared.
            if (c.log) {
                ASSERT_EQ(got.log, *c.log);
            }
        }
    }
}

// Leaves every element open; a caller that wants a well-formed document adds the closing tags
// itself.
std::string nested(int depth)
{
    std::string d;
    for (int i = 0; i < depth; ++i)
        d += "<a>";
    return d;
}

TEST(XmlStream, LimitsAndStopEndTheStream)
{
    struct Case {
        std::string doc;
        std::string detail;
    };
    // The nested and comment documents are unfinished as well, yet the expected detail names the
    // limit, so the limit has to be reported before the missing end is.
    const std::vector<Case> refused = {
        {"<!DOCTYPE r><r/>", "XML with a document type"},
        {nested(70), "XML nested too deeply"},
        {"<r><!--" + std::string(17u << 20, 'x'), "XML token too long"},
    };
    for (const auto& c : refused) {
        Recorder r;
        ReadLimits limits;
        XmlStream xml(r, limits);
        // Either call may give the refusal; finish() is asked only if feed() took everything.
        auto f = xml.feed(c.doc);
        if (f)
            f = xml.finish();
        ASSERT_FALSE(f.has_value()) << c.detail;
        EXPECT_EQ(f.error().kind, ImportFileErrorKind::Spreadsheet);
        EXPECT_EQ(f.error().detail, c.detail);
    }

    // The nesting limit at its edge: as deep as it allows reads, a level
    // more is refused.
    for (const std::size_t depth : {ReadLimits{}.max_depth, ReadLimits{}.max_depth + 1}) {
        std::string doc = nested(static_cast<int>(depth));
        // Closes each level, so that depth alone decides whether the document is accepted.
        for (std::size_t i = 0; i < depth; ++i)
            doc += "</a>";
        const Outcome got = read(doc);
        SCOPED_TRACE(depth);
        EXPECT_EQ(got.ok, depth == ReadLimits{}.max_depth) << got.error;
        EXPECT_EQ(got.error, got.ok ? "" : "XML nested too deeply");
    }

    // A handler that has all it wants stops the stream: nothing more is
    // read, not even what would be malformed.
    const std::string doc = "<r><a/><b><c/></b>junk<<<";
    // Cuts fall before, inside and after the stopping tag, so the stop is tried both with input
    // left in the current chunk and with whole chunks still to come.
    for (const auto& cuts : chunkings(doc.size())) {
        Recorder r;
        ReadLimits limits;
        XmlStream xml(r, limits);
        // read() keeps its stream to itself, so this loop feeds the pieces by hand to give the
        // recorder a pointer to it.
        r.stream = &xml;
        r.stop_at = "b";
        std::size_t from = 0;
        for (std::size_t cut : cuts) {
            // Chunks fed after the stop must still be answered with success, though they are not
            // parsed.
            ASSERT_TRUE(xml.feed(std::string_view(doc).substr(from, cut - from)));
            from = cut;
        }
        ASSERT_TRUE(xml.feed(std::string_view(doc).substr(from)));
        ASSERT_TRUE(xml.finish());
        // Neither the end of b nor the start of c appears: the stop takes effect within the start
        // event that asked for it.
        EXPECT_EQ(r.log, "S r\nS a\nE a\nS b\n");
    }
}

// Parts arrive in chunks of 64 KiB: a token many chunks long reads as it
// would whole, and one past the cap is refused however it arrives.
TEST(XmlStream, TokensLongerThanAChunkReadAsWhole)
{
    // 5 MiB spans 80 chunks yet stays under the token cap, while 17 MiB is over it.
    const std::string value(5u << 20, 'v');
    const std::string text(17u << 20, 't');
    struct Case {
        std::string doc;
        std::string log;  // empty: refused as too long a token
    };
    // The same 17 MiB is accepted as element text but refused as an attribute value or a comment:
    // text can be handed on in pieces, so its total length is not held to the cap.
    const std::vector<Case> cases = {
        {"<r><c a=\"" + value + "\"/><d/>x</r>", "S r\nS c [a=" + value + "]\nE c\nS d\nE d\nT x\nE r\n"},
        {"<r><!--" + value + "--><d/></r>", "S r\nS d\nE d\nE r\n"},
        {"<r>" + text + "</r>", "S r\nT " + text + "\nE r\n"},
        {"<r><c a=\"" + text + "\"/></r>", ""},
        {"<r><!--" + text + "--></r>", ""},
    };
    for (const auto& c : cases) {
        std::vector<std::size_t> cuts;
        // A cut at every multiple of 65536 below the size, so the last piece is never empty.
        for (std::size_t at = 64u << 10; at < c.doc.size(); at += 64u << 10)
            cuts.push_back(at);
        const Outcome got = read(c.doc, cuts);
        if (c.log.empty()) {
            EXPECT_FALSE(got.ok);
            EXPECT_EQ(got.error, "XML token too long");
        } else {
            ASSERT_TRUE(got.ok) << got.error;
            // Compared as a boolean so that a mismatch prints a byte count and not megabytes of
            // log.
            EXPECT_TRUE(got.log == c.log) << got.log.size() << " bytes of log";
        }
    }
}

}  // namespace
}  // namespace pelvo
