/*
 * Checks the rules that turn typed server, site and tag input into the form that is kept, and the
 * errors given when a rule is broken. The table tests start from an input that passes, let a small
 * edit function spoil it, and compare the validator's error, or the lack of one, with the expected
 * one. Other tests look at the accepted result itself: trimmed text, ports in numeric order,
 * merged tags and a purpose filled from the name. Limits are mostly probed on both sides, often
 * with characters of several bytes, so that counting bytes would fail.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "storage/tags.h"
#include "storage/validation.h"
#include "support/test_texts.h"

using namespace pelvo;
using namespace pelvo::test;

namespace {

// Baseline that passes every server check. A case changes what it is about and leaves the rest, so
// an error can be traced to that change. If a default here stopped being valid, the accepting
// cases would fail together.
ServerInput good_server()
{
    return {.name = "web-1",
            .tags = {},
            .ip_address = "10.0.0.1",
            .ports = "22",
            .environment = "production",
            .status = "active",
            .purpose = "web"};
}

// The site counterpart of good_server. Its purpose is empty on purpose: a site may go without one,
// and the last part of the site test expects it to stay empty.
SiteInput good_site()
{
    return {.name = "Portal",
            .url = "https://portal.example.org",
            .environment = "production",
            .status = "active",
            .purpose = "",
            .tags = {}};
}

// Builds "t0", "t1" and so on up to n-1. The tags differ from one another, so dropping repeats
// cannot lower the count and numbered_tags(21) really is one over the limit of 20.
std::vector<std::string> numbered_tags(std::size_t n)
{
    std::vector<std::string> tags;
    for (std::size_t i = 0; i < n; ++i)
        tags.push_back("t" + std::to_string(i));
    return tags;
}

}  // namespace

// Covers the route where tags arrive as one text. Both the ASCII comma and the full-width comma,
// U+FF0C, written here as its three UTF-8 bytes, separate tags.
TEST(ParseTagList, SplitsTrimsAndDropsExactRepeats)
{
    struct Case {
        const char* name;
        std::string in;
        std::vector<std::string> out;
    };
    // "a,  A  , b" keeps both "a" and "A", because repeats are matched exactly here. The server
    // and site validators are looser and merge tags that differ in ASCII case. A text of nothing
    // but separators is accepted and gives an empty list.
    const Case cases[] = {
        {"case kept apart", "a,  A  , b", {"a", "A", "b"}},
        {"full-width comma", "x\xEF\xBC\x8Cy", {"x", "y"}},
        {"only separators", " , ,\xEF\xBC\x8C ", {}},
        {"exact repeat", "a,a", {"a"}},
        {"unicode white space trimmed", "\u3000db\u00A0, web", {"db", "web"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = parse_tag_list(c.in);
        // ASSERT leaves the test at once on failure, so the dereference below is not reached
        // without a value.
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(*r, c.out);
    }
}

TEST(ParseTagList, LimitsCountAndLength)
{
    auto join = [](const std::vector<std::string>& v) { return join_tags(v); };
    // "é" takes two bytes in UTF-8, so 48 of them are 96 bytes. Passing here and failing at 49
    // shows that the limit counts characters.
    EXPECT_TRUE(parse_tag_list(repeat("é", 48)).has_value());
    EXPECT_EQ(parse_tag_list(repeat("é", 49)).error().message, "Tags must be 48 characters or fewer");
    EXPECT_TRUE(parse_tag_list(join(numbered_tags(20))).has_value());
    auto many = parse_tag_list(join(numbered_tags(21)));
    ASSERT_FALSE(many.has_value());
    EXPECT_EQ(many.error().message, "A record can have at most 20 tags");
    EXPECT_EQ(many.error().debug, "TooManyTags");
    // A long tag wins over the count, wherever it stands.
    auto tags = numbered_tags(25);
    // The list now has 26 entries with the long one last. The count limit is already passed at the
    // 21st, so a check that gave up there would report TooManyTags; lengths have to be settled for
    // the whole list first.
    tags.push_back(repeat("x", 49));
    EXPECT_EQ(parse_tag_list(join(tags)).error().debug, "TagTooLong");
}

// One broken rule per case, except the last one: there both the name and the address are wrong,
// and the name's error is the one reported.
TEST(ServerValidation, FieldsInOrder)
{
    using E = ServerValidationError;
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*edit)(ServerInput&);
        // An empty optional means that the edited input must still be accepted.
        std::optional<E> error;
    };
    const Case cases[] = {
        {"valid", [](ServerInput&) {}, std::nullopt},
        {"blank name", [](ServerInput& s) { s.name = " \u3000 "; }, E::EmptyName},
        {"160 chars", [](ServerInput& s) { s.name = repeat("ü", 160); }, std::nullopt},
        {"161 chars", [](ServerInput& s) { s.name = repeat("ü", 161); }, E::NameTooLong},
        {"tag 48", [](ServerInput& s) { s.tags = {repeat("日", 48)}; }, std::nullopt},
        {"tag 49", [](ServerInput& s) { s.tags = {repeat("日", 49)}; }, E::TagTooLong},
        {"20 tags", [](ServerInput& s) { s.tags = numbered_tags(20); }, std::nullopt},
        {"21 tags", [](ServerInput& s) { s.tags = numbered_tags(21); }, E::TooManyTags},
        {"ip with blanks", [](ServerInput& s) { s.ip_address = " 192.168.1.10 "; }, std::nullopt},
        {"leading zero octet", [](ServerInput& s) { s.ip_address = "192.168.01.10"; }, E::InvalidIpAddress},
        {"octet 256", [](ServerInput& s) { s.ip_address = "256.1.1.1"; }, E::InvalidIpAddress},
        {"short ipv4", [](ServerInput& s) { s.ip_address = "127.1"; }, E::InvalidIpAddress},
        {"bracketed", [](ServerInput& s) { s.ip_address = "[::1]"; }, E::InvalidIpAddress},
        {"zone", [](ServerInput& s) { s.ip_address = "fe80::1%eth0"; }, E::InvalidIpAddress},
        {"prefix", [](ServerInput& s) { s.ip_address = "10.0.0.0/8"; }, E::InvalidIpAddress},
        {"empty ip", [](ServerInput& s) { s.ip_address = ""; }, E::InvalidIpAddress},
        {"host name", [](ServerInput& s) { s.ip_address = "db.example.org"; }, E::InvalidIpAddress},
        {"embedded nul", [](ServerInput& s) { s.ip_address = std::string("10.0.0.1\0x", 10); }, E::InvalidIpAddress},
        {"unspecified v6", [](ServerInput& s) { s.ip_address = "::"; }, std::nullopt},
        {"loopback v6", [](ServerInput& s) { s.ip_address = "::1"; }, std::nullopt},
        {"mapped v4", [](ServerInput& s) { s.ip_address = "::ffff:10.0.0.1"; }, std::nullopt},
        {"upper-case hex", [](ServerInput& s) { s.ip_address = "2001:DB8::A"; }, std::nullopt},
        {"port 0", [](ServerInput& s) { s.ports = "0"; }, E::InvalidPort},
        {"port 65536", [](ServerInput& s) { s.ports = "65536"; }, E::InvalidPort},
        {"negative", [](ServerInput& s) { s.ports = "-5"; }, E::InvalidPort},
        {"lone plus", [](ServerInput& s) { s.ports = "+"; }, E::InvalidPort},
        {"blank inside", [](ServerInput& s) { s.ports = "22 443"; }, E::InvalidPort},
        {"semicolon", [](ServerInput& s) { s.ports = "22;443"; }, E::InvalidPort},
        {"separators only", [](ServerInput& s) { s.ports = " , ,"; }, E::EmptyPorts},
        {"environment blank", [](ServerInput& s) { s.environment = "  "; }, E::InvalidEnvironment},
        {"environment 65", [](ServerInput& s) { s.environment = repeat("e", 65); }, E::InvalidEnvironment},
        {"status 64", [](ServerInput& s) { s.status = repeat("s", 64); }, std::nullopt},
        {"status 65", [](ServerInput& s) { s.status = repeat("s", 65); }, E::InvalidStatus},
        // The server table holds at most 240 characters of purpose.
        {"purpose 240", [](ServerInput& s) { s.purpose = repeat("p", 240); }, std::nullopt},
        {"purpose 241", [](ServerInput& s) { s.purpose = repeat("p", 241); }, E::PurposeTooLong},
        {"name error first", [](ServerInput& s) { s.name = ""; s.ip_address = "x"; }, E::EmptyName},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Taken anew for each case, so that edits do not add up.
        auto in = good_server();
        c.edit(in);
        auto r = validate_server_input(in);
        if (c.error) {
            ASSERT_FALSE(r.has_value());
            EXPECT_EQ(r.error(), *c.error);
        } else {
            // The streamed message is evaluated only when the expectation fails, so error() is not
            // called on a result that holds a value.
            EXPECT_TRUE(r.has_value()) << message_of(r.error());
        }
    }
}

// Ports are read as numbers, freed of repeats, sorted and written back joined by ", ". Blank input
// becomes "22".
TEST(ServerValidation, PortsNormalised)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // "+80, 080" shows that repeats are found after parsing: both entries read as 80 and one
    // remains. Extra zeros do not count against an entry, so "0000000443" is 443. In "5432, 22" a
    // comparison as text would also put 22 first, but "9000, 80, 443" would then come out as 443,
    // 80, 9000.
    const Case cases[] = {
        {"", "22"},
        {"   ", "22"},
        {" 443, 22,443 ", "22, 443"},
        {"+80, 080", "80"},
        {"8080,,22", "22, 8080"},
        {"0000000443", "443"},
        // Stored ascending whatever the order typed, compared as numbers.
        {"22, 5432", "22, 5432"},
        {"5432, 22", "22, 5432"},
        {"9000, 80, 443, 80, 9000", "80, 443, 9000"},
        {"65535,1", "1, 65535"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        auto in = good_server();
        in.ports = c.in;
        auto r = validate_server_input(in);
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->ports, c.out);
    }

    // Gives "1,2,...,33,": 33 different ports, one over the limit of 32. The comma at the end adds
    // no entry.
    std::string ports33;
    for (int p = 1; p <= 33; ++p)
        ports33 += std::to_string(p) + ",";
    auto in = good_server();
    in.ports = ports33;
    EXPECT_EQ(validate_server_input(in).error(), ServerValidationError::TooManyPorts);
    // 33 entries, 32 distinct.
    in.ports = ports33.substr(0, ports33.rfind("33,")) + "1";
    // Accepted because the limit applies after repeats are dropped. The cut at the final "33,"
    // leaves 1 to 32, and the added "1" repeats the first port.
    EXPECT_TRUE(validate_server_input(in).has_value());
}

TEST(ServerValidation, NormalisesEveryField)
{
    // Every field needs some work here. " A " folds into the earlier "a", which keeps its
    // spelling; the empty tag and the no-break space vanish; the blank purpose takes the trimmed
    // name, "web-1", and not the name as typed.
    ServerInput in{.name = " web-1 ",
                   .tags = {" a", " A ", "b", "", " \u00A0"},
                   .ip_address = " 10.0.0.1\t",
                   .ports = "",
                   .environment = " production ",
                   .status = " active ",
                   .purpose = " \u3000 "};
    auto r = validate_server_input(in);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(*r, (ServerInput{.name = "web-1",
                               .tags = {"a", "b"},
                               .ip_address = "10.0.0.1",
                               .ports = "22",
                               .environment = "production",
                               .status = "active",
                               .purpose = "web-1"}));
    // A piece holding a full-width comma stays one tag: callers cut at ASCII commas only.
    in.tags = {"x\xEF\xBC\x8Cy"};
    EXPECT_EQ(validate_server_input(in)->tags, std::vector<std::string>{"x\xEF\xBC\x8Cy"});
}

// Shares the name, tag, environment and status limits with servers, but allows 1024 characters of
// purpose where a server has 240, and adds the URL rules.
TEST(SiteValidation, FieldsInOrder)
{
    using E = SiteValidationError;
    struct Case {
        const char* name;
        void (*edit)(SiteInput&);
        std::optional<E> error;
    };
    const Case cases[] = {
        {"valid", [](SiteInput&) {}, std::nullopt},
        {"shortest url", [](SiteInput& s) { s.url = "http://a"; }, std::nullopt},
        {"blanks around url", [](SiteInput& s) { s.url = "  https://x.org  "; }, std::nullopt},
        {"scheme in capitals", [](SiteInput& s) { s.url = "HTTP://a"; }, E::InvalidUrl},
        {"other scheme", [](SiteInput& s) { s.url = "ftp://a"; }, E::InvalidUrl},
        {"prefix alone", [](SiteInput& s) { s.url = "https://"; }, E::InvalidUrl},
        {"prefix then blanks", [](SiteInput& s) { s.url = "https://   "; }, E::InvalidUrl},
        {"blank inside", [](SiteInput& s) { s.url = "https://a b"; }, E::InvalidUrl},
        {"ideographic space inside", [](SiteInput& s) { s.url = "https://a\u3000b"; }, E::InvalidUrl},
        {"2048 chars", [](SiteInput& s) { s.url = "https://" + repeat("a", 2040); }, std::nullopt},
        {"2049 chars", [](SiteInput& s) { s.url = "https://" + repeat("a", 2041); }, E::InvalidUrl},
        {"name blank", [](SiteInput& s) { s.name = " "; }, E::EmptyName},
        {"name 161", [](SiteInput& s) { s.name = repeat("n", 161); }, E::NameTooLong},
        {"environment", [](SiteInput& s) { s.environment = ""; }, E::InvalidEnvironment},
        {"status", [](SiteInput& s) { s.status = repeat("s", 65); }, E::InvalidStatus},
        {"purpose 1024", [](SiteInput& s) { s.purpose = repeat("€", 1024); }, std::nullopt},
        {"purpose 1025", [](SiteInput& s) { s.purpose = repeat("€", 1025); }, E::PurposeTooLong},
        {"tag 49", [](SiteInput& s) { s.tags = {repeat("t", 49)}; }, E::TagTooLong},
        {"21 tags", [](SiteInput& s) { s.tags = numbered_tags(21); }, E::TooManyTags},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto in = good_site();
        c.edit(in);
        auto r = validate_site_input(in);
        if (c.error) {
            ASSERT_FALSE(r.has_value());
            EXPECT_EQ(r.error(), *c.error);
        } else {
            EXPECT_TRUE(r.has_value()) << message_of(r.error());
        }
    }

    // Looks at the accepted values. Tags keep the order of first appearance and are not sorted:
    // "b" comes before "a", and the later "B" is dropped as a repeat of "b".
    auto in = good_site();
    in.url = "  https://x.org  ";
    in.tags = {" b ", "a", "", "B"};
    auto r = validate_site_input(in);
    ASSERT_TRUE(r.has_value());
    EXPECT_EQ(r->url, "https://x.org");
    EXPECT_EQ(r->purpose, "");
    EXPECT_EQ(join_tags(r->tags), "b, a");
}

// Errors have two texts: a message for the user and a debug form that nests the names, as in
// "Validation(Site(TooManyTags))". A change of wording in either one shows up here.
TEST(ValidationErrors, MessagesAndStructuredForms)
{
    auto server = to_validation_error(ServerValidationError::InvalidIpAddress);
    EXPECT_EQ(server.message, "Enter a valid IPv4 or IPv6 address");
    EXPECT_EQ(server.debug, "Server(InvalidIpAddress)");
    auto site = validation_failure(SiteValidationError::TooManyTags);
    EXPECT_EQ(site.kind, ErrorKind::Validation);
    EXPECT_EQ(site.message(), "A site can have at most 20 tags");
    EXPECT_EQ(site.debug(), "Validation(Site(TooManyTags))");
    // The limit is a parameter and appears in both texts, since different kinds of names have
    // different limits.
    EXPECT_EQ(name_too_long_error(64).message, "Name must be 64 characters or fewer");
    EXPECT_EQ(name_too_long_error(64).debug, "NameTooLong(64)");
    EXPECT_EQ(checked_name(" \u00A0 ", 64).error().message, "Name is required");
    EXPECT_EQ(checked_name(" Staging ", 64).value(), "Staging");
}

// Reading stored tags back differs from parsing typed ones: a full-width comma does not separate
// here, so a tag that contains one survives the round trip.
TEST(StoredTags, SplitJoinAndLabelOrder)
{
    EXPECT_EQ(split_stored_tags("a, ,b,"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(split_stored_tags("x\xEF\xBC\x8Cy"), std::vector<std::string>{"x\xEF\xBC\x8Cy"});
    // The lower-level cut keeps empty pieces and blanks; trimming and dropping are left to its
    // callers.
    EXPECT_EQ(split_at_ascii_commas("a,,b "), (std::vector<std::string>{"a", "", "b "}));

    // Adds the labels in the given order and takes the result at the end. The order of adding
    // matters, because the first spelling of a label is the one kept.
    const auto catalog = [](std::vector<std::string> labels) {
        LabelCatalog c;
        for (const auto& l : labels)
            c.add(l);
        return c.take();
    };
    // "Backup" beats "backup" and "web" beats "Web" by coming first. Sorting ignores ASCII case,
    // so "api" precedes "Backup"; "Ärger" goes last because its first byte lies above the ASCII
    // letters.
    EXPECT_EQ(catalog({"web", "Backup", "backup", "Ärger", "api", "Web"}),
              (std::vector<std::string>{"api", "Backup", "web", "Ärger"}));
    // The catalog does not filter empty labels, so whoever feeds it has to drop blanks beforehand.
    EXPECT_EQ(catalog({"b", "", "a"}), (std::vector<std::string>{"", "a", "b"}));
}
