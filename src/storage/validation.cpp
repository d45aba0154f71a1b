/*
 * Checks and normalises what a user enters for servers, sites and other named or tagged records.
 * The two validate functions build a fresh, trimmed copy of the input field by field and stop at
 * the first failure, so the order of the checks decides which error is shown. They report a
 * failure as an enum value, which message_of and name_of turn into a ValidationError and
 * validation_failure into an AppError. The tag list and name parsers for other records return a
 * ValidationError directly.
 */
#include "storage/validation.h"

#include <arpa/inet.h>
#include <netinet/in.h>

#include <fmt/format.h>

#include <algorithm>
#include <optional>

#include "storage/text.h"

namespace pelvo {

namespace {

constexpr std::string_view kFullWidthComma = "\xEF\xBC\x8C";  // U+FF0C

// Kept tags of a server or site: trimmed, empty pieces and ASCII-case repeats
// dropped, the first form kept.
enum class TagProblem { None, TooLong, TooMany };

// Appends to `kept`, so the caller passes an empty list. "Web" followed by "web" keeps "Web";
// letters outside ASCII that differ only in case count as different tags. The number is checked
// after the loop, so repeats and blanks do not use up the limit, and an overlong tag is reported
// before too many tags.
TagProblem collect_record_tags(const std::vector<std::string>& pieces, std::vector<std::string>& kept)
{
    for (const auto& piece : pieces) {
        auto tag = text::trim(piece);
        if (tag.empty())
            continue;
        bool repeat = false;
        for (const auto& k : kept)
            if (text::ascii_iequal(k, tag)) {
                repeat = true;
                break;
            }
        if (repeat)
            continue;
        if (text::char_count(tag) > kMaxTagChars)
            return TagProblem::TooLong;
        kept.push_back(std::move(tag));
    }
    return kept.size() > kMaxTags ? TagProblem::TooMany : TagProblem::None;
}

bool label_ok(const std::string& trimmed)
{
    return !trimmed.empty() && text::char_count(trimmed) <= kMaxLabelChars;
}

// Normalised ports text, or the error.
std::expected<std::string, ServerValidationError> normalise_ports(std::string_view raw)
{
    // Blank text means the default port, whereas text with only commas gets past this test and
    // ends as EmptyPorts below.
    if (text::trim(raw).empty())
        return std::string("22");
    std::vector<unsigned> ports;
    std::size_t start = 0;
    for (;;) {
        auto comma = raw.find(',', start);
        // For "443, 22,,443" the pieces are 443, 22, an empty one that is skipped and a repeat
        // that is dropped; sorted, the result is "22, 443". That form can be fed back in and comes
        // out the same.
        auto piece = text::trim(raw.substr(start, comma == std::string_view::npos ? raw.npos : comma - start));
        if (!piece.empty()) {
            auto port = parse_port_number(piece);
            if (!port)
                return std::unexpected(ServerValidationError::InvalidPort);
            if (std::find(ports.begin(), ports.end(), *port) == ports.end())
                ports.push_back(*port);
        }
        if (comma == std::string_view::npos)
            break;
        // After a trailing comma this equals raw.size(), which substr still accepts; it yields a
        // last empty piece.
        start = comma + 1;
    }
    if (ports.empty())
        return std::unexpected(ServerValidationError::EmptyPorts);
    // Counted after repeats are dropped, so the same port given many times takes one place.
    if (ports.size() > kMaxPorts)
        return std::unexpected(ServerValidationError::TooManyPorts);
    std::sort(ports.begin(), ports.end());
    std::string out;
    for (auto p : ports) {
        if (!out.empty())
            out += ", ";
        out += std::to_string(p);
    }
    return out;
}

}  // namespace

// The views point at string literals and stay valid for the whole run. The limits are written out
// in the texts while the checks use constants, so a changed constant needs its message changed
// too. Without a default label, a compiler that checks enum switches can point out an enumerator
// that has no case.
std::string_view message_of(ServerValidationError e)
{
    switch (e) {
    case ServerValidationError::EmptyName:
        return "Server name is required";
    case ServerValidationError::NameTooLong:
        return "Server name must be 160 characters or fewer";
    case ServerValidationError::TagTooLong:
        return "Tags must be 48 characters or fewer";
    case ServerValidationError::TooManyTags:
        return "A server can have at most 20 tags";
    case ServerValidationError::InvalidIpAddress:
        return "Enter a valid IPv4 or IPv6 address";
    case ServerValidationError::EmptyPorts:
        return "Enter at least one port";
    case ServerValidationError::InvalidPort:
        return "Ports must be numbers from 1 to 65535, separated by commas";
    case ServerValidationError::TooManyPorts:
        return "A server can have at most 32 ports";
    case ServerValidationError::InvalidEnvironment:
        return "Environment is required and must be 64 characters or fewer";
    case ServerValidationError::InvalidStatus:
        return "Status is required and must be 64 characters or fewer";
    case ServerValidationError::PurposeTooLong:
        return "Purpose must be 240 characters or fewer";
    }
    return {};
}

std::string_view message_of(SiteValidationError e)
{
    switch (e) {
    case SiteValidationError::EmptyName:
        return "Site name is required";
    case SiteValidationError::NameTooLong:
        return "Site name must be 160 characters or fewer";
    case SiteValidationError::InvalidUrl:
        return "Enter a URL beginning with http:// or https://";
    case SiteValidationError::InvalidEnvironment:
        return "Environment is required and must be 64 characters or fewer";
    case SiteValidationError::InvalidStatus:
        return "Status is required and must be 64 characters or fewer";
    case SiteValidationError::PurposeTooLong:
        return "Purpose must be 1,024 characters or fewer";
    case SiteValidationError::TagTooLong:
        return "Tags must be 48 characters or fewer";
    case SiteValidationError::TooManyTags:
        return "A site can have at most 20 tags";
    }
    return {};
}

std::string_view name_of(ServerValidationError e)
{
    switch (e) {
    case ServerValidationError::EmptyName: return "EmptyName";
    case ServerValidationError::NameTooLong: return "NameTooLong";
    case ServerValidationError::TagTooLong: return "TagTooLong";
    case ServerValidationError::TooManyTags: return "TooManyTags";
    case ServerValidationError::InvalidIpAddress: return "InvalidIpAddress";
    case ServerValidationError::EmptyPorts: return "EmptyPorts";
    case ServerValidationError::InvalidPort: return "InvalidPort";
    case ServerValidationError::TooManyPorts: return "TooManyPorts";
    case ServerValidationError::InvalidEnvironment: return "InvalidEnvironment";
    case ServerValidationError::InvalidStatus: return "InvalidStatus";
    case ServerValidationError::PurposeTooLong: return "PurposeTooLong";
    }
    return {};
}

std::string_view name_of(SiteValidationError e)
{
    switch (e) {
    case SiteValidationError::EmptyName: return "EmptyName";
    case SiteValidationError::NameTooLong: return "NameTooLong";
    case SiteValidationError::InvalidUrl: return "InvalidUrl";
    case SiteValidationError::InvalidEnvironment: return "InvalidEnvironment";
    case SiteValidationError::InvalidStatus: return "InvalidStatus";
    case SiteValidationError::PurposeTooLong: return "PurposeTooLong";
    case SiteValidationError::TagTooLong: return "TagTooLong";
    case SiteValidationError::TooManyTags: return "TooManyTags";
    }
    return {};
}

// The first part is the text for the user, the second a name built from the kind and the
// enumerator, such as "Server(InvalidPort)".
ValidationError to_validation_error(ServerValidationError e)
{
    return {std::string(message_of(e)), fmt::format("Server({})", name_of(e))};
}

ValidationError to_validation_error(SiteValidationError e)
{
    return {std::string(message_of(e)), fmt::format("Site({})", name_of(e))};
}

ValidationError empty_name_error() { return {"Name is required", "EmptyName"}; }

ValidationError name_too_long_error(std::size_t limit)
{
    return {fmt::format("Name must be {} characters or fewer", limit), fmt::format("NameTooLong({})", limit)};
}

ValidationError tag_too_long_error() { return {"Tags must be 48 characters or fewer", "TagTooLong"}; }
ValidationError too_many_tags_error() { return {"A record can have at most 20 tags", "TooManyTags"}; }

AppError validation_failure(ServerValidationError e) { return AppError::invalid(to_validation_error(e)); }
AppError validation_failure(SiteValidationError e) { return AppError::invalid(to_validation_error(e)); }

// Splits at ASCII and full-width commas. Unlike the tags of servers and sites, repeats are
// compared exactly, so "Web" and "web" both stay.
std::expected<std::vector<std::string>, ValidationError> parse_tag_list(std::string_view text)
{
    std::vector<std::string> kept;
    // Returns false only for an overlong tag; blanks and repeats are dropped and count as success.
    auto take = [&](std::string_view piece) -> bool {
        auto tag = text::trim(piece);
        if (tag.empty())
            return true;
        for (const auto& k : kept)
            if (k == tag)
                return true;
        if (text::char_count(tag) > kMaxTagChars)
            return false;
        kept.push_back(std::move(tag));
        return true;
    };
    std::size_t start = 0;
    // The extra turn at i == text.size() takes the last piece, with sep 0 as the sign to stop.
    // Going byte by byte is fine in UTF-8, as the three bytes of the full-width comma cannot match
    // inside another character. When that comma follows a one-byte "a", i is 1 and the next piece
    // starts at 4.
    for (std::size_t i = 0; i <= text.size();) {
        std::size_t sep = 0;
        if (i == text.size())
            sep = 0;
        else if (text[i] == ',')
            sep = 1;
        else if (text.substr(i, kFullWidthComma.size()) == kFullWidthComma)
            sep = kFullWidthComma.size();
        else {
            ++i;
            continue;
        }
        if (!take(text.substr(start, i - start)))
            return std::unexpected(tag_too_long_error());
        if (sep == 0)
            break;
        i += sep;
        start = i;
    }
    if (kept.size() > kMaxTags)
        return std::unexpected(too_many_tags_error());
    return kept;
}

// Does not trim, so surrounding spaces make it fail. A NUL is refused because inet_pton reads a C
// string and would judge only the part before it. A colon selects IPv6, since no dotted IPv4
// address has one.
bool is_ip_address(std::string_view text)
{
    if (text.empty() || text.size() > 45 || text.find('\0') != std::string_view::npos)
        return false;
    std::string s(text);
    // Sixteen bytes, enough for either family; the parsed address itself is not used.
    unsigned char buf[sizeof(in6_addr)];
    if (s.find(':') != std::string::npos)
        return inet_pton(AF_INET6, s.c_str(), buf) == 1;
    return inet_pton(AF_INET, s.c_str(), buf) == 1;
}

// Takes decimal digits after at most one plus sign: "+80" and "0080" both give 80, while "+",
// "++80" and "0" give nothing.
std::optional<unsigned> parse_port_number(std::string_view piece)
{
    if (!piece.empty() && piece.front() == '+')
        piece.remove_prefix(1);
    if (piece.empty())
        return std::nullopt;
    unsigned value = 0;
    for (char c : piece) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
        // Tested after each digit, so value is at most 65535 before the next multiplication and
        // cannot overflow, however long the piece. "65536" fails at its last digit: 6553 * 10 + 6.
        if (value > 65535)
            return std::nullopt;
    }
    if (value == 0)
        return std::nullopt;
    return value;
}

// The limit is inclusive and applies to the trimmed name, in characters rather than bytes.
std::expected<std::string, ValidationError> checked_name(std::string_view raw, std::size_t limit)
{
    auto name = text::trim(raw);
    if (name.empty())
        return std::unexpected(empty_name_error());
    if (text::char_count(name) > limit)
        return std::unexpected(name_too_long_error(limit));
    return name;
}

namespace {

// The checks servers and sites share, each failing with the like-named
// error of the record's own kind; nothing when the field is fine.
template <class E, class Input>
std::optional<E> check_name(const Input& input, Input& out)
{
    out.name = text::trim(input.name);
    if (out.name.empty())
        return E::EmptyName;
    if (text::char_count(out.name) > kMaxNameChars)
        return E::NameTooLong;
    return std::nullopt;
}

// On failure out.tags may hold the tags kept so far; both callers then drop the whole copy.
template <class E, class Input>
std::optional<E> check_tags(const Input& input, Input& out)
{
    switch (collect_record_tags(input.tags, out.tags)) {
    case TagProblem::TooLong:
        return E::TagTooLong;
    case TagProblem::TooMany:
        return E::TooManyTags;
    case TagProblem::None:
        break;
    }
    return std::nullopt;
}

// Environment and status must not be blank, but purpose may be; only its length is checked,
// against the limit for the record's kind.
template <class E, class Input>
std::optional<E> check_labels_and_purpose(const Input& input, Input& out, std::size_t purpose_limit)
{
    out.environment = text::trim(input.environment);
    if (!label_ok(out.environment))
        return E::InvalidEnvironment;
    out.status = text::trim(input.status);
    if (!label_ok(out.status))
        return E::InvalidStatus;
    out.purpose = text::trim(input.purpose);
    if (text::char_count(out.purpose) > purpose_limit)
        return E::PurposeTooLong;
    return std::nullopt;
}

}  // namespace

std::expected<ServerInput, ServerValidationError> validate_server_input(const ServerInput& input)
{
    using E = ServerValidationError;
    ServerInput out;
    if (auto e = check_name<E>(input, out))
        return std::unexpected(*e);
    if (auto e = check_tags<E>(input, out))
        return std::unexpected(*e);

    // Trimmed first, because is_ip_address accepts no surrounding spaces.
    out.ip_address = text::trim(input.ip_address);
    if (!is_ip_address(out.ip_address))
        return std::unexpected(E::InvalidIpAddress);

    auto ports = normalise_ports(input.ports);
    if (!ports)
        return std::unexpected(ports.error());
    out.ports = std::move(*ports);

    if (auto e = check_labels_and_purpose<E>(input, out, kMaxServerPurposeChars))
        return std::unexpected(*e);
    // A server without a purpose takes its checked name instead; a site's purpose stays empty.
    if (out.purpose.empty())
        out.purpose = out.name;
    return out;
}

std::expected<SiteInput, SiteValidationError> validate_site_input(const SiteInput& input)
{
    using E = SiteValidationError;
    SiteInput out;
    if (auto e = check_name<E>(input, out))
        return std::unexpected(*e);

    out.url = text::trim(input.url);
    std::string_view rest = out.url;
    if (rest.starts_with("https://"))
        rest.remove_prefix(8);
    else if (rest.starts_with("http://"))
        rest.remove_prefix(7);
    else
        return std::unexpected(E::InvalidUrl);
    if (rest.empty() || text::contains_white_space(rest) || text::char_count(out.url) > kMaxUrlChars)
        return std::unexpected(E::InvalidUrl);

    if (auto e = check_labels_and_purpose<E>(input, out, kMaxSitePurposeChars))
        return std::unexpected(*e);
    // Tags come last here but second for a server, so a site with both a bad URL and a long tag
    // reports the URL.
    if (auto e = check_tags<E>(input, out))
        return std::unexpected(*e);
    return out;
}

}  // namespace pelvo
