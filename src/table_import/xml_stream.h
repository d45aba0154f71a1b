#pragma once

// A streaming XML reader for the parts of xlsx and ods files: expat over the
// inflated chunks. Names arrive as "namespace-uri|local" (or the bare local
// name when the element has no namespace). A document type declaration is
// refused, so no entity can expand; nesting and one token's size are
// limited.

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

// A start tag's attributes, valid for the start event only.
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
    // nesting, too long a token or malformed XML ends the stream with an
    // error.
    TableResult<void> feed(std::string_view chunk);
    // Ends the document; an unfinished one is an error.
    TableResult<void> finish();
    // The handler has all it wants: stop without an error after the
    // event it is handling.
    void stop() { m_done = true; }
    [[nodiscard]] bool done() const { return m_done; }

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    bool m_done = false;
};

// Local part of a "uri|local" name.
inline std::string_view local_name(std::string_view name)
{
    const auto bar = name.rfind('|');
    return bar == std::string_view::npos ? name : name.substr(bar + 1);
}

}  // namespace pelvo
