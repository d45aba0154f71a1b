// libFuzzer target: the spreadsheet parts' XML tokenizer beside expat on
// arbitrary bytes, whole and cut into two chunks where the first byte says.
// Where both read the input, the events must agree; on plain ASCII input
// (no names outside ASCII, whose tables differ) they must agree on refusing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "table_import/xml_expat.h"
#include "table_import/xml_stream.h"

namespace {

class Recorder final : public pelvo::XmlHandler {
public:
    std::string log;
    pelvo::TableResult<void> start(std::string_view name, const pelvo::XmlAttributes& a) override
    {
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
    std::string m_text;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t cut = data[0] % size;
    const std::string_view doc(reinterpret_cast<const char*>(data) + 1, size - 1);
    pelvo::ReadLimits limits;

    Recorder theirs;
    bool theirs_ok = false;
    {
        pelvo::ExpatStream xml(theirs, limits);
        theirs_ok = xml.feed(doc) && xml.finish();
        theirs.flush();
    }
    Recorder ours;
    bool ours_ok = false;
    {
        pelvo::XmlStream xml(ours, limits);
        const std::size_t at = cut < doc.size() ? cut : doc.size();
        ours_ok = xml.feed(doc.substr(0, at)) && xml.feed(doc.substr(at)) && xml.finish();
        ours.flush();
    }
    if (theirs_ok && ours_ok && theirs.log != ours.log)
        std::abort();
    bool ascii = true;
    for (const char c : doc)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii && theirs_ok != ours_ok)
        std::abort();
    return 0;
}
