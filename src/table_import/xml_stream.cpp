#include "table_import/xml_stream.h"

#include <expat.h>

#include <algorithm>
#include <vector>

namespace pelvo {

namespace {

// One token (a tag, comment, instruction) may not be longer than this;
// character data reaches the handler in pieces and is not bound by it.
constexpr std::size_t kMaxTokenBytes = 16u << 20;
// While expat holds more than this of a token it has not finished, chunks
// are gathered until as many bytes again have come: expat scans a held
// token from its start on every call, which would otherwise take time
// growing with the square of the token's length.
constexpr std::size_t kHeldBeforeGathering = 64u << 10;
// What one call to expat takes at most (its length is an int).
constexpr std::size_t kMaxParseBytes = 1u << 30;

}  // namespace

struct XmlStream::Impl {
    XML_Parser parser = nullptr;
    XmlHandler* handler = nullptr;
    const ReadLimits* limits = nullptr;
    const bool* stopped = nullptr;
    std::size_t depth = 0;
    std::optional<ImportFileError> error;
    std::vector<XmlAttribute> items;
    // Bytes given to expat, those it holds unparsed after the last call, and
    // those gathered for the next call.
    std::uint64_t fed = 0;
    std::uint64_t held = 0;
    std::string gathered;

    void fail(ImportFileError e)
    {
        if (!error)
            error = std::move(e);
        XML_StopParser(parser, XML_FALSE);
    }
    bool halted() const { return error.has_value() || *stopped; }
    // Whether the token of the current event is longer than the cap (one
    // read whole in a chunk; one still open is caught by `held`).
    bool too_long()
    {
        if (static_cast<std::size_t>(XML_GetCurrentByteCount(parser)) <= kMaxTokenBytes)
            return false;
        fail({ImportFileErrorKind::Spreadsheet, "XML token too long"});
        return true;
    }

    static void on_start(void* data, const XML_Char* name, const XML_Char** attrs)
    {
        auto* self = static_cast<Impl*>(data);
        if (self->halted())
            return;
        if (++self->depth > self->limits->max_depth)
            return self->fail({ImportFileErrorKind::Spreadsheet, "XML nested too deeply"});
        if (self->too_long())
            return;
        self->items.clear();
        for (const XML_Char** a = attrs; *a; a += 2)
            self->items.push_back({a[0], a[1]});
        if (auto r = self->handler->start(name, XmlAttributes{self->items.data(), self->items.size()}); !r)
            return self->fail(r.error());
        if (*self->stopped)
            XML_StopParser(self->parser, XML_FALSE);
    }
    static void on_end(void* data, const XML_Char* name)
    {
        auto* self = static_cast<Impl*>(data);
        if (self->halted())
            return;
        --self->depth;
        if (auto r = self->handler->end(name); !r)
            return self->fail(r.error());
        if (*self->stopped)
            XML_StopParser(self->parser, XML_FALSE);
    }
    static void on_text(void* data, const XML_Char* s, int len)
    {
        auto* self = static_cast<Impl*>(data);
        if (self->halted())
            return;
        if (auto r = self->handler->text(std::string_view(s, static_cast<std::size_t>(len))); !r)
            return self->fail(r.error());
        if (*self->stopped)
            XML_StopParser(self->parser, XML_FALSE);
    }
    static void on_comment(void* data, const XML_Char*) { static_cast<Impl*>(data)->too_long(); }
    static void on_instruction(void* data, const XML_Char*, const XML_Char*) { static_cast<Impl*>(data)->too_long(); }
    static void on_doctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int)
    {
        static_cast<Impl*>(data)->fail({ImportFileErrorKind::Spreadsheet, "XML with a document type"});
    }
    static void on_entity(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*,
                          const XML_Char*, const XML_Char*)
    {
        static_cast<Impl*>(data)->fail({ImportFileErrorKind::Spreadsheet, "XML with an entity declaration"});
    }

    TableResult<void> parse(std::string_view bytes, bool last)
    {
        do {
            const std::string_view piece = bytes.substr(0, kMaxParseBytes);
            bytes.remove_prefix(piece.size());
            const bool final = last && bytes.empty();
            const auto status = XML_Parse(parser, piece.data(), static_cast<int>(piece.size()), final ? XML_TRUE : XML_FALSE);
            if (error)
                return std::unexpected(*error);
            if (*stopped)
                return {};
            if (status == XML_STATUS_ERROR) {
                error = {ImportFileErrorKind::Spreadsheet,
                         std::string("XML: ") + XML_ErrorString(XML_GetErrorCode(parser))};
                return std::unexpected(*error);
            }
            fed += piece.size();
            // After a call, the position is where the bytes expat holds start.
            held = fed - static_cast<std::uint64_t>(XML_GetCurrentByteIndex(parser));
            if (held > kMaxTokenBytes) {
                error = {ImportFileErrorKind::Spreadsheet, "XML token too long"};
                return std::unexpected(*error);
            }
        } while (!bytes.empty());
        return {};
    }
};

XmlStream::XmlStream(XmlHandler& handler, const ReadLimits& limits) : m_impl(std::make_unique<Impl>())
{
    m_impl->parser = XML_ParserCreateNS(nullptr, '|');
    m_impl->handler = &handler;
    m_impl->limits = &limits;
    m_impl->stopped = &m_done;
    XML_SetUserData(m_impl->parser, m_impl.get());
    XML_SetElementHandler(m_impl->parser, &Impl::on_start, &Impl::on_end);
    XML_SetCharacterDataHandler(m_impl->parser, &Impl::on_text);
    XML_SetCommentHandler(m_impl->parser, &Impl::on_comment);
    XML_SetProcessingInstructionHandler(m_impl->parser, &Impl::on_instruction);
    XML_SetStartDoctypeDeclHandler(m_impl->parser, &Impl::on_doctype);
    XML_SetEntityDeclHandler(m_impl->parser, &Impl::on_entity);
    // No external entity or DTD is ever fetched.
    XML_SetParamEntityParsing(m_impl->parser, XML_PARAM_ENTITY_PARSING_NEVER);
}

XmlStream::~XmlStream()
{
    if (m_impl && m_impl->parser)
        XML_ParserFree(m_impl->parser);
}

TableResult<void> XmlStream::feed(std::string_view chunk)
{
    Impl& s = *m_impl;
    if (m_done)
        return {};
    if (s.error)
        return std::unexpected(*s.error);
    if (s.held <= kHeldBeforeGathering && s.gathered.empty())
        return s.parse(chunk, false);
    s.gathered.append(chunk);
    if (s.gathered.size() < s.held)
        return {};
    const std::string bytes = std::move(s.gathered);
    s.gathered.clear();
    return s.parse(bytes, false);
}

TableResult<void> XmlStream::finish()
{
    Impl& s = *m_impl;
    if (m_done)
        return {};
    if (s.error)
        return std::unexpected(*s.error);
    const std::string bytes = std::move(s.gathered);
    s.gathered.clear();
    return s.parse(bytes, true);
}

}  // namespace pelvo
