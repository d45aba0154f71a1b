#include "table_import/xml_stream.h"

#include <expat.h>

#include <cstring>
#include <optional>

namespace pelvo {

const char* XmlAttributes::find(std::string_view name) const
{
    // No strlen of every name: compare up to the wanted length, then the end.
    for (const char** p = pairs; p && *p; p += 2)
        if (std::strncmp(*p, name.data(), name.size()) == 0 && (*p)[name.size()] == '\0')
            return p[1];
    return nullptr;
}

std::string_view local_name(std::string_view name)
{
    const auto bar = name.rfind('|');
    return bar == std::string_view::npos ? name : name.substr(bar + 1);
}

struct XmlStream::Impl {
    XML_Parser parser = nullptr;
    XmlHandler* handler = nullptr;
    XmlStream* owner = nullptr;
    const ReadLimits* limits = nullptr;
    std::size_t depth = 0;
    std::optional<ImportFileError> error;

    void fail(ImportFileError e)
    {
        if (!error)
            error = std::move(e);
        XML_StopParser(parser, XML_FALSE);
    }
    bool halted() const { return error.has_value() || owner->done(); }

    static void on_start(void* data, const XML_Char* name, const XML_Char** attrs)
    {
        auto* self = static_cast<Impl*>(data);
        if (self->halted())
            return;
        if (++self->depth > self->limits->max_depth)
            return self->fail({ImportFileErrorKind::Spreadsheet, "XML nested too deeply"});
        if (auto r = self->handler->start(name, XmlAttributes{attrs}); !r)
            return self->fail(r.error());
        if (self->owner->done())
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
        if (self->owner->done())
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
};

XmlStream::XmlStream(XmlHandler& handler, const ReadLimits& limits) : m_impl(std::make_unique<Impl>())
{
    m_impl->parser = XML_ParserCreateNS(nullptr, '|');
    m_impl->handler = &handler;
    m_impl->owner = this;
    m_impl->limits = &limits;
    XML_SetUserData(m_impl->parser, m_impl.get());
    XML_SetElementHandler(m_impl->parser, &Impl::on_start, &Impl::on_end);
    XML_SetCharacterDataHandler(m_impl->parser, &Impl::on_text);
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
    if (m_done)
        return {};
    const auto status = XML_Parse(m_impl->parser, chunk.data(), static_cast<int>(chunk.size()), XML_FALSE);
    if (m_impl->error)
        return std::unexpected(*m_impl->error);
    if (m_done)
        return {};
    if (status == XML_STATUS_ERROR)
        return table_error(ImportFileErrorKind::Spreadsheet,
                           std::string("XML: ") + XML_ErrorString(XML_GetErrorCode(m_impl->parser)));
    return {};
}

TableResult<void> XmlStream::finish()
{
    if (m_done)
        return {};
    const auto status = XML_Parse(m_impl->parser, nullptr, 0, XML_TRUE);
    if (m_impl->error)
        return std::unexpected(*m_impl->error);
    if (m_done)
        return {};
    if (status == XML_STATUS_ERROR)
        return table_error(ImportFileErrorKind::Spreadsheet,
                           std::string("XML: ") + XML_ErrorString(XML_GetErrorCode(m_impl->parser)));
    return {};
}

}  // namespace pelvo
