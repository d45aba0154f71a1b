#include "table_import/xml_stream.h"

#include "table_import/xml_tokenizer.h"

namespace pelvo {

struct XmlStream::Impl {
    Impl(XmlHandler& handler, const ReadLimits& limits, const bool& stopped) : tokenizer(handler, limits, stopped) {}
    XmlTokenizer<XmlHandler> tokenizer;
};

XmlStream::XmlStream(XmlHandler& handler, const ReadLimits& limits)
    : m_impl(std::make_unique<Impl>(handler, limits, m_done))
{
}

XmlStream::~XmlStream() = default;

TableResult<void> XmlStream::feed(std::string_view chunk) { return m_impl->tokenizer.feed(chunk); }

TableResult<void> XmlStream::finish() { return m_impl->tokenizer.finish(); }

}  // namespace pelvo
