/*
 * Tests the details panel's data for one asset and the history behind its back step. The database
 * tests add assets and links, then load sources, build summaries and build the details for a key
 * of the form "type:id", comparing field labels, linked rows and activity text. Field positions
 * are part of what is checked, so adding or moving a field changes the indexes used here. The
 * history tests need no database and work on plain keys.
 */
#include <gtest/gtest.h>

#include "workspace/asset_details.h"
#include "workspace/asset_history.h"
#include "workspace_fixture.h"

namespace pelvo {
namespace {

using AssetDetailsDb = wstest::WorkspaceDbTest;

// As the details panel reads one asset: its sources and its linked assets' by id.
Result<AssetDetails> one_asset_details(sqlite3* db, const std::string& key, std::string_view utc_now)
{
    auto sources = load_asset_sources_of(db, key, utc_now);
    // A load error is passed on as it is, so a caller sees one error type whichever step refused
    // the key.
    if (!sources)
        return fail(sources.error());
    // Built from the loaded sources, so it must follow the check above; the same sources are then
    // handed on beside the summaries.
    const AssetSummaryList summaries = build_asset_summaries(*sources);
    return build_asset_details(db, {summaries, sources->servers, sources->inventory, sources->contexts}, key);
}

std::vector<std::string> labels(const AssetDetails& d)
{
    std::vector<std::string> out;
    for (const auto& f : d.fields)
        out.push_back(f.label);
    return out;
}

TEST_F(AssetDetailsDb, ServerFieldsAndText)
{
    auto id = add_server("web-1", "10.0.0.5", "front end", "prod");
    set_context("server", id, R"({"owner":"Ana","backup_contact":"Bo","documentation_state":1,"source":"ticket"})",
                "2025-06-01 09:30:00", "ops");
    auto d = one_asset_details(db(), "server:" + std::to_string(id), wstest::kNow);
    ASSERT_TRUE(d.has_value()) << d.error().debug();
    EXPECT_EQ(labels(*d), (std::vector<std::string>{"Address / host", "Technical contact", "Environment",
                                                   "Backup contact", "Verification"}));
    EXPECT_TRUE(d->fields[0].copyable);
    EXPECT_EQ(d->fields[4].value, "Checked 2025-06-01 09:30:00 UTC by ops");
    EXPECT_EQ(d->documentation_url, "");
    // The header is 36 characters long including its line break, so this also proves that the text
    // begins with it.
    EXPECT_EQ(d->activity_text.substr(0, 36), "Recent activity (up to 100 entries)\n");
    // The search starts at " UTC", after the entry's time, so the test does not depend on when the
    // server was added.
    EXPECT_NE(d->activity_text.find(" UTC · created · Server added"), std::string::npos);
}

TEST_F(AssetDetailsDb, ServiceHostsInServerOrderAndTheConnectionHint)
{
    // b-host is added first and gets the lower id. The service lists its hosts as gone, a, b, yet
    // the fields show b-host and then a-host: neither the list's order nor the names decide. The
    // archived host gets no field.
    auto b = add_server("b-host", "10.0.0.2");
    auto a = add_server("a-host", "10.0.0.1");
    auto gone = add_server("gone", "10.0.0.3", "app", "", true);
    auto id = add_service("api", "https", "22, 443", "", {gone, a, b});
    auto d = one_asset_details(db(), "service:" + std::to_string(id), wstest::kNow);
    ASSERT_TRUE(d.has_value()) << d.error().debug();
    EXPECT_EQ(labels(*d), (std::vector<std::string>{"Address / host", "Port", "Version", "Technical contact",
                                                   "Environment", "Host IP - b-host", "Host IP - a-host", "Connection",
                                                   "Verification", "Handover follow-up"}));
    EXPECT_EQ(d->fields[5].value, "10.0.0.2");
    EXPECT_TRUE(d->fields[5].copyable);
    EXPECT_TRUE(d->actions.empty());

    // The last argument makes the service a proposed one. It has a single host, which takes index
    // 5, so the confirmation field lands at index 6, where the service above had its second host.
    auto pending = add_service("new", "ssh", "22", "", {a}, true);
    auto p = one_asset_details(db(), "service:" + std::to_string(pending), wstest::kNow);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->fields[6].label, "Service confirmation");
    EXPECT_NE(p->fields.back().value.find("Confirm the proposed service"), std::string::npos);
}

TEST_F(AssetDetailsDb, DomainLinesLinksAndReviewHistory)
{
    auto domain = add_domain("example.org", "2025-07-01");
    auto api = add_service("api", "https", "443", "10.0.0.5");
    auto worker = add_service("worker", "", "9000", "10.0.0.6");
    auto biz = add_business("Shop");
    auto old = add_server("old", "10.0.0.9", "app", "", true);
    // The wording depends on which end of the link the asset is. The domain is the target here, so
    // the row reads "owns this asset"; as the source of the link to api it reads "resolves to".
    // For the repeated business pair the link added first supplies the text.
    add_link("business", biz, "domain", domain, "owns");
    add_link("domain", domain, "business", biz, "depends_on");  // same pair again: one row
    add_link("domain", domain, "service", api, "resolves_to");
    add_link("service", worker, "domain", domain, "depends_on");
    add_link("domain", domain, "server", old, "origin_on");  // archived: no row
    run("INSERT INTO reminder_activity(resource_id,source_date,action,occurred_at) VALUES(" + std::to_string(domain) +
        ",'2025-07-01','postponed','2025-06-10 08:00:00')");

    auto d = one_asset_details(db(), "domain:" + std::to_string(domain), wstest::kNow);
    ASSERT_TRUE(d.has_value()) << d.error().debug();
    EXPECT_EQ(labels(*d), (std::vector<std::string>{"Address / host", "Technical contact", "Environment", "Domain",
                                                   "Expiry", "Verification", "Handover follow-up"}));
    EXPECT_FALSE(d->fields[0].copyable);
    EXPECT_EQ(d->connected, (std::vector<ConnectedAssetRow>{
                                {"business:" + std::to_string(biz), "owns this asset · business", "Shop"},
                                {"service:" + std::to_string(api), "resolves to · service", "api"},
                                {"service:" + std::to_string(worker), "depends on this asset · service", "worker"},
                            }));
    // Takes everything from the heading to the end, so the comparison also fails if anything
    // follows the review history. Were the heading absent, substr would throw and the test would
    // fail there.
    auto tail = d->activity_text.substr(d->activity_text.find("\n\nManual expiry review history"));
    EXPECT_EQ(tail, "\n\nManual expiry review history (up to 100 entries)\n2025-06-10 08:00:00 UTC | Local "
                    "workspace user: postponed recorded expiry 2025-07-01");
}

TEST_F(AssetDetailsDb, HistoryShowsTheNewestHundred)
{
    auto id = add_business("Shop");
    // Adding the business writes a history entry of its own, which would upset the count below.
    run("DELETE FROM resource_history");
    // Writes changes 1 to 150, all with the same time, so the time alone cannot tell which are
    // newest. The hundred kept must be 51 to 150: change 150 is present and change 50 is the first
    // one left out.
    run("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 150) "
        "INSERT INTO resource_history(resource_type,resource_id,action,summary,occurred_at) "
        "SELECT 'business'," + std::to_string(id) + ",'updated','change ' || i,'2025-01-01 00:00:00' FROM n");
    auto d = one_asset_details(db(), "business:" + std::to_string(id), wstest::kNow);
    ASSERT_TRUE(d.has_value());
    auto lines = std::count(d->activity_text.begin(), d->activity_text.end(), '\n');
    EXPECT_EQ(lines, 101);  // header line, then one per entry
    // The line break after the number makes the match cover the whole number.
    EXPECT_NE(d->activity_text.find("· change 150\n"), std::string::npos);
    EXPECT_EQ(d->activity_text.find("· change 50\n"), std::string::npos);
    EXPECT_EQ(labels(*d)[0], "Address / host");
    EXPECT_EQ(d->fields[0].value, "Not recorded");
}

TEST_F(AssetDetailsDb, HiddenOrMissingAssetIsRefused)
{
    auto id = add_domain("gone.example", "", "", true);
    // Three ways to fail: an archived domain, an id that does not exist and a key without a type.
    // All must give the same message, so the caller cannot tell them apart.
    for (std::string key : {"domain:" + std::to_string(id), std::string("server:999"), std::string("nonsense")}) {
        SCOPED_TRACE(key);
        auto d = one_asset_details(db(), key, wstest::kNow);
        ASSERT_FALSE(d.has_value());
        EXPECT_EQ(d.error().message(), kAssetUnavailable);
    }
}

TEST(AssetHistory, GoesBackThroughWhatWasShown)
{
    // The arguments are whether the panel is open, the key shown and the key chosen next. It is
    // the shown key that gets stored: the first call has the panel closed and stores nothing, the
    // next two store A and B. Going back then yields B, then A, then no value.
    AssetHistory h;
    h.before_select(false, "", "A");
    h.before_select(true, "A", "B");
    h.before_select(true, "B", "C");
    h.before_select(true, "C", "C");  // the shown asset again adds nothing
    EXPECT_EQ(h.size(), 2u);
    EXPECT_EQ(h.take_previous().value_or(""), "B");
    EXPECT_TRUE(h.can_go_back());
    EXPECT_EQ(h.take_previous().value_or(""), "A");
    EXPECT_FALSE(h.can_go_back());
    EXPECT_FALSE(h.take_previous().has_value());

    h.before_select(true, "A", "B");
    h.before_select(false, "B", "D");  // panel closed: a new history
    EXPECT_FALSE(h.can_go_back());
}

TEST(AssetHistory, KeepsTheNewestHundred)
{
    AssetHistory h;
    // Stores server:0 to server:149, one per call. With room for 100, the first 50 drop out and
    // server:50 is the oldest left.
    for (int i = 0; i < 150; ++i)
        h.before_select(true, "server:" + std::to_string(i), "server:" + std::to_string(i + 1));
    EXPECT_EQ(h.size(), AssetHistory::kLimit);
    EXPECT_EQ(h.take_previous().value_or(""), "server:149");
    std::string oldest;
    // Each call removes the entry it returns, so the loop ends when the history is empty and
    // oldest holds the last one taken.
    while (auto k = h.take_previous())
        oldest = *k;
    EXPECT_EQ(oldest, "server:50");
}

}  // namespace
}  // namespace pelvo
