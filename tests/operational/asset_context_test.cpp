// Responsibility context: form checks, the stored JSON record, loading and
// the status texts.

#include <gtest/gtest.h>

#include "storage/asset_context.h"
#include "store_fixture.h"
#include "support/test_texts.h"

using namespace pelvo;
using namespace pelvo::test;
using namespace pelvo::optest;

namespace {

// One text serves owner, backup contact, environment and source, so it does not tell which of them
// was refused.
constexpr const char* kContactMessage =
    "Contact, environment and source must be single-line text of at most 512 characters";
constexpr const char* kSchemeMessage = "Documentation must begin with https:// or http://";
constexpr const char* kUrlMessage = "Use a documentation URL without embedded credentials or spaces";

}  // namespace

// Each case changes a default form, which is itself accepted, so a refusal comes from the edit
// alone.
TEST(AssetContextChecks, FormRefusalsInOrder)
{
    struct Case {
        const char* name;
        // A plain function pointer is enough, as the lambdas capture nothing.
        void (*edit)(ResponsibilityInfo&);
        const char* error;  // nullptr: accepted
    };
    // The limit counts characters, not bytes: 512 times "é" is 1024 bytes in UTF-8 and passes, one
    // more is refused. Checked by has its own limit of 160, and a trailing line break in it is
    // refused, while the contact fields are trimmed first.
    const Case cases[] = {
        {"empty form", [](ResponsibilityInfo&) {}, nullptr},
        {"owner 512 multibyte", [](ResponsibilityInfo& i) { i.owner = repeat("é", 512); }, nullptr},
        {"owner 513", [](ResponsibilityInfo& i) { i.owner = repeat("é", 513); }, kContactMessage},
        {"tab inside owner", [](ResponsibilityInfo& i) { i.owner = "Ana\tB"; }, kContactMessage},
        {"line break inside source", [](ResponsibilityInfo& i) { i.source = "a\nb"; }, kContactMessage},
        {"C1 control in backup", [](ResponsibilityInfo& i) { i.backup_contact = "x\u0085y"; }, kContactMessage},
        {"state 4", [](ResponsibilityInfo& i) { i.documentation_state = 4; }, "Select a documentation availability"},
        {"state -1", [](ResponsibilityInfo& i) { i.documentation_state = -1; }, "Select a documentation availability"},
        {"long text wins over state",
         [](ResponsibilityInfo& i) {
             // Both fields are wrong here, and the text's message is the one returned: the text
             // checks come before the state.
             i.documentation_state = 9;
             i.environment = repeat("e", 513);
         },
         kContactMessage},
        {"state 3 empty url", [](ResponsibilityInfo& i) { i.documentation_state = 3; }, kSchemeMessage},
        {"state 3 upper scheme",
         [](ResponsibilityInfo& i) {
             i.documentation_state = 3;
             i.documentation = "HTTPS://docs.example.org";
         },
         kSchemeMessage},
        {"state 2 keeps no url",
         [](ResponsibilityInfo& i) {
             // In state 2 the URL is not checked, so text that is no URL does not block the form.
             i.documentation_state = 2;
             i.documentation = "not a url";
         },
         nullptr},
        {"checked by not trimmed", [](ResponsibilityInfo& i) { i.checked_by = "Ana\n"; },
         "Checked by must be single-line text of at most 160 characters"},
        {"checked by 161", [](ResponsibilityInfo& i) { i.checked_by = repeat("c", 161); },
         "Checked by must be single-line text of at most 160 characters"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResponsibilityInfo info;
        c.edit(info);
        auto r = validate_asset_context(info);
        if (c.error) {
            ASSERT_FALSE(r.has_value());
            EXPECT_EQ(r.error().kind, ErrorKind::Refused);
            EXPECT_EQ(r.error().text, c.error);
        } else {
            EXPECT_TRUE(r.has_value()) << r.error().text;
        }
    }
}

TEST(AssetContextChecks, Normalises)
{
    // U+3000, the ideographic space, is trimmed like ASCII blanks and line breaks. The last three
    // fields describe the check and have no place in the resulting context, which holds six
    // values.
    ResponsibilityInfo info{.owner = " Ana\n",
                            .backup_contact = "\u3000Bo",
                            .environment = " prod ",
                            .documentation = " https://docs.example.org/run ",
                            .documentation_state = 3,
                            .source = " ticket ",
                            .checked_by = "  Cy ",
                            .check_status = "ignored",
                            .checked = true};
    auto c = validate_asset_context(info);
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(*c, (AssetContext{"Ana", "Bo", "prod", "https://docs.example.org/run", 3, "ticket"}));
    // The form still carries its URL, but in state 1 the result drops it.
    info.documentation_state = 1;
    EXPECT_EQ(validate_asset_context(info)->documentation, "");
}

TEST(AssetContextChecks, DocumentationUrls)
{
    struct Case {
        std::string url;
        const char* error;
    };
    const Case cases[] = {
        {"https://docs.example.org", nullptr},
        {"http://h/path@with-at?q=a@b#x@y", nullptr},
        {"https://" + repeat("a", 2040), nullptr},
        {"https://" + repeat("a", 2041), kUrlMessage},
        {"https://", kUrlMessage},
        {"http://", kUrlMessage},
        {"https:///path", kUrlMessage},
        {"https://user:pw@host/x", kUrlMessage},
        {"https://host/a b", kUrlMessage},
        {"https://host/a\u3000b", kUrlMessage},
        {"https://host/a\\b", kUrlMessage},
        {"https://host/\x7f", kUrlMessage},
        {"ftp://host", kSchemeMessage},
        {"Https://host", kSchemeMessage},
    };
    for (const auto& c : cases) {
        // Cut to 40 characters, as two of the URLs are over 2000 long.
        SCOPED_TRACE(c.url.substr(0, 40));
        auto r = validate_documentation_url(c.url);
        if (c.error) {
            ASSERT_FALSE(r.has_value());
            EXPECT_EQ(r.error().text, c.error);
        } else {
            EXPECT_TRUE(r.has_value());
        }
    }
}

TEST(AssetContextRecord, WriterAndStrictReader)
{
    AssetContext c{"Ana \"A\"", "", "prod", "", 2, "line\none"};
    auto text = serialize_asset_context(c);
    ASSERT_TRUE(text.has_value());
    // Members come in a fixed order and empty ones are written too. These are raw strings, so \"
    // and \n are the two-character JSON escapes expected in the stored text.
    EXPECT_EQ(*text, R"({"owner":"Ana \"A\"","backup_contact":"","environment":"prod","documentation":"",)"
                     R"("documentation_state":2,"source":"line\none"})");
    EXPECT_EQ(parse_asset_context(*text).value(), c);

    // Missing members take their defaults, and blanks around the object are allowed.
    EXPECT_EQ(parse_asset_context(" {} ").value(), AssetContext{});
    // The reader takes a state that the form check would refuse: it tests the type and the 32-bit
    // range, not the meaning.
    EXPECT_EQ(parse_asset_context(R"({"documentation_state":7})")->documentation_state, 7);
    // Refused are unknown, repeated and null members, a state written as 2.0 or as a string,
    // 2147483648 (one above the 32-bit maximum), anything but an object, a second value after it,
    // and empty text.
    for (const char* bad : {R"({"owner":"a","extra":""})", R"({"owner":"a","owner":"b"})", R"({"owner":null})",
                            R"({"documentation_state":2.0})", R"({"documentation_state":2147483648})",
                            R"({"documentation_state":"2"})", "[]", "{} {}", ""}) {
        SCOPED_TRACE(bad);
        auto r = parse_asset_context(bad);
        ASSERT_FALSE(r.has_value());
        EXPECT_EQ(r.error().message(), "JSON data is invalid");
    }
    // The lowest 32-bit value is still accepted.
    EXPECT_EQ(parse_asset_context(R"({"documentation_state":-2147483648})")->documentation_state, -2147483648LL);
}

TEST(AssetContextRecord, StatusTexts)
{
    // Without a verified_at the text is "Not checked". With one, review_due changes the wording
    // but keeps the time, and an empty verified_by leaves out the "by" part.
    AssetContextRecord r;
    EXPECT_EQ(format_check_status(r), "Not checked");
    r.verified_at = "2025-03-01 09:30:00";
    r.verified_by = "ops";
    EXPECT_EQ(format_check_status(r), "Checked 2025-03-01 09:30:00 UTC by ops");
    r.review_due = true;
    r.verified_by.clear();
    EXPECT_EQ(format_check_status(r), "Review due; last checked 2025-03-01 09:30:00 UTC");

    EXPECT_EQ(format_contact_summary({}), "Contact: Not recorded");
    // Empty parts are left out together with their separator, and the backup contact gets a label
    // where the environment has none.
    EXPECT_EQ(format_contact_summary({.owner = "Ana", .environment = "production"}), "Contact: Ana | production");
    EXPECT_EQ(format_contact_summary({.owner = "Ana", .backup_contact = "Bo"}), "Contact: Ana | Backup: Bo");
}

class LoadContext : public Store {};

TEST_F(LoadContext, ReadsRowsAndDueState)
{
    // A resource with no row loads as an empty record that is not due, unlike a row that was never
    // verified, which is due below.
    auto none = load_asset_context(db(), "server", 1);
    ASSERT_TRUE(none.has_value());
    EXPECT_FALSE(none->review_due);
    EXPECT_EQ(format_check_status(*none), "Not checked");

    // 89 and 91 days lie on either side of the point where a review falls due, each far enough
    // from it that the time the test takes cannot matter. Server 4 has a member the format does
    // not know.
    run("INSERT INTO asset_context(resource_type, resource_id, data, verified_at, verified_by) VALUES "
        "('server', 1, '{}', NULL, ''),"
        "('server', 2, '{\"owner\":\"Ana\"}', datetime('now', '-89 days'), 'ops'),"
        "('server', 3, '{}', datetime('now', '-91 days'), ''),"
        "('server', 4, '{\"owner\":\"a\",\"x\":1}', NULL, '')");
    auto never = load_asset_context(db(), "server", 1);
    ASSERT_TRUE(never.has_value());
    // The row exists with a NULL verified_at: it is due, yet the text stays "Not checked" because
    // there is no last check to name.
    EXPECT_TRUE(never->review_due);
    EXPECT_EQ(format_check_status(*never), "Not checked");

    auto recent = load_asset_context(db(), "server", 2);
    ASSERT_TRUE(recent.has_value());
    EXPECT_FALSE(recent->review_due);
    EXPECT_EQ(recent->context.owner, "Ana");
    // The time is relative to now, so only the start of the text can be compared.
    EXPECT_TRUE(format_check_status(*recent).starts_with("Checked "));

    auto old = load_asset_context(db(), "server", 3);
    ASSERT_TRUE(old.has_value());
    EXPECT_TRUE(format_check_status(*old).starts_with("Review due; last checked "));

    // A stored object with a member the format does not have, or a state
    // that is not an integer, fails the load, and blocks every save of that
    // resource's context: nothing is stored over it.
    run("INSERT INTO asset_context(resource_type, resource_id, data) VALUES "
        "('server', 5, '{\"owner\":\"Cy\",\"documentation_state\":2.0}')");
    for (std::int64_t id : {4, 5}) {
        SCOPED_TRACE(id);
        auto unreadable = load_asset_context(db(), "server", id);
        ASSERT_FALSE(unreadable.has_value());
        EXPECT_EQ(unreadable.error().kind, ErrorKind::Json);
        // The message names the type and id, so the unreadable row can be found.
        EXPECT_EQ(unreadable.error().message(), "JSON data is invalid: maintenance context of server " + std::to_string(id));
        const std::string before = snapshot();
        // The new form is valid by itself. The error is of kind Json, not Refused, because the
        // save stops at the stored record, and the equal snapshots show that nothing was written.
        auto saved = save_asset_context(db(), "server", id, ResponsibilityInfo{.owner = "Eve"});
        ASSERT_FALSE(saved.has_value());
        EXPECT_EQ(saved.error().kind, ErrorKind::Json);
        EXPECT_EQ(snapshot(), before);
    }
}
