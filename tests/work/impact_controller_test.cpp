/*
 * Drives the review of a work item's potential impact: assets that relationships reach from the
 * item's scope but that are not part of it yet. The tests build projects, assets and relations,
 * select an item, then ignore candidates or add them to the scope, and check the status text, the
 * candidates shown and the rows stored. Reach and kind filter are stored per item and come back
 * when it is selected. Several tests hide a table behind a temp table of the same name, to tell a
 * write that succeeds from the read after it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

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
    // Loads the new assets as choices of an empty editor, so that api can be ticked before any
    // item exists.
    work().refreshWork();
    work().toggleWorkAsset(api, true);

    struct Refusal {
        const char* kind;
        const char* status;
        const char* message;
    };
    // Each row fails at a different check. The words must match exactly: Renewal is refused where
    // renewal is a kind, and the label "In progress" is refused where in_progress is the status.
    // The last row has a valid kind and status, so it gets as far as the impact check.
    const Refusal refusals[] = {
        {"Renewal", "inbox", "Type must be change, task, renewal, incident, migration, launch, or maintenance"},
        {"change", "In progress", "Status must be inbox, planned, ready, in_progress, blocked, done, or cancelled"},
        {"change", "ready", "This work still has potential impact. Review it and use Add or Add all before marking Ready."},
    };
    for (const auto& r : refusals) {
        SCOPED_TRACE(r.message);
        // Id 0 asks for a new item. A refusal must create none and must leave api ticked, so that
        // the same form can be corrected and saved again.
        save_fields(0, "Cut over", r.kind, r.status, "P2", "Ana", "", "2030-01-01", "");
        EXPECT_EQ(status_text(w()), r.message);
        EXPECT_TRUE(w().status()->statusIsError());
        EXPECT_EQ(work().selectedWorkId(), 0);
        EXPECT_EQ(int_of("SELECT COUNT(*) FROM work_items"), 0);
        EXPECT_EQ(ticked(work().workAssetChoices()), (std::vector<qint64>{api}));
    }

    // Blanks around the words are no fault.
    save_fields(0, "Cut over", " renewal ", "inbox", "P2", "Ana", "", "2030-01-01", "");
    // The save that creates the item also selects it, so the impact calls below act on this id.
    const std::int64_t id = work().selectedWorkId();
    ASSERT_GT(id, 0);
    EXPECT_EQ(work().workKind(), "renewal");
    // The certificate and db, each one hop from api.
    EXPECT_EQ(impact().impactShownCount(), 2);
    impact().ignoreImpact(db_);
    EXPECT_EQ(status_text(w()), "Impact reviewed and ignored");
    EXPECT_EQ(impact().impactIgnoredCount(), 1);
    EXPECT_EQ(ids(impact().impactRows()), (std::vector<qint64>{cert}));
    // One candidate is ignored, but the certificate is still open, so Ready is refused. Once that
    // is added to the scope, none is left undecided and the same save passes: each candidate needs
    // a decision, but it need not be added.
    save(id, "Cut over", "ready");
    EXPECT_EQ(status_text(w()), "This work still has potential impact. Review it and use Add or Add all before marking Ready.");
    impact().addImpactToScope(cert);
    EXPECT_EQ(status_text(w()), "Impact added to scope");
    // The certificate is the second asset made and the second choice. A candidate taken from the
    // review gets the origin manual, while one ticked in the editor is stored as direct.
    EXPECT_EQ(work().workAssetChoices().at(1).origin, "manual");
    EXPECT_TRUE(work().workAssetChoices().at(1).selected);
    save(id, "Cut over", "ready");
    EXPECT_EQ(status_text(w()), "Work saved");
    EXPECT_EQ(work().workStatus(), "ready");
    EXPECT_EQ(int_of("SELECT COUNT(*) FROM work_items WHERE status='ready'"), 1);

    // Only db comes back. The certificate is in the scope now and so is no longer a candidate.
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
    // The far server hangs on the certificate, not on api, so it is two hops away and stays out of
    // the review until the depth is 2.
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
    // Read straight from the database: depth and filter are stored as soon as they change, with no
    // Save of the item.
    auto prefs = load_work_impact_preferences(db(), id);
    ASSERT_TRUE(prefs);
    EXPECT_EQ(prefs->depth, 2);
    EXPECT_EQ(prefs->filter, 1);

    // The filter limits what this adds, not what impactRows holds. With filter 1 the two domains
    // are added, while the certificate and the far server stay among the rows although they are of
    // other kinds.
    impact().addImpactsToScope();
    EXPECT_EQ(status_text(w()), "Added 2 impacts to scope");
    EXPECT_EQ(ids(impact().impactRows()), (std::vector<qint64>{cert, far}));
    // The link to api was stored as direct and is not counted here; the two are a.example and
    // b.example.
    EXPECT_EQ(int_of("SELECT COUNT(*) FROM work_item_assets WHERE work_item_id=?1 AND origin='manual'", id), 2);

    // Another item, then this one again: its own settings come back.
    const auto other = item("Other");
    // This item has no stored settings, so it opens with depth 1 and filter 0 rather than with
    // those of the item before.
    work().selectWork(other);
    EXPECT_EQ(impact().impactDepth(), 1);
    EXPECT_EQ(impact().impactFilter(), 0);
    work().selectWork(id);
    EXPECT_EQ(impact().impactDepth(), 2);
    EXPECT_EQ(impact().impactFilter(), 1);

    // Puts depth and filter back to 1 and 0 and stores both. The domains are in the scope by now
    // and the far server is out of reach again, so the certificate is the one row left.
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
    impact().addImpactsToScope();
    impact().restoreIgnoredImpacts();
    impact().setImpactDepth(2);
    EXPECT_EQ(status_text(w()), "before");
    EXPECT_EQ(int_of("SELECT COUNT(*) FROM work_item_impact_reviews"), 0);
    // A depth was set above with no item to keep it for. The pattern would find a setting stored
    // under any key that begins with work.
    EXPECT_EQ(int_of("SELECT COUNT(*) FROM app_settings WHERE key LIKE 'work%'"), 0);
    // Unlike the five calls above, this one answers without a selected item too, with a hint and
    // not with an error.
    impact().showAllImpactSuggestions(2);
    EXPECT_EQ(status_text(w()), "Select projects, servers, or resources below");
    EXPECT_FALSE(w().status()->statusIsError());
}

// A decision stored while the scope cannot be read again says so, and the
// editor keeps no ticks from before it: a Save then cannot undo it.
TEST_F(WorkHandlers, ADecisionWhoseScopeCannotBeReadAgainSaysItWasStored)
{
    const auto shop = project("Shop");
    const auto api = asset(shop, "service", "api");
    const auto cert = asset(shop, "certificate", "tls");
    relate(api, cert);
    const auto id = item("Renew");
    insert("INSERT INTO work_item_assets(work_item_id,asset_id,origin) VALUES(?1,?2,'direct')", id, api);

    struct Case {
        const char* done;
        std::function<void()> act;
    };
    // The order matters: the certificate is ignored, brought back and then added to the scope.
    // After that no candidate is left, so adding all still succeeds but reports 0.
    const Case cases[] = {
        {"Impact reviewed and ignored", [&] { impact().ignoreImpact(cert); }},
        {"Ignored impacts restored for review", [&] { impact().restoreIgnoredImpacts(); }},
        {"Impact added to scope", [&] { impact().addImpactToScope(cert); }},
        {"Added 0 impacts to scope", [&] { impact().addImpactsToScope(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.done);
        // Each round selects the item again, because the failed read at the end of the round
        // before emptied the editor.
        work().selectWork(id);
        ASSERT_EQ(work().selectedWorkId(), id);
        // The scope's read of the servers fails; the decisions never read them.
        run("CREATE TEMP TABLE server_records(x)");
        c.act();
        const std::string said = status_text(w());
        EXPECT_TRUE(said.starts_with(std::string(c.done) + ", but it could not be read again: ")) << said;
        EXPECT_TRUE(w().status()->statusIsError());
        // Id 0 and empty choices go together: had the ticks stayed, they would be those from
        // before the decision, and a Save could write them over it.
        EXPECT_EQ(work().selectedWorkId(), 0);
        EXPECT_EQ(work().workAssetChoices().size(), 0);
        EXPECT_EQ(impact().impactRows().size(), 0);
        run("DROP TABLE temp.server_records");
    }
    // Saves with the editor's id, as a page would. That id is 0 here, so the save does not touch
    // the links of the item Renew.
    save(work().selectedWorkId(), "Renew");
    // The two are api from the setup and the certificate added in the third case.
    EXPECT_EQ(int_of("SELECT COUNT(*) FROM work_item_assets WHERE work_item_id=?1", id), 2);

    // A decision that is not stored is never said to be done.
    work().selectWork(id);
    // Here the table of the decisions is the hidden one, so the write itself fails and not just
    // the read after it.
    run("CREATE TEMP TABLE work_item_impact_reviews(x)");
    impact().ignoreImpact(api);
    EXPECT_NE(status_text(w()), "Impact reviewed and ignored");
    EXPECT_TRUE(w().status()->statusIsError());
}

// The review of another reach never stands under the reach shown, and a
// reach or kind that is not stored says so.
TEST_F(WorkHandlers, AReachThatCannotBeStoredOrReviewedSaysSo)
{
    const auto shop = project("Shop");
    const auto api = asset(shop, "service", "api");
    const auto cert = asset(shop, "certificate", "tls");
    relate(api, cert);
    const auto id = item("Renew");
    insert("INSERT INTO work_item_assets(work_item_id,asset_id,origin) VALUES(?1,?2,'direct')", id, api);
    work().selectWork(id);
    ASSERT_EQ(ids(impact().impactRows()), (std::vector<qint64>{cert}));

    // Reviewing the impact needs the projects, but storing the reach does not, so the new depth is
    // kept while its review fails.
    run("CREATE TEMP TABLE projects(x)");
    impact().setImpactDepth(2);
    std::string said = status_text(w());
    EXPECT_TRUE(said.starts_with("Impact reach saved, but it could not be read again: ")) << said;
    // The reach shown is already 2, so the certificate found at reach 1 has to go: left there, it
    // would pass for the complete result of the wider review.
    EXPECT_EQ(impact().impactDepth(), 2);
    EXPECT_EQ(impact().impactRows().size(), 0);
    EXPECT_EQ(impact().impactShownCount(), 0);
    EXPECT_EQ(load_work_impact_preferences(db(), id)->depth, 2);
    // Leaves a depth of 3, so that the call after it has something to bring back to 1.
    impact().setImpactDepth(3);
    impact().showAllImpactSuggestions(2);
    said = status_text(w());
    EXPECT_TRUE(said.starts_with("Showing all direct impact suggestions, but it could not be read again: ")) << said;
    EXPECT_TRUE(w().status()->statusIsError());
    EXPECT_EQ(impact().impactRows().size(), 0);
    run("DROP TABLE temp.projects");

    // The projects can be read again, but now the settings cannot be stored. Each of the three
    // calls below has to report an error instead of its usual text.
    run("CREATE TEMP TABLE app_settings(x)");
    const std::function<void()> unsaved[] = {
        [&] { impact().setImpactDepth(2); },
        [&] { impact().setImpactFilter(1); },
        [&] { impact().showAllImpactSuggestions(2); },
    };
    for (const auto& act : unsaved) {
        w().status()->setStatusMessage("");
        act();
        EXPECT_TRUE(w().status()->statusIsError());
        EXPECT_NE(status_text(w()), "");
        EXPECT_NE(status_text(w()), "Showing all direct impact suggestions");
    }
    // The review shown is that of the reach shown.
    EXPECT_EQ(impact().impactDepth(), 1);
    // The rows were empty when the loop began. The certificate is back because a refused change
    // still led to a fresh review, made for the depth of 1 that stayed in force.
    EXPECT_EQ(ids(impact().impactRows()), (std::vector<qint64>{cert}));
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
    // Read by name, as Qt properties. For a name that does not exist, property returns an invalid
    // QVariant and toInt makes 0 of it, a count that none of these cases expects.
    for (const auto& [name, n] : counts)
        EXPECT_EQ(impact().property(name).toInt(), n) << name;
    // 1+2+3+4+5 = 15. The api asset is a service too, but it is in the scope and not a candidate,
    // so services stay at 4.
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
    // Unlike a hidden table, a trigger leaves the real one readable. Only the insert is aborted,
    // so the ignored count and the stored rows can still be checked below.
    run("CREATE TEMP TRIGGER refuse_review BEFORE INSERT ON work_item_impact_reviews "
        "BEGIN SELECT RAISE(ABORT, 'disk is full'); END");
    // A known text that is no error, so that a failure which left the status alone would be
    // noticed.
    w().status()->setStatusMessage("before");
    impact().ignoreImpact(cert);
    EXPECT_TRUE(w().status()->statusIsError());
    EXPECT_NE(status_text(w()), "Impact reviewed and ignored");
    EXPECT_NE(status_text(w()), "before");
    EXPECT_EQ(impact().impactIgnoredCount(), 0);
    EXPECT_EQ(ids(impact().impactRows()), (std::vector<qint64>{cert}));
    EXPECT_EQ(int_of("SELECT COUNT(*) FROM work_item_impact_reviews"), 0);
}
