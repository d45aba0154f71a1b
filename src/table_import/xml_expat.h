#pragma once

// expat behind the XmlHandler interface: the reader of documents that
// declare an encoding other than UTF-8 (or come as UTF-16), where our own
// tokenizer hands over. Names are "namespace-uri|local" as there; a document
// type declaration is refused and nesting is limited the same way.

#include <memory>
#include <string_view>

#include "table_import/xml_stream.h"

namespace pelvo {

class ExpatStream {
public:
    // `stopped` is read after each event: the owner's "handler has all it
    // wants" flag; without one the stream keeps its own.
    ExpatStream(XmlHandler& handler, const ReadLimits& limits, const bool* stopped = nullptr);
    ~ExpatStream();
    ExpatStream(const ExpatStream&) = delete;
    ExpatStream& operator=(const ExpatStream&) = delete;

    TableResult<void> feed(std::string_view chunk);
    TableResult<void> finish();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    bool m_own_stop = false;
};

}  // namespace pelvo
