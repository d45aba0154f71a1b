// libFuzzer target: the spreadsheet parts' XML reader on arbitrary bytes,
// whole and cut into two chunks where the first byte says. Both ways must
// agree on reading or refusing and on the events; what reaches the handler
// is UTF-8 and never nested deeper than the limit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "table_import/table_text.h"
#include "table_import/xml_stream.h"

namespace {

class Recorder final : public pelvo::XmlHandler {
public:
    explicit Recorder(std::size_t max_depth) : m_max_depth(max_depth) {}
    std::string log;
    pelvo::TableResult<void> start(std::string_view name, const pelvo::XmlAttributes& a) override
    {
        if (++m_depth > m_max_depth)
            std::abort();
        flush();
        log += "S ";
        log += name;
        for (const auto& [n, v] : a) {
            log += ' ';
            log += n;
            log += '=';
            log += v;
        }
        log += '\n';
        return {};
    }
    pelvo::TableResult<void> end(std::string_view name) override
    {
        --m_depth;
        flush();
        log += "E ";
        log += name;
        log += '\n';
        return {};
    }
    pelvo::TableResult<void> text(std::string_view s) override
    {
        m_text += s;
        return {};
    }
    void flush()
    {
        if (!m_text.empty())
            log += "T " + m_text + '\n';
        m_text.clear();
    }

private:
    std::size_t m_max_depth;
    std::size_t m_depth = 0;
    std::string m_text;
};

struct Outcome {
    bool ok;
    std::string log;
};

Outcome read(std::string_view doc, std::size_t cut)
{
    pelvo::ReadLimits limits;
    limits.max_depth = 16;
    Recorder r(limits.max_depth);
    pelvo::XmlStream xml(r, limits);
    auto f = xml.feed(doc.substr(0, cut));
    if (f)
        f = xml.feed(doc.substr(cut));
    if (f)
        f = xml.finish();
    r.flush();
    return {f.has_value(), std::move(r.log)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view doc(reinterpret_cast<const char*>(data) + 1, size - 1);
    const Outcome whole = read(doc, doc.size());
    const Outcome cut = read(doc, data[0] % size < doc.size() ? data[0] % size : doc.size());
    if (whole.ok != cut.ok || (whole.ok && whole.log != cut.log))
        std::abort();
    if (whole.ok && !pelvo::is_valid_utf8(whole.log))
        std::abort();
    return 0;
}
