// libFuzzer target: the strict JSON reader of stored records (which a
// restored backup brings from outside) on arbitrary bytes, beside a plain
// reading that keeps every object's member names in a set; any difference in
// what is accepted, or in the value read, aborts. Seeded from
// tests/fuzz/seeds/json_strict.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "storage/json_text.h"

namespace {

// Finds a member name given twice in one object; the rest of the events are
// only followed.
struct RepeatedNames : nlohmann::json_sax<nlohmann::json> {
    std::vector<std::set<std::string>> open;
    bool repeated = false;

    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return open.emplace_back(), true; }
    bool key(string_t& name) override
    {
        if (!open.back().insert(name).second)
            repeated = true;
        return true;
    }
    bool end_object() override { return open.pop_back(), true; }
    bool start_array(std::size_t) override { return open.emplace_back(), true; }
    bool end_array() override { return open.pop_back(), true; }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto read = pelvo::json_text::parse_strict(text);
    RepeatedNames names;
    const bool well_formed = nlohmann::json::sax_parse(text.begin(), text.end(), &names,
                                                       nlohmann::json::input_format_t::json, true, false);
    const bool expected = !text.starts_with("\xEF\xBB\xBF") && well_formed && !names.repeated;
    if (read.has_value() != expected)
        std::abort();
    if (read && *read != nlohmann::json::parse(text.begin(), text.end()))
        std::abort();
    return 0;
}
