// The XML tokenizer of the spreadsheet parts against expat, the reader it
// stands in for: the same events for well-formed input and a refusal for
// malformed input, however the bytes are cut into chunks.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table_import/xml_expat.h"
#include "table_import/xml_stream.h"
#include "table_import/xml_text.h"
#include "table_import/xml_tokenizer.h"

namespace pelvo {
namespace {

// Writes each event as a line; consecutive text pieces join into one.
class Recorder final : public XmlHandler {
public:
    std::string log;
    XmlStream* stream = nullptr;
    std::string stop_at;  // stop the stream at the start of this element

    TableResult<void> start(std::string_view name, const XmlAttributes& a) override
    {
        close_text();
        log += "S " + std::string(name);
        for (const auto& [n, v] : a)
            log += " [" + std::string(n) + "=" + std::string(v) + "]";
        log += "\n";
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
        m_text += s;
        return {};
    }
    void close_text()
    {
        if (!m_text.empty())
            log += "T " + m_text + "\n";
        m_text.clear();
    }

private:
    std::string m_text;
};

// The same events through the tokenizer a reader runs on its own handler
// type, one that tries the names met before first (as the ods content's
// does): numbered names, events as plain calls.
class RepeatingRecorder final : public XmlHandler {
public:
    static constexpr bool kRepeatsLongNames = true;
    // Numbers given in the order names are met; a new tokenizer starts over.
    static std::vector<std::string>& names()
    {
        static std::vector<std::string> all;
        return all;
    }
    static std::uint8_t element_id(std::string_view name)
    {
        auto& all = names();
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i] == name)
                return static_cast<std::uint8_t>(i);
        all.emplace_back(name);
        return static_cast<std::uint8_t>(all.size() - 1);
    }
    TableResult<void> start(std::uint8_t, std::string_view name, const XmlAttributes& a) { return record.start(name, a); }
    TableResult<void> end(std::uint8_t id) { return record.end(names().at(id)); }
    TableResult<void> start(std::string_view name, const XmlAttributes& a) override { return record.start(name, a); }
    TableResult<void> end(std::string_view name) override { return record.end(name); }
    TableResult<void> text(std::string_view s) override { return record.text(s); }

    Recorder record;
};
static_assert(NumberedHandler<RepeatingRecorder>);

struct Outcome {
    bool ok = false;
    std::string log;
    std::string error;
};

Outcome with_expat(std::string_view doc)
{
    Recorder r;
    ReadLimits limits;
    ExpatStream xml(r, limits);
    auto f = xml.feed(doc);
    const bool ok = f && xml.finish();
    r.close_text();
    return {ok, r.log};
}

// Ours, fed in the chunks `cuts` marks (offsets where a chunk ends).
Outcome with_ours(std::string_view doc, const std::vector<std::size_t>& cuts)
{
    Recorder r;
    ReadLimits limits;
    XmlStream xml(r, limits);
    std::size_t from = 0;
    bool ok = true;
    for (std::size_t cut : cuts) {
        if (!ok)
            break;
        ok = xml.feed(doc.substr(from, cut - from)).has_value();
        from = cut;
    }
    ok = ok && xml.feed(doc.substr(from)).has_value() && xml.finish().has_value();
    r.close_text();
    return {ok, r.log};
}

// The same through the tokenizer on RepeatingRecorder; its error's detail
// too.
Outcome with_repeating(std::string_view doc, const std::vector<std::size_t>& cuts)
{
    RepeatingRecorder::names().clear();
    RepeatingRecorder r;
    ReadLimits limits;
    const bool stopped = false;
    XmlTokenizer<RepeatingRecorder> xml(r, limits, stopped);
    std::size_t from = 0;
    TableResult<void> f;
    for (std::size_t cut : cuts) {
        if (!f)
            break;
        f = xml.feed(doc.substr(from, cut - from));
        from = cut;
    }
    if (f)
        f = xml.feed(doc.substr(from));
    if (f)
        f = xml.finish();
    r.record.close_text();
    return {f.has_value(), r.record.log, f ? "" : f.error().detail};
}

// Every way of cutting the document once, and byte by byte.
std::vector<std::vector<std::size_t>> chunkings(std::size_t size)
{
    std::vector<std::vector<std::size_t>> all{{}};
    for (std::size_t i = 1; i < size; ++i)
        all.push_back({i});
    std::vector<std::size_t> bytes;
    for (std::size_t i = 1; i < size; ++i)
        bytes.push_back(i);
    all.push_back(bytes);
    return all;
}

// `doc` with each "P" made a comment longer than the tokenizer's kept
// start tags, so that the tag before it is tried against the one kept.
std::string padded(std::string_view doc)
{
    std::string out;
    for (const char c : doc)
        out += c == 'P' ? "<!--" + std::string(70, 'p') + "-->" : std::string(1, c);
    return out;
}

TEST(XmlStream, WellFormedPartsGiveExpatsEventsInAnyChunking)
{
    const std::vector<std::string> docs = {
        "<a/>",
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<r/>",
        "\xEF\xBB\xBF<?xml version='1.0'?><r>x</r>",
        "<r xmlns=\"urn:x\" xmlns:p=\"urn:p\"><p:c p:at=\"1\" b='2'>t&amp;&lt;&gt;&quot;&apos;&#65;&#x42;&#x1F600;"
        "&#0000066;</p:c></r>",
        "<r><![CDATA[a]]b<c>&amp;\r\nd\re]]></r>",
        "<r>a\r\nb\rc\n\td</r>",
        "<r a=\"a\tb\nc\r\nd&#10;e&#9;f\" b=\"&lt;&amp;&#x20AC;\"/>",
        "<!-- c --><?pi data?>\n<r><!--x--><?p?><!----></r><!--e-->\n<?q x?> \r\n",
        "<r xmlns=\"urn:a\"><s xmlns=\"\"><t/></s><u/></r>",
        "<p:r xmlns:p=\"urn:1\"><p:s xmlns:p=\"urn:2\"><p:in/></p:s><p:t/></p:r>",
        "<r xml:lang=\"en\" xmlns:q=\"urn:q\" q:a=\"1\" a=\"2\"/>",
        "<\xC3\xA9 \xC3\xBC=\"\xE2\x82\xAC\">\xE6\x97\xA5\xE6\x9C\xAC\xF0\x9F\x98\x80</\xC3\xA9>",
        "\n\n<r>  </r>  \n",
        "<r>a]b]]c]</r>",
        "<r a=\"x>y\" b='\"'>1 > 0</r>",
        "<r a = \"1\"\n\tb\n=\n'2' ></r >",
        "<r a=\"\"/>",
        // Attribute names that share a slot of the name cache.
        "<r xmlns:x=\"urn:x\" xmlns:y=\"urn:y\" x:aa=\"1\" y:aaA=\"2\" x:b=\"3\"><s y:aaA=\"4\" x:aa=\"5\"/></r>",
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData><row r=\"1\">"
        "<c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"inlineStr\"><is><t xml:space=\"preserve\"> x </t></is></c>"
        "</row></sheetData></worksheet>",
        // Past what the short path of a start tag reads: many attributes,
        // white space other than one space, values with references or
        // characters beyond ASCII, prefixes that name one namespace.
        "<r a=\"1\" b=\"2\" c=\"3\" d=\"4\" e=\"5\" f=\"6\" g=\"7\" h=\"8\" i=\"9\" j=\"10\"/>",
        "<r\ta=\"1\"  b='2'\n/>",
        "<r a=\"\xE2\x82\xAC x\" b=\"&amp;\" c='\xF0\x9F\x98\x80'>\xC3\xA9</r>",
        "<r xmlns:x=\"urn:x\" xmlns:y=\"urn:x\"><s x:a=\"1\" y:b=\"2\"/><x:t/><y:t/></r>",
        // End tags whose name starts like the open one's.
        "<ab><a/><abc></abc></ab>",
        "<p:a xmlns:p=\"urn:p\"><p:ab/></p:a>",
        "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
        "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
        "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><table:table><table:table-row>"
        "<table:table-cell office:value-type=\"float\" office:value=\"1.5\"><text:p>1,5<text:s text:c=\"2\"/>x"
        "</text:p></table:table-cell></table:table-row></table:table></office:body></office:document-content>",
        // Siblings of one long name, each tried against the one before:
        // a name it starts, a prefix bound anew, attributes in another
        // order, one more or fewer, a name sharing the sibling's cache slot.
        "<t:row xmlns:t=\"urn:t\" xmlns:o=\"urn:o\"><t:cell o:type=\"s\">a</t:cell><t:cell o:type=\"s\">b</t:cell>"
        "<t:cells o:type=\"x\"/><t:cell o:types=\"y\"/><t:cell\xC3\xA9 o:type=\"z\"/><t:cell o:type\xC3\xA9=\"w\"/>"
        "<t:cell o:kind=\"k\" o:type=\"f\"/><t:cell o:type=\"f\" o:kind=\"k\"/><t:cell a=\"1\" o:type=\"2\"/>"
        "<t:cell o:type=\"2\" a=\"1\"/><t:cell/><t:cell o:type=\"3\"/><t:cell xmlns:t=\"urn:2\" o:type=\"4\"/>"
        "<t:cell xmlns:o=\"urn:3\" o:type=\"5\"/><t:cell o:type=\"6\"></t:cell></t:row>",
        "<t:table xmlns:t=\"urn:t\" xmlns:o=\"urn:o\"><t:row><t:cell o:type=\"1\"/></t:row>"
        "<t:row xmlns:o=\"urn:p\"><t:cell o:type=\"2\"/></t:row><t:row><t:cell o:type=\"3\"/></t:row>"
        "<t:row xmlns:t=\"urn:u\"><t:cell o:type=\"4\"/></t:row></t:table>",
        "<r xmlns:t=\"urn:t\"><t:cxxl><t:cyyl/></t:cxxl><t:cxxl/><t:cyyl/></r>",
        // The sibling before read by the full path, after a prefix was
        // bound anew.
        "<t:table xmlns:t=\"urn:t\" xmlns:o=\"urn:o\"><t:row><t:cell o:type=\"1\"/></t:row><t:row xmlns:o=\"urn:p\">"
        "<t:cell  b=\"1\"/><t:cell o:type=\"2\"/></t:row></t:table>",
        "<t:t xmlns:t=\"urn:t\"><t:row><t:cell/></t:row><t:row xmlns:t=\"urn:u\"><t:cell  b=\"1\"/><t:cell/></t:row></t:t>",
        // A start tag met again byte for byte at its depth, with room after
        // it for the tag kept there to be tried: the same, under bindings
        // made anew, after its name's slot or its prefixed attribute's went
        // to another name ('c' and 'k', "a:v" and "a:xM" share slots), as an
        // empty element and as one with content.
        padded("<r><c t=\"s\">1</c>P<c t=\"s\">2</c>P<c t=\"s\"/>P<c t=\"s\">3</c>P</r>"),
        padded("<r xmlns:a=\"urn:1\"><p><y a:v=\"1\" b=\"2\"/>P</p><p xmlns:a=\"urn:2\"><y a:v=\"1\" b=\"2\"/>P</p>"
               "<p><y a:v=\"1\" b=\"2\"/>P</p></r>"),
        padded("<r><p><y/>P</p><p xmlns=\"urn:d\"><y/>P</p><p><y/>P</p></r>"),
        padded("<r><c t=\"1\">P<k/></c>P<c t=\"1\">P</c>P</r>"),
        padded("<r xmlns:a=\"urn:a\"><c a:v=\"1\">P<q a:xM=\"2\"/></c>P<c a:v=\"1\">P</c>P</r>"),
        padded("<w:r xmlns:w=\"urn:w\" xmlns:o=\"urn:o\"><w:c o:t=\"s\" o:u=\"v\">P</w:c>P<w:c o:t=\"s\" o:u=\"v\">P</w:c>"
               "P<w:c o:t=\"s\" o:u=\"w\">P</w:c>P<w:c o:u=\"v\" o:t=\"s\">P</w:c>P</w:r>"),
    };
    for (const auto& doc : docs) {
        const Outcome expected = with_expat(doc);
        ASSERT_TRUE(expected.ok) << doc;
        for (const auto& cuts : chunkings(doc.size())) {
            const Outcome got = with_ours(doc, cuts);
            ASSERT_TRUE(got.ok) << doc << " cut " << (cuts.empty() ? 0 : cuts.front()) << " of " << cuts.size();
            ASSERT_EQ(got.log, expected.log) << doc << " cut " << (cuts.empty() ? 0 : cuts.front());
            const Outcome repeating = with_repeating(doc, cuts);
            ASSERT_TRUE(repeating.ok) << doc << " cut " << (cuts.empty() ? 0 : cuts.front()) << ": " << repeating.error;
            ASSERT_EQ(repeating.log, expected.log) << doc << " cut " << (cuts.empty() ? 0 : cuts.front());
        }
    }
}

TEST(XmlStream, MalformedPartsAreRefusedLikeExpatDoesInAnyChunking)
{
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
        // Against a sibling of the same long name.
        "<t:r xmlns:t=\"urn:t\" xmlns:o=\"urn:o\"><t:cell o:type=\"1\"/><t:cell o:type=\"1\" o:type=\"2\"/></t:r>",
        "<t:r xmlns:t=\"urn:t\" xmlns:o=\"urn:o\" xmlns:p=\"urn:o\"><t:cell o:type=\"1\"/>"
        "<t:cell o:type=\"1\" p:type=\"2\"/></t:r>",
        "<t:r xmlns:t=\"urn:t\"><t:cell/><t:cell:x/></t:r>",
        "<t:r xmlns:t=\"urn:t\"><t:cell/><t:cellX\"/></t:r>",
        "<t:r xmlns:t=\"urn:t\"><t:cell/><t:cell\x01/></t:r>",
        "<t:r xmlns:t=\"urn:t\" xmlns:o=\"urn:o\"><t:cell o:type=\"1\"/><t:cell q:type=\"1\"/></t:r>",
        "<t:r xmlns:t=\"urn:t\"><t:s xmlns:o=\"urn:o\"><o:cell/></t:s><t:s><o:cell/></t:s></t:r>",
        "<t:r xmlns:t=\"urn:t\"><t:s xmlns:o=\"urn:o\"><t:cell o:type=\"1\"/></t:s><t:s><t:cell o:type=\"1\"/></t:s></t:r>",
        "<t:r xmlns:t=\"urn:t\" xmlns:o=\"urn:o\"><t:cell o:type=\"1\"/><t:cell o:type=1/></t:r>",
    };
    for (const auto& doc : docs) {
        ASSERT_FALSE(with_expat(doc).ok) << "expat reads: " << doc;
        for (const auto& cuts : chunkings(doc.size())) {
            ASSERT_FALSE(with_ours(doc, cuts).ok) << doc << " cut " << (cuts.empty() ? 0 : cuts.front());
            ASSERT_FALSE(with_repeating(doc, cuts).ok) << doc << " cut " << (cuts.empty() ? 0 : cuts.front());
        }
    }
}

TEST(XmlStream, DocumentsInOtherEncodingsAreReadThroughExpat)
{
    const std::vector<std::string> docs = {
        "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><r a=\"\xE9\">caf\xE9</r>",
        std::string("\xFF\xFE<\0r\0>\0x\0<\0/\0r\0>\0", 20),
        "<?xml version=\"1.0\" encoding=\"US-ASCII\"?><r>\xC3\xA9</r>",  // refused there
    };
    for (const auto& doc : docs) {
        const Outcome expected = with_expat(doc);
        for (const auto& cuts : chunkings(doc.size())) {
            const Outcome got = with_ours(doc, cuts);
            ASSERT_EQ(got.ok, expected.ok) << doc;
            if (expected.ok) {
                ASSERT_EQ(got.log, expected.log);
            }
        }
    }
    EXPECT_EQ(with_ours(docs[0], {}).log, "S r [a=\xC3\xA9]\nT caf\xC3\xA9\nE r\n");
}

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
    const std::vector<Case> refused = {
        {"<!DOCTYPE r><r/>", "XML with a document type"},
        {nested(70), "XML nested too deeply"},
        {"<r><!--" + std::string(17u << 20, 'x'), "XML token too long"},
    };
    for (const auto& c : refused) {
        Recorder r;
        ReadLimits limits;
        XmlStream xml(r, limits);
        auto f = xml.feed(c.doc);
        if (f)
            f = xml.finish();
        ASSERT_FALSE(f.has_value()) << c.detail;
        EXPECT_EQ(f.error().kind, ImportFileErrorKind::Spreadsheet);
        EXPECT_EQ(f.error().detail, c.detail);
    }

    // A handler that has all it wants stops the stream: nothing more is
    // read, not even what would be malformed.
    const std::string doc = "<r><a/><b><c/></b>junk<<<";
    for (const auto& cuts : chunkings(doc.size())) {
        Recorder r;
        ReadLimits limits;
        XmlStream xml(r, limits);
        r.stream = &xml;
        r.stop_at = "b";
        std::size_t from = 0;
        for (std::size_t cut : cuts) {
            ASSERT_TRUE(xml.feed(std::string_view(doc).substr(from, cut - from)));
            from = cut;
        }
        ASSERT_TRUE(xml.feed(std::string_view(doc).substr(from)));
        ASSERT_TRUE(xml.finish());
        EXPECT_EQ(r.log, "S r\nS a\nE a\nS b\n");
    }
}

// Names are matched by comparing words, not bytes: a difference at any
// place of a text of any length is found, and texts equal to their last
// byte are equal.
TEST(XmlText, SameFindsADifferenceAnywhereAtAnyLength)
{
    const std::string base = "abcdefghijklmnopqrstuvwxyz0123456789ABCDEFGHIJ";
    for (std::size_t n = 0; n <= 40; ++n) {
        const std::string a = base.substr(0, n);
        std::string b = a;
        EXPECT_TRUE(xml_text::same(a, b)) << n;
        for (std::size_t i = 0; i < n; ++i) {
            b[i] ^= 0x20;
            EXPECT_FALSE(xml_text::same(a, b)) << n << " at " << i;
            b[i] = a[i];
        }
        EXPECT_FALSE(xml_text::same(a, base.substr(0, n + 1))) << n;
    }
}

}  // namespace
}  // namespace pelvo
