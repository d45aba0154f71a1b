#include <gtest/gtest.h>

#include <functional>

#include "workspace/asset_summaries.h"
#include "workspace_fixture.h"

namespace pelvo {
namespace {

using AssetSummaries = wstest::WorkspaceDbTest;

std::vector<std::string> describe(const std::vector<AssetSummary>& all)
{
    std::vector<std::string> out;
    for (const auto& s : all)
        out.push_back(asset_key(s) + "|" + s.name + "|" + s.address + "|" + s.purpose + "|" + s.owner + "|" +
                      s.environment + "|" + s.verified_at + "|" + s.expires);
    return out;
}

TEST_F(AssetSummaries, OneSummaryPerVisibleAssetInKindOrder)
{
    auto app1 = add_server("app-1", "10.0.0.1", "web", "prod");
    auto app2 = add_server("app-2", "10.0.0.2", "web", "prod");
    auto old = add_server("old", "10.0.0.9", "web", "prod", true);
    set_context("server", app2, R"({"owner":"Ana","environment":"staging"})", "2025-06-01 10:00:00");
    set_context("server", app1, R"({"owner":"Bo"})");
    Details svc;
    svc.name = "api";
    svc.protocol = "SSH";
    svc.ports = "22";
    svc.notes = "login";
    auto api = add_record(0, svc, false, {app2, old, app1});
    Details bare;
    bare.name = "bare";
    auto bare_id = add_record(0, bare);
    add_domain("hidden.example", "2025-01-01", "", true);
    auto dom = add_domain("example.org", "2025-07-01");
    set_context("domain", dom, R"({"environment":"prod"})");
    auto biz = add_business("Shop", "online store");
    run("INSERT INTO businesses(name,archived_at) VALUES('Gone',CURRENT_TIMESTAMP)");

    auto all = list_asset_summaries(db(), wstest::kNow);
    ASSERT_TRUE(all.has_value()) << all.error().debug();
    auto id = [](std::int64_t v) { return std::to_string(v); };
    EXPECT_EQ(describe(*all), (std::vector<std::string>{
                                  "server:" + id(app1) + "|app-1|10.0.0.1|web|Bo|prod||",
                                  "server:" + id(app2) + "|app-2|10.0.0.2|web|Ana|staging|2025-06-01 10:00:00|",
                                  "domain:" + id(dom) + "|example.org|example.org|||prod||2025-07-01",
                                  "service:" + id(bare_id) + "|bare| |||||",
                                  "service:" + id(api) + "|api|SSH 22 · app-1, app-2|login||||",
                                  "business:" + id(biz) + "|Shop||online store||||",
                              }));
}

// The quick look at start-up must agree with the summaries the directory lists.
TEST_F(AssetSummaries, HasAssetsAgreesWithTheSummaries)
{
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
        run("DELETE FROM server_records; DELETE FROM operational_inventory; DELETE FROM businesses;");
        c.add();
        auto has = workspace_has_assets(db());
        ASSERT_TRUE(has.has_value()) << has.error().debug();
        EXPECT_EQ(*has, c.has);
        auto all = list_asset_summaries(db(), wstest::kNow);
        ASSERT_TRUE(all.has_value()) << all.error().debug();
        EXPECT_EQ(*has, !all->empty());
    }
}

TEST(AssetKeys, ParseAndIndex)
{
    struct Case {
        const char* text;
        std::optional<std::int64_t> value;
    };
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
    std::vector<AssetSummary> all(2);
    all[0].resource_type = all[1].resource_type = "server";
    all[0].resource_id = all[1].resource_id = 4;
    all[1].name = "later";
    auto index = index_summaries_by_key(all);
    ASSERT_EQ(index.size(), 1u);
    EXPECT_EQ(index.at("server:4")->name, "later");
}

}  // namespace
}  // namespace pelvo
