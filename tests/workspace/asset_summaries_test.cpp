/*
 * Checks against a test database how servers, domains, services and businesses are read into one
 * list of summaries, and which of them are left out as hidden or archived. The fixture's add_ and
 * set_context helpers write the rows, then the list is read back for a fixed time, kNow, and
 * compared as text. Further tests hold the quick workspace_has_assets against that list, check the
 * parsing of decimal ids, and make sure a picked part of a list can be used without the list.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "support/summary_rows.h"
#include "workspace/asset_summaries.h"
#include "workspace_fixture.h"

namespace pelvo {
namespace {

using AssetSummaries = wstest::WorkspaceDbTest;

// One line per summary: the key, then seven texts, with a bar before each text even when it is
// empty, so a value in the wrong field changes the line. Tags and the pending flag are not
// included; tests that need them read them separately.
std::vector<std::string> describe(const AssetSummaryList& all)
{
    std::vector<std::string> out;
    for (const auto& s : all) {
        std::string line = asset_key(s);
        for (std::string_view text : {s.name(), s.address(), s.purpose(), s.owner(), s.environment(), s.verified_at(),
                                      s.expires()})
            (line += '|') += text;
        out.push_back(std::move(line));
    }
    return out;
}

TEST_F(AssetSummaries, OneSummaryPerVisibleAssetInKindOrder)
{
    auto app1 = add_server("app-1", "10.0.0.1", "web", "prod");
    auto app2 = add_server("app-2", "10.0.0.2", "web", "prod");
    auto old = add_server("old", "10.0.0.9", "web", "prod", true);
    // The third value is the time of the check and becomes the summary's verified_at. This context
    // also replaces the environment "prod" by "staging"; the one for app1 names only an owner, so
    // its "prod" stays.
    set_context("server", app2, R"({"owner":"Ana","environment":"staging"})", "2025-06-01 10:00:00");
    set_context("server", app1, R"({"owner":"Bo"})");
    Details svc;
    svc.name = "api";
    svc.protocol = "SSH";
    svc.ports = "22";
    svc.notes = "login";
    // Linked to app2, old and app1, in that order. The address must come out as "app-1, app-2":
    // the hidden server is dropped and the order of linking does not show.
    auto api = add_record(0, svc, false, {app2, old, app1});
    Details bare;
    bare.name = "bare";
    auto bare_id = add_record(0, bare);
    add_domain("hidden.example", "2025-01-01", "", true);
    auto dom = add_domain("example.org", "2025-07-01");
    set_context("domain", dom, R"({"environment":"prod"})");
    auto biz = add_business("Shop", "online store");
    run("INSERT INTO businesses(name,archived_at) VALUES('Gone',CURRENT_TIMESTAMP)");

    auto all = pelvo::test::read_asset_summaries(db(), wstest::kNow);
    ASSERT_TRUE(all.has_value()) << all.error().debug();
    auto id = [](std::int64_t v) { return std::to_string(v); };
    // Kinds follow each other as server, domain, service, business. Within services, "bare" comes
    // before "api" although it was added later. Its address is a single blank, as protocol and
    // ports are joined by a space even when both are empty.
    EXPECT_EQ(describe(*all), (std::vector<std::string>{
                                  "server:" + id(app1) + "|app-1|10.0.0.1|web|Bo|prod||",
                                  "server:" + id(app2) + "|app-2|10.0.0.2|web|Ana|staging|2025-06-01 10:00:00|",
                                  "domain:" + id(dom) + "|example.org|example.org|||prod||2025-07-01",
                                  "service:" + id(bare_id) + "|bare| |||||",
                                  "service:" + id(api) + "|api|SSH 22 · app-1, app-2|login||||",
                                  "business:" + id(biz) + "|Shop||online store||||",
                              }));
}

// Each kind takes its texts from where they are kept: joined tags, protocol
// lines, a context's environment over the server's, the domain's name as its
// address, a proposed service marked.
TEST_F(AssetSummaries, EachKindTakesItsTextsFromItsSource)
{
    auto app1 = add_server("app-1", "10.0.0.1", "web", "prod");
    // With no name of its own this server goes by its purpose, "db", both in its own summary and
    // in the address of the service linked to it.
    auto app2 = add_server("", "10.0.0.2", "db", "prod");
    run("UPDATE server_records SET tags='edge, Straße' WHERE id=" + std::to_string(app1));
    add_server("old", "10.0.0.9", "web", "prod", true);
    set_context("server", app2, R"({"owner":"Ana","environment":"staging"})", "2025-06-01 10:00:00");
    set_context("server", app1, R"({"owner":"Bo"})");
    Details svc;
    svc.name = "api";
    svc.protocol = "SSH";
    svc.ports = "22";
    svc.notes = "login";
    svc.tags = "ops";
    svc.expires = "2027-01-01";
    const auto api = add_record(0, svc, false, {app2, app1});
    add_service("proposed", "HTTPS", "443", "", {app1}, true);
    add_service("bare", "", "");
    add_domain("hidden.example", "2025-01-01", "", true);
    const auto dom = add_domain("example.org", "2025-07-01");
    set_context("domain", dom, R"({"environment":"prod","owner":"Cy"})", "2025-02-03 04:05:06");
    set_context("service", api, R"({"owner":"Di"})");
    const auto biz = add_business("Shop", "online store");
    run("UPDATE businesses SET tags='retail' WHERE id=" + std::to_string(biz));
    set_context("business", biz, R"({"owner":"Ed","environment":"shop"})");

    // Reading and building are separate steps here: the sources come from the database, and
    // build_asset_summaries makes the list from them without being given the database.
    auto sources = test::read_asset_sources(db(), wstest::kNow);
    ASSERT_TRUE(sources.has_value()) << sources.error().debug();
    const AssetSummaryList plain = build_asset_summaries(*sources);
    // Two servers, one domain, three services and one business; the hidden server and the hidden
    // domain are not counted.
    ASSERT_EQ(plain.size(), 7U);
    std::vector<std::string> texts;
    for (const AssetSummary& s : plain) {
        std::string line(s.resource_type());
        for (std::string_view text : {s.name(), s.address(), s.tags(), s.environment(), s.expires()})
            (line += '|') += text;
        texts.push_back(line + "|" + (s.pending_confirmation() ? "pending" : ""));
    }
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "server|app-1|10.0.0.1|edge, Straße|prod||",
                         "server|db|10.0.0.2||staging||",  // no name: named by its purpose
                         "domain|example.org|example.org||prod|2025-07-01|",
                         "service|bare| ||||",
                         "service|proposed|HTTPS 443 · app-1||||pending",
                         "service|api|SSH 22 · app-1, db|ops||2027-01-01|",
                         "business|Shop||retail|shop||",
                     }));
}

// The quick look at start-up must agree with the summaries the directory lists.
TEST_F(AssetSummaries, HasAssetsAgreesWithTheSummaries)
{
    // The step that adds rows is a function, so it runs inside the loop, after the tables have
    // been emptied, and not while the cases are being set up.
    struct Case {
        const char* what;
        std::function<void()> add;
        bool has;
    };
    const std::vector<Case> cases = {
        {"nothing", [] {}, false},
        {"a hidden server", [this] { add_server("old", "10.0.0.9", "web", "", true); }, false},
        {"an active server", [this] { add_server("app", "10.0.0.1"); }, true},
        {"a hidden domain", [this] { add_domain("gone.example", "", "", true); }, false},
        {"a visible service", [this] { add_service("api", "SSH", "22"); }, true},
        {"an archived business",
         [this] { run("INSERT INTO businesses(name,archived_at) VALUES('Gone',CURRENT_TIMESTAMP)"); },
         false},
        {"an active business", [this] { add_business("Shop"); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this, rows would carry over: the active server of the third case would make the
        // hidden domain after it report true.
        run("DELETE FROM server_records; DELETE FROM operational_inventory; DELETE FROM businesses;");
        c.add();
        auto has = workspace_has_assets(db());
        ASSERT_TRUE(has.has_value()) << has.error().debug();
        EXPECT_EQ(*has, c.has);
        auto all = pelvo::test::read_asset_summaries(db(), wstest::kNow);
        ASSERT_TRUE(all.has_value()) << all.error().debug();
        // Besides the value written in the case, the quick answer must match the full read, so a
        // change to the visibility rules in just one of them fails here.
        EXPECT_EQ(*has, !all->empty());
    }
}

TEST(AssetKeys, Parse)
{
    struct Case {
        const char* text;
        std::optional<std::int64_t> value;
    };
    // A leading sign is accepted, but digits must follow it and the whole text must be used up, so
    // a trailing blank or "0x" gives nothing. One above INT64_MAX must give nothing and not wrap
    // round. INT64_MIN needs care because its magnitude does not fit a positive int64, so it
    // cannot be read as positive and then negated.
    const Case cases[] = {{"12", 12},
                          {"+12", 12},
                          {"-3", -3},
                          {"9223372036854775807", INT64_MAX},
                          {"-9223372036854775808", INT64_MIN},
                          {"9223372036854775808", std::nullopt},
                          {"", std::nullopt},
                          {"+", std::nullopt},
                          {"1 ", std::nullopt},
                          {"0x1", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse_decimal_int64(c.text), c.value);
    }
}

// A pick (the handover's scope) reads the texts of the list it came from,
// also once that list is gone.
TEST(AssetSummaryLists, APickOutlivesItsList)
{
    // Held in an optional so the list can be destroyed in mid-test while the pick stays in scope.
    std::optional<AssetSummaryList> all = test::summary_list({
        {.resource_type = "server", .resource_id = 1, .name = "app-1", .address = "10.0.0.1"},
        {.resource_type = "domain", .resource_id = 2, .name = "shop.example", .expires = "2026-01-01"},
        {.resource_type = "service", .resource_id = 3, .name = "api", .owner = "Ana", .pending_confirmation = true},
    });
    // The numbers are positions and their order is kept: 2 gives "api" first, then 0 gives
    // "app-1"; "shop.example" is left out.
    const AssetSummaryList picked = all->pick({2, 0});
    // Must come before the checks below. A pick that only pointed into the list would read freed
    // text from here on.
    all.reset();
    EXPECT_EQ(describe(picked), (std::vector<std::string>{"service:3|api|||Ana|||", "server:1|app-1|10.0.0.1|||||"}));
    // The flag and the kind have to come along with the texts, since the line from describe does
    // not show the flag.
    EXPECT_TRUE(picked[0].pending_confirmation());
    EXPECT_EQ(picked[0].kind(), AssetKind::Service);
}

}  // namespace
}  // namespace pelvo
