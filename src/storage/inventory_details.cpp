#include "storage/inventory_details.h"

#include <array>

#include "storage/json_text.h"

namespace pelvo {

namespace {

using Field = std::string Details::*;

struct TextField {
    const char* key;
    Field field;
    bool required;
};

// The fourteen text members in their stored order; the boolean comes last.
constexpr std::array<TextField, 14> kTextFields{{
    {"name", &Details::name, true},
    {"address", &Details::address, true},
    {"version", &Details::version, true},
    {"ports", &Details::ports, true},
    {"parent", &Details::parent, true},
    {"registrar", &Details::registrar, true},
    {"registered", &Details::registered, true},
    {"expires", &Details::expires, true},
    {"cdn", &Details::cdn, true},
    {"business", &Details::business, false},
    {"tags", &Details::tags, true},
    {"notes", &Details::notes, true},
    {"protocol", &Details::protocol, false},
    {"transport", &Details::transport, false},
}};
constexpr const char* kPendingKey = "pending_confirmation";

AppError unreadable() { return AppError::json("inventory details are not a valid record"); }

// Views into `object`'s strings.
Result<DetailsViews> from_object(const nlohmann::json& object)
{
    DetailsViews d;
    std::array<bool, kTextFields.size()> seen{};
    for (const auto& [key, value] : object.items()) {
        if (key == kPendingKey) {
            if (!value.is_boolean())
                return fail(unreadable());
            d.pending_confirmation = value.get<bool>();
            continue;
        }
        bool known = false;
        for (std::size_t i = 0; i < kTextFields.size(); ++i) {
            if (key != kTextFields[i].key)
                continue;
            if (!value.is_string())
                return fail(unreadable());
            d.texts[i] = value.get_ref<const std::string&>();
            seen[i] = true;
            known = true;
            break;
        }
        if (!known)
            return fail(unreadable());
    }
    for (std::size_t i = 0; i < kTextFields.size(); ++i)
        if (kTextFields[i].required && !seen[i])
            return fail(unreadable());
    return d;
}

Result<DetailsViews> from_array(const nlohmann::json& array)
{
    if (array.size() < 12 || array.size() > 15)
        return fail(unreadable());
    DetailsViews d;
    for (std::size_t i = 0; i < array.size(); ++i) {
        const auto& value = array[i];
        if (i == kTextFields.size()) {
            if (!value.is_boolean())
                return fail(unreadable());
            d.pending_confirmation = value.get<bool>();
        } else {
            if (!value.is_string())
                return fail(unreadable());
            d.texts[i] = value.get_ref<const std::string&>();
        }
    }
    return d;
}

}  // namespace

std::string_view inventory_type_text(int kind) { return kind == kServiceKind ? "service" : "domain"; }

DetailsViews views_of(const Details& details)
{
    DetailsViews v;
    for (std::size_t i = 0; i < kTextFields.size(); ++i)
        v.texts[i] = details.*kTextFields[i].field;
    v.pending_confirmation = details.pending_confirmation;
    return v;
}

Details details_of(const DetailsViews& views)
{
    Details d;
    for (std::size_t i = 0; i < kTextFields.size(); ++i)
        d.*kTextFields[i].field = views.texts[i];
    d.pending_confirmation = views.pending_confirmation;
    return d;
}

Result<std::string> serialize_details(const Details& details) { return serialize_details(views_of(details)); }

Result<std::string> serialize_details(const DetailsViews& details)
{
    std::string out = "{";
    for (std::size_t i = 0; i < kTextFields.size(); ++i) {
        json_text::append_string(out, kTextFields[i].key);
        out += ':';
        if (!json_text::append_string(out, details.texts[i]))
            return fail(AppError::json("inventory details hold text that is not UTF-8"));
        out += ',';
    }
    json_text::append_string(out, kPendingKey);
    out += details.pending_confirmation ? ":true}" : ":false}";
    return out;
}

Status parse_details(std::string_view text, const std::function<void(const DetailsViews&)>& use)
{
    auto value = json_text::parse_strict(text);
    if (!value)
        return fail(unreadable());
    Result<DetailsViews> views = value->is_object()  ? from_object(*value)
                                 : value->is_array() ? from_array(*value)
                                                     : Result<DetailsViews>(fail(unreadable()));
    if (!views)
        return fail(views.error());
    use(*views);
    return {};
}

Result<Details> parse_details(std::string_view text)
{
    Details d;
    if (auto s = parse_details(text, [&](const DetailsViews& v) { d = details_of(v); }); !s)
        return fail(s.error());
    return d;
}

}  // namespace pelvo
