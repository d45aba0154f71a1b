#include "storage/inventory_details.h"

#include <array>
#include <utility>

#include "storage/json_text.h"

namespace pelvo {

namespace {

// The keys of the fourteen texts in their stored order; the boolean comes last.
struct TextKey {
    const char* key;
    bool required;
};
constexpr std::array<TextKey, kDetailsTexts.size()> kTextKeys{{
    {"name", true},
    {"address", true},
    {"version", true},
    {"ports", true},
    {"parent", true},
    {"registrar", true},
    {"registered", true},
    {"expires", true},
    {"cdn", true},
    {"business", false},
    {"tags", true},
    {"notes", true},
    {"protocol", false},
    {"transport", false},
}};
constexpr const char* kPendingKey = "pending_confirmation";

AppError unreadable() { return AppError::json("inventory details are not a valid record"); }

// Takes the texts out of `object`.
Result<Details> from_object(nlohmann::json& object)
{
    Details d;
    std::array<bool, kTextKeys.size()> seen{};
    for (const auto& [key, value] : object.items()) {
        if (key == kPendingKey) {
            if (!value.is_boolean())
                return fail(unreadable());
            d.pending_confirmation = value.get<bool>();
            continue;
        }
        bool known = false;
        for (std::size_t i = 0; i < kTextKeys.size(); ++i) {
            if (key != kTextKeys[i].key)
                continue;
            if (!value.is_string())
                return fail(unreadable());
            d.*kDetailsTexts[i] = std::move(value.get_ref<std::string&>());
            seen[i] = true;
            known = true;
            break;
        }
        if (!known)
            return fail(unreadable());
    }
    for (std::size_t i = 0; i < kTextKeys.size(); ++i)
        if (kTextKeys[i].required && !seen[i])
            return fail(unreadable());
    return d;
}

Result<Details> from_array(nlohmann::json& array)
{
    if (array.size() < 12 || array.size() > 15)
        return fail(unreadable());
    Details d;
    for (std::size_t i = 0; i < array.size(); ++i) {
        auto& value = array[i];
        if (i == kTextKeys.size()) {
            if (!value.is_boolean())
                return fail(unreadable());
            d.pending_confirmation = value.get<bool>();
        } else {
            if (!value.is_string())
                return fail(unreadable());
            d.*kDetailsTexts[i] = std::move(value.get_ref<std::string&>());
        }
    }
    return d;
}

}  // namespace

std::string_view inventory_type_text(int kind) { return kind == kServiceKind ? "service" : "domain"; }

Result<std::string> serialize_details(const Details& details)
{
    std::array<std::string_view, kDetailsTexts.size()> texts;
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = details.*kDetailsTexts[i];
    return serialize_details(texts, details.pending_confirmation);
}

Result<std::string> serialize_details(const std::array<std::string_view, kDetailsTexts.size()>& texts,
                                      bool pending_confirmation)
{
    std::string out = "{";
    for (std::size_t i = 0; i < kTextKeys.size(); ++i) {
        json_text::append_string(out, kTextKeys[i].key);
        out += ':';
        if (!json_text::append_string(out, texts[i]))
            return fail(AppError::json("inventory details hold text that is not UTF-8"));
        out += ',';
    }
    json_text::append_string(out, kPendingKey);
    out += pending_confirmation ? ":true}" : ":false}";
    return out;
}

Result<Details> parse_details(std::string_view text)
{
    auto value = json_text::parse_strict(text);
    if (!value)
        return fail(unreadable());
    if (value->is_object())
        return from_object(*value);
    if (value->is_array())
        return from_array(*value);
    return fail(unreadable());
}

}  // namespace pelvo
