/*
 * Normalises and checks an edited record in place, stopping at the first refusal. The checks
 * shared by both kinds run first: field lengths, kind and name, tags, business, protocol and
 * transport. Domains then get host name and date checks, while services get a port check. Trimming
 * comes before everything else because the later emptiness and length tests read the trimmed text.
 */
#include "operational/inventory_validation.h"

#include <array>

#include "storage/tags.h"
#include "storage/text.h"
#include "storage/validation.h"
#include "storage/dns_name.h"

namespace pelvo {

namespace {

constexpr std::size_t kMaxFieldChars = 2048;
constexpr std::size_t kMaxBusinessChars = 160;
constexpr std::size_t kMaxProtocolChars = 40;

constexpr const char* kHostNameMessage =
    "Use a hostname such as api.example.com; parent must be a DNS suffix such as example.com "
    "(use punycode for international names)";

AppError refused(const char* text) { return AppError::refused(text); }

std::string ascii_upper(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return out;
}

// Returns -1 when a character is not a digit and 0 for empty text. The sum is a plain int, so
// callers pass short pieces; the date check passes four characters at most.
int digits(std::string_view s)
{
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            return -1;
        v = v * 10 + (c - '0');
    }
    return v;
}

}  // namespace

bool is_valid_iso_date(std::string_view t)
{
    if (t.empty())
        return true;
    if (t.size() != 10 || t[4] != '-' || t[7] != '-')
        return false;
    int year = digits(t.substr(0, 4));
    int month = digits(t.substr(5, 2));
    int day = digits(t.substr(8, 2));
    // A -1 from digits() fails these lower bounds, so malformed numbers need no separate test.
    if (year < 1900 || month < 1 || month > 12 || day < 1)
        return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 1900 divides by 100 but not by 400, so 1900-02-29 meets a limit of 28 and is refused, while
    // 2000-02-29 meets 29 and passes.
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    int max_day = kDays[month - 1] + (month == 2 && leap ? 1 : 0);
    return day <= max_day;
}

Status validate_inventory_details(Details& d, int kind, std::string_view kept_transport)
{
    const std::array<std::string*, 14> fields{&d.name,       &d.address, &d.version,  &d.ports,    &d.parent,
                                              &d.registrar,  &d.registered, &d.expires, &d.cdn,    &d.business,
                                              &d.tags,       &d.notes,   &d.protocol, &d.transport};
    for (auto* f : fields) {
        *f = text::trim(*f);
        if (text::char_count(*f) > kMaxFieldChars)
            return fail(refused("Each field must be 2048 characters or fewer"));
    }

    // The cast turns a negative kind into a large value, so one comparison refuses everything but
    // 0 and 1.
    if (static_cast<unsigned>(kind) > 1 || d.name.empty() || text::char_count(d.name) > kMaxNameChars)
        return fail(refused("Choose a type and enter a name of 1 to 160 characters"));

    auto tags = parse_tag_list(d.tags);
    if (!tags)
        return fail(AppError::invalid(tags.error()));
    d.tags = join_tags(*tags);

    if (text::char_count(d.business) > kMaxBusinessChars)
        return fail(refused("Business name must be 160 characters or fewer"));

    d.protocol = ascii_upper(d.protocol);
    if (text::char_count(d.protocol) > kMaxProtocolChars)
        return fail(refused("Use a protocol of at most 40 characters"));
    // These comparisons are case-sensitive: "tcp" is refused unless it is exactly the kept
    // transport.
    const bool transport_ok = d.transport.empty() || d.transport == "Unspecified" || d.transport == "TCP" ||
                              d.transport == "UDP" || (!kept_transport.empty() && d.transport == kept_transport);
    if (!transport_ok)
        return fail(refused("Transport must be TCP, UDP or Unspecified"));

    if (kind == kDomainKind) {
        d.name = text::ascii_lower(d.name);
        d.parent = text::ascii_lower(d.parent);
        if (!is_valid_dns_name(d.name))
            return fail(refused(kHostNameMessage));
        // The added dot demands a label boundary: api.example.com fits parent example.com, but
        // badexample.com and example.com itself do not.
        if (!d.parent.empty() && (!is_valid_dns_name(d.parent) || !d.name.ends_with("." + d.parent)))
            return fail(refused(kHostNameMessage));
        // Comparing the dates as text gives date order because both have already passed as
        // fixed-width year-month-day. Equal dates are accepted.
        if (!is_valid_iso_date(d.registered) || !is_valid_iso_date(d.expires) ||
            (!d.registered.empty() && !d.expires.empty() && d.registered > d.expires))
            return fail(refused("Use valid YYYY-MM-DD dates; expiry cannot precede registration"));
        return {};
    }

    // Empty pieces are skipped, so "80,,443" passes. The pieces are only checked; the stored text
    // is not rebuilt from them.
    for (const auto& piece : split_at_ascii_commas(d.ports)) {
        auto p = text::trim(piece);
        if (!p.empty() && !parse_port_number(p))
            return fail(refused("Ports must be comma-separated numbers from 1 to 65535"));
    }
    return {};
}

}  // namespace pelvo
