// libFuzzer target: the spreadsheet parts' XML tokenizer beside expat on
// arbitrary bytes, whole and cut into two chunks where the first byte says.
// Where both read the input, the events must agree; on plain ASCII input
// (no names outside ASCII, whose tables differ) they must agree on refusing.
// The tokenizer on a handler that has it try repeated names first must
// agree with the plain one in everything: events, refusal and its reason.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "table_import/xml_expat.h"
#include "table_import/xml_stream.h"
#include "table_import/xml_tokenizer.h"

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

// The same log through the tokenizer a reader runs on its own handler type,
// trying the names met before first.
class RepeatingRecorder final : public pelvo::XmlHandler {
public:
    static constexpr bool kRepeatsLongNames = true;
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
        if (all.size() == 255)
            return 255;  // the rest share one number: their end names come from `open`
        all.emplace_back(name);
        return static_cast<std::uint8_t>(all.size() - 1);
    }
    pelvo::TableResult<void> start(std::uint8_t, std::string_view name, const pelvo::XmlAttributes& a)
    {
        open.emplace_back(name);
        return record.start(name, a);
    }
    pelvo::TableResult<void> end(std::uint8_t)
    {
        const std::string name = open.back();
        open.pop_back();
        return record.end(name);
    }
    pelvo::TableResult<void> start(std::string_view name, const pelvo::XmlAttributes& a) override
    {
        return start(std::uint8_t{0}, name, a);
    }
    pelvo::TableResult<void> end(std::string_view) override { return end(std::uint8_t{0}); }
    pelvo::TableResult<void> text(std::string_view s) override { return record.text(s); }

    Recorder record;
    std::vector<std::string> open;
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
    std::string ours_error;
    {
        pelvo::XmlStream xml(ours, limits);
        const std::size_t at = cut < doc.size() ? cut : doc.size();
        auto f = xml.feed(doc.substr(0, at));
        if (f)
            f = xml.feed(doc.substr(at));
        if (f)
            f = xml.finish();
        ours_ok = f.has_value();
        if (!f)
            ours_error = f.error().detail;
        ours.flush();
    }
    if (theirs_ok && ours_ok && theirs.log != ours.log)
        std::abort();
    {
        RepeatingRecorder::names().clear();
        RepeatingRecorder repeating;
        const bool stopped = false;
        pelvo::XmlTokenizer<RepeatingRecorder> xml(repeating, limits, stopped);
        const std::size_t at = cut < doc.size() ? cut : doc.size();
        auto f = xml.feed(doc.substr(0, at));
        if (f)
            f = xml.feed(doc.substr(at));
        if (f)
            f = xml.finish();
        repeating.record.flush();
        if (f.has_value() != ours_ok || (!f && f.error().detail != ours_error)
            || (ours_ok && repeating.record.log != ours.log))
            std::abort();
    }
    bool ascii = true;
    for (const char c : doc)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii && theirs_ok != ours_ok)
        std::abort();
    return 0;
}
