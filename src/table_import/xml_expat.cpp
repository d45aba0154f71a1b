/*
 * Runs expat and passes its events to an XmlHandler, turning expat's C callbacks into calls that
 * can fail. Each callback finds its state through the user data pointer, calls the handler, and
 * stops the parser once the handler fails or the owner's flag is set. Since a callback cannot
 * return a result to the caller, it leaves the failure in `error`, which `parse` picks up after
 * XML_Parse returns. Chunks go through `feed` in order, then `finish` closes the document.
 */
#include "table_import/xml_expat.h"

#include <expat.h>

#include <optional>
#include <string>
#include <vector>

namespace pelvo {

struct ExpatStream::Impl {
    XML_Parser parser = nullptr;
    XmlHandler* handler = nullptr;
    const ReadLimits* limits = nullptr;
    // Points to the owner's flag or to the stream's own, and is never null once the constructor
    // has run.
    const bool* stopped = nullptr;
    std::size_t depth = 0;
    std::optional<ImportFileError> error;
    std::vector<XmlAttribute> items;

    void fail(ImportFileError e)
    {
        // The first failure is kept, since later ones may only follow from it.
        if (!error)
            error = std::move(e);
        XML_StopParser(parser, XML_FALSE);
    }
    // Expat may still deliver some events after XML_StopParser, so the element and text callbacks
    // ask this first.
    bool halted() const { return error.has_value() || *stopped; }

    static void on_start(void* data, const XML_Char* name, const XML_Char** attrs)
    {
        auto* self = static_cast<Impl*>(data);
        if (self->halted())
            return;
        // The root has depth 1: with a limit of 3, a fourth nested element is refused before the
        // handler sees it.
        if (++self->depth > self->limits->max_depth)
            return self->fail({ImportFileErrorKind::Spreadsheet, "XML nested too deeply"});
        self->items.clear();
        // Expat passes names and values alternately, ended by a null. The views point into its
        // memory and hold only during this callback.
        for (const XML_Char** a = attrs; a && *a; a += 2)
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
            self->fail(r.error());
    }
    static void on_doctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int)
    {
        static_cast<Impl*>(data)->fail({ImportFileErrorKind::Spreadsheet, "XML with a document type"});
    }
    static void on_entity(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*,
                          const XML_Char*, const XML_Char*)
    {
        static_cast<Impl*>(data)->fail({ImportFileErrorKind::Spreadsheet, "XML with an entity declaration"});
    }

    TableResult<void> parse(const char* s, std::size_t n, bool last)
    {
        const auto status = XML_Parse(parser, s, static_cast<int>(n), last ? XML_TRUE : XML_FALSE);
        // Stopping the parser also makes XML_Parse report an error, so our own causes are checked
        // before `status`: a handler's failure is returned as it was, and a requested stop is a
        // success.
        if (error)
            return std::unexpected(*error);
        if (*stopped)
            return {};
        if (status == XML_STATUS_ERROR)
            return table_error(ImportFileErrorKind::Spreadsheet,
                               std::string("XML: ") + XML_ErrorString(XML_GetErrorCode(parser)));
        return {};
    }
};

ExpatStream::ExpatStream(XmlHandler& handler, const ReadLimits& limits, const bool* stopped)
    : m_impl(std::make_unique<Impl>())
{
    m_impl->parser = XML_ParserCreateNS(nullptr, '|');
    m_impl->handler = &handler;
    m_impl->limits = &limits;
    m_impl->stopped = stopped ? stopped : &m_own_stop;
    XML_SetUserData(m_impl->parser, m_impl.get());
    XML_SetElementHandler(m_impl->parser, &Impl::on_start, &Impl::on_end);
    XML_SetCharacterDataHandler(m_impl->parser, &Impl::on_text);
    XML_SetStartDoctypeDeclHandler(m_impl->parser, &Impl::on_doctype);
    XML_SetEntityDeclHandler(m_impl->parser, &Impl::on_entity);
    // No external entity or DTD is ever fetched.
    XML_SetParamEntityParsing(m_impl->parser, XML_PARAM_ENTITY_PARSING_NEVER);
}

ExpatStream::~ExpatStream()
{
    if (m_impl && m_impl->parser)
        XML_ParserFree(m_impl->parser);
}

TableResult<void> ExpatStream::feed(std::string_view chunk)
{
    if (*m_impl->stopped)
        return {};
    return m_impl->parse(chunk.data(), chunk.size(), false);
}

TableResult<void> ExpatStream::finish()
{
    if (*m_impl->stopped)
        return {};
    // An empty last piece makes expat report a document that ends too early.
    return m_impl->parse(nullptr, 0, true);
}

}  // namespace pelvo
