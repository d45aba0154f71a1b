#include <gtest/gtest.h>

#include "storage/work_impact.h"
#include "work/work_fixture.h"

using namespace pelvo;
using test::status_text;
using test::WorkHandlers;

TEST_F(WorkHandlers, ReadyWaitsForTheImpactReviewAndRefusalsKeepTheEditor)
{
    const auto shop = project("Shop");
    const auto api = asset(shop, "service", "api");
    const auto cert = asset(shop, "certificate", "tls");
    const auto db_ = asset(shop, "service", "db");
    relate(api, cert);
    relate(api, db_);
    work().refreshWork();
    work().toggleWorkAsset(api, true);

    struct Refusal {
        const char* kind;
        const char* status;
        const char* message;
    };
    const Refusal refusals[] = {
        {"Renewal", "inbox", "Type must be change, task, renewal, incident, migration, launch, or maintenance"},
        {"change", "In progress", "Status must be inbox, planned, ready, in_progress, blocked, done, or cancelled"},
        {"change", "ready", "This work still has potential impact. Review it and use Add or Add all before marking Ready."},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.message);
        work().saveWork(0, "Cut over", r.kind, r.status, "P2", "Ana", "", "2030-01-01", "");
        EXPECT_EQ(status_text(w()), r.message);
        EXPECT_TRUE(w().status()->statusIsError());
        EXPECT_EQ(work().selectedWorkId(), 0);
        EXPECT_EQ(int_of("SELECT COUNT(*) FROM work_items"), 0);
        EXPECT_EQ(ticked(work().workAssetChoices()), (std::vector<qint64>{api}));
    }

    // Blanks around the words are no fault.
    work().saveWork(0, "Cut over", " renewal ", "inbox", "P2", "Ana", "", "2030-01-01", "");
    const std::int64_t id = work().selectedWorkId();
    ASSERT_GT(id, 0);
    EXPECT_EQ(work().workKind(), "renewal");
    EXPECT_EQ(impact().impactShownCount(), 2);
    impact().ignoreImpact(db_);
    EXPECT_EQ(status_text(w()), "Impact reviewed and ignored");
    EXPECT_EQ(impact().impactIgnoredCount(), 1);
    EXPECT_EQ(ids(impact().impactRows()), (std::vector<qint64>{cert}));
    save(id, "Cut over", "ready");
    EXPECT_EQ(status_text(w()), "This work still has potential impact. Review it and use Add or Add all before marking Ready.");
    impact().addImpactToScope(cert);
    EXPECT_EQ(status_text(w()), "Impact added to scope");
    EXPECT_EQ(work().workAssetChoices().at(1).origin, "manual");
    EXPECT_TRUE(work().workAssetChoices().at(1).selected);
    save(id, "Cut over", "ready");
    EXPECT_EQ(status_text(w()), "Work saved");
    EXPECT_EQ(work().workStatus(), "ready");
    EXPECT_EQ(int_of("SELECT COUNT(*) FROM work_items WHERE status='ready'"), 1);

    impact().restoreIgnoredImpacts();
    EXPECT_EQ(status_text(w()), "Ignored impacts restored for review");
    EXPECT_EQ(impact().impactIgnoredCount(), 0);
    EXPECT_EQ(ids(impact().impactRows()), (std::vector<qint64>{db_}));
}

TEST_F(WorkHandlers, AddAllOfOneKindAndTheReviewSettingsOfEachItem)
{
    const auto shop = project("Shop");
    const auto api = asset(shop, "service", "api");
    const auto d1 = asset(shop, "domain", "a.example");
    const auto d2 = asset(shop, "domain", "b.example");
    const auto cert = asset(shop, "certificate", "tls");
    const auto far = asset(shop, "server", "far");
    relate(api, d1);
    relate(api, d2);
    relate(api, cert);
    relate(cert, far);
    const auto id = item("Renew");
    insert("INSERT INTO work_item_assets(work_item_id,asset_id,origin) VALUES(?1,?2,'direct')", id, api);
    work().selectWork(id);
    EXPECT_EQ(impact().impactDepth(), 1);
    EXPECT_EQ(ids(impact().impactRows()), (std::vector<qint64>{cert, d1, d2}));

    impact().setImpactDepth(2);
    EXPECT_EQ(ids(impact().impactRows()), (std::vector<qint64>{cert, d1, d2, far}));
    EXPECT_EQ(impact().impactRows().at(3).reach, "within 2 relationship hops");
    impact().setImpactFilter(1);
    auto prefs = load_work_impact_preferences(db(), id);
    ASSERT_TRUE(prefs);
    EXPECT_EQ(prefs->depth, 2);
    EXPECT_EQ(prefs->filter, 1);

    impact().addImpactsToScope(2, 1);
    EXPECT_EQ(status_text(w()), "Added 2 impacts to scope");
    EXPECT_EQ(ids(impact().impactRows()), (std::vector<qint64>{cert, far}));
    EXPECT_EQ(int_of("SELECT COUNT(*) FROM work_item_assets WHERE work_item_id=?1 AND origin='manual'", id), 2);

    // Another item, then this one again: its own settings come back.
    const auto other = item("Other");
    work().selectWork(other);
    EXPECT_EQ(impact().impactDepth(), 1);
    EXPECT_EQ(impact().impactFilter(), 0);
    work().selectWork(id);
    EXPECT_EQ(impact().impactDepth(), 2);
    EXPECT_EQ(impact().impactFilter(), 1);

    impact().showAllImpactSuggestions(2);
    EXPECT_EQ(status_text(w()), "Showing all direct impact suggestions");
    EXPECT_EQ(impact().impactDepth(), 1);
    EXPECT_EQ(impact().impactFilter(), 0);
    EXPECT_EQ(ids(impact().impactRows()), (std::vector<qint64>{cert}));
    prefs = load_work_impact_preferences(db(), id);
    EXPECT_EQ(prefs->depth, 1);
    EXPECT_EQ(prefs->filter, 0);
}

TEST_F(WorkHandlers, WithoutASelectedItemTheImpactActionsDoNothing)
{
    const auto shop = project("Shop");
    const auto api = asset(shop, "service", "api");
    work().refreshWork();
    w().status()->setStatusMessage("before");
    impact().ignoreImpact(api);
    impact().addImpactToScope(api);
    impact().addImpactsToScope(1, 0);
    impact().restoreIgnoredImpacts();
    impact().setImpactDepth(2);
    EXPECT_EQ(status_text(w()), "before");
    EXPECT_EQ(int_of("SELECT COUNT(*) FROM work_item_impact_reviews"), 0);
    EXPECT_EQ(int_of("SELECT COUNT(*) FROM app_settings WHERE key LIKE 'work%'"), 0);
    impact().showAllImpactSuggestions(2);
    EXPECT_EQ(status_text(w()), "Select projects, servers, or resources below");
    EXPECT_FALSE(w().status()->statusIsError());
}

// The impact line counts each kind of candidate on its own: a count per
// kind, all different, so a count taken from another kind shows.
TEST_F(WorkHandlers, TheImpactLineCountsEachKindApart)
{
    const auto shop = project("Shop");
    const auto api = asset(shop, "service", "api");
    const std::pair<const char*, int> kinds[] = {
        {"domain", 1}, {"certificate", 2}, {"website", 3}, {"service", 4}, {"server", 5},
    };
    for (const auto& [kind, n] : kinds)
        for (int i = 0; i < n; ++i)
            relate(api, asset(shop, kind, std::string(kind) + "-" + std::to_string(i)));
    const auto id = item("Move");
    insert("INSERT INTO work_item_assets(work_item_id,asset_id,origin) VALUES(?1,?2,'direct')", id, api);
    work().selectWork(id);
    // The counts as the impact line reads them.
    const std::pair<const char*, int> counts[] = {
        {"impactDomainCount", 1}, {"impactCertificateCount", 2}, {"impactWebsiteCount", 3},
        {"impactServiceCount", 4}, {"impactServerCount", 5},
    };
    for (const auto& [name, n] : counts)
        EXPECT_EQ(impact().property(name).toInt(), n) << name;
    EXPECT_EQ(impact().impactShownCount(), 15);
}

// An "Ignore" whose write fails says so and changes nothing shown.
TEST_F(WorkHandlers, AFailedIgnoreSaysWhatFailedAndKeepsTheCandidate)
{
    const auto shop = project("Shop");
    const auto api = asset(shop, "service", "api");
    const auto cert = asset(shop, "certificate", "tls");
    relate(api, cert);
    const auto id = item("Renew");
    insert("INSERT INTO work_item_assets(work_item_id,asset_id,origin) VALUES(?1,?2,'direct')", id, api);
    work().selectWork(id);
    ASSERT_EQ(ids(impact().impactRows()), (std::vector<qint64>{cert}));
    run("CREATE TEMP TRIGGER refuse_review BEFORE INSERT ON work_item_impact_reviews "
        "BEGIN SELECT RAISE(ABORT, 'disk is full'); END");
    w().status()->setStatusMessage("before");
    impact().ignoreImpact(cert);
    EXPECT_TRUE(w().status()->statusIsError());
    EXPECT_NE(status_text(w()), "Impact reviewed and ignored");
    EXPECT_NE(status_text(w()), "before");
    EXPECT_EQ(impact().impactIgnoredCount(), 0);
    EXPECT_EQ(ids(impact().impactRows()), (std::vector<qint64>{cert}));
    EXPECT_EQ(int_of("SELECT COUNT(*) FROM work_item_impact_reviews"), 0);
}
