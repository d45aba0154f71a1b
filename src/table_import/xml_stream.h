#pragma once

// A streaming XML reader for the parts of xlsx and ods files: our own
// tokenizer over the inflated chunks (a token cut by a chunk's end is
// carried), for the XML these parts use. This is the tokenizer over the
// virtual XmlHandler; a reader that wants its events inlined uses
// XmlTokenizer (xml_tokenizer.h) on its own handler type. Names arrive as
// "namespace-uri|local" (or the bare local name when the element has no
// namespace). A document type declaration is refused, so no entity can
// expand; nesting and one token's size are limited. A document in another
// encoding than UTF-8 is handed to expat whole.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "table_import/import_table.h"

namespace pelvo {

struct XmlAttribute {
    std::string_view name;
    std::string_view value;
};

// A start tag's attributes, valid for the start event only (they may point
// into the reader's input).
struct XmlAttributes {
    const XmlAttribute* items = nullptr;
    std::size_t count = 0;

    [[nodiscard]] const XmlAttribute* begin() const { return items; }
    [[nodiscard]] const XmlAttribute* end() const { return items + count; }
    // The value of the attribute with this full name, or nullopt.
    [[nodiscard]] std::optional<std::string_view> find(std::string_view name) const
    {
        for (std::size_t i = 0; i < count; ++i)
            if (items[i].name == name)
                return items[i].value;
        return std::nullopt;
    }
};

class XmlHandler {
public:
    virtual ~XmlHandler() = default;
    virtual TableResult<void> start(std::string_view name, const XmlAttributes& attributes) = 0;
    virtual TableResult<void> end(std::string_view name) = 0;
    virtual TableResult<void> text(std::string_view) { return {}; }
};

class XmlStream {
public:
    XmlStream(XmlHandler& handler, const ReadLimits& limits);
    ~XmlStream();
    XmlStream(const XmlStream&) = delete;
    XmlStream& operator=(const XmlStream&) = delete;

    // Feeds the next chunk; the handler's first error, a DTD, too deep a
    // nesting or malformed XML ends the stream with an error.
    TableResult<void> feed(std::string_view chunk);
    // Ends the document; an unfinished one is an error.
    TableResult<void> finish();
    // The handler has all it wants: stop without an error.
    void stop() { m_done = true; }
    [[nodiscard]] bool done() const { return m_done; }

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    bool m_done = false;
};

// Local part of a "uri|local" name; inline, as every event asks for it.
inline std::string_view local_name(std::string_view name)
{
    for (std::size_t i = name.size(); i > 0; --i)
        if (name[i - 1] == '|')
            return name.substr(i);
    return name;
}

inline constexpr std::string_view kRelationshipsNs =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

}  // namespace pelvo
