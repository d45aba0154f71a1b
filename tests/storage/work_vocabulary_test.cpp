/*
 * Checks the rules for work items that run without a database: parsing stored texts, choosing
 * labels, ordering impact candidates, judging readiness and picking a default checklist. Inputs go
 * straight into the functions and results are compared exactly, often from a table whose rows are
 * named through SCOPED_TRACE. Unknown text is handled in two ways: status and kind parsing return
 * no value, while due states and labels fall back to a default.
 */
#include <gtest/gtest.h>

#include "storage/work_impact.h"
#include "storage/work_items.h"
#include "storage/work_readiness.h"
#include "storage/work_status.h"

using namespace pelvo;

TEST(WorkVocabulary, StatusTextsRoundTripAndParseExactly)
{
    // The loop walks the numeric values from 0, so it relies on the enumerators being contiguous
    // and on Cancelled being the last. A status added after Cancelled would not be covered.
    for (int i = 0; i <= static_cast<int>(WorkStatus::Cancelled); ++i) {
        auto s = static_cast<WorkStatus>(i);
        EXPECT_EQ(parse_work_status(work_status_text(s)), s);
    }
    EXPECT_EQ(parse_work_status("in_progress"), WorkStatus::InProgress);
    // Parsing neither trims nor folds case, so a text meant for display is refused as well.
    for (const char* refused : {"In progress", " in_progress", "in_progress ", "INBOX", "Done", ""}) {
        SCOPED_TRACE(refused);
        EXPECT_EQ(parse_work_status(refused), std::nullopt);
    }
    // The order of the enumerators is a rule of its own: moving Blocked behind Done fails here
    // even if all texts still round-trip.
    EXPECT_LT(WorkStatus::Blocked, WorkStatus::Done);
}

TEST(WorkVocabulary, KindTextsRoundTripAndParseExactly)
{
    // As with statuses, a kind placed after Maintenance would escape this loop.
    for (int i = 0; i <= static_cast<int>(WorkKind::Maintenance); ++i) {
        auto k = static_cast<WorkKind>(i);
        EXPECT_EQ(parse_work_kind(work_kind_text(k)), k);
    }
    EXPECT_EQ(parse_work_kind("maintenance"), WorkKind::Maintenance);
    EXPECT_EQ(parse_work_kind("task"), WorkKind::Task);
    for (const char* refused : {"Task", "maintenance ", ""}) {
        SCOPED_TRACE(refused);
        EXPECT_EQ(parse_work_kind(refused), std::nullopt);
    }
}

TEST(WorkVocabulary, DueStateTextsAreExact)
{
    struct Case {
        const char* text;
        DueState state;
    };
    // Parsing a due state cannot fail: "Today" with a capital gives None, the same result as the
    // valid text "none".
    const Case cases[] = {{"overdue", DueState::Overdue}, {"today", DueState::Today},         {"soon", DueState::Soon},
                          {"scheduled", DueState::Scheduled}, {"flexible", DueState::Flexible}, {"none", DueState::None},
                          {"Today", DueState::None},          {"", DueState::None}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parse_due_state(c.text), c.state);
    }
}

TEST(WorkImpactLabels, KindRelationDepthAndFilter)
{
    EXPECT_EQ(asset_kind_label("certificate"), "Certificate");
    // The lookup is case-sensitive, so the capitalised form gets the fallback label.
    EXPECT_EQ(asset_kind_label("Server"), "Resource");
    EXPECT_EQ(asset_kind_label(""), "Resource");
    EXPECT_EQ(relationship_label("deploys_to"), "Deploys to");
    EXPECT_EQ(relationship_label("serves"), "Serves");
    EXPECT_EQ(relationship_label("depends_on"), "Depends on");
    // "Depends on" is both the label of depends_on and the fallback, so this label does not prove
    // that the input was known.
    EXPECT_EQ(relationship_label("Serves"), "Depends on");

    // Depth is clamped to 1 or 2: -3 becomes 1 and 7 becomes 2. Only the first pair names its
    // type; the others take it from the list.
    for (auto [in, out] : {std::pair{-3, 1}, {0, 1}, {1, 1}, {2, 2}, {7, 2}}) {
        SCOPED_TRACE(in);
        EXPECT_EQ(normalize_impact_depth(in), out);
    }
    EXPECT_EQ(clamp_impact_filter(-4), 0);
    EXPECT_EQ(clamp_impact_filter(9), 5);
    EXPECT_EQ(impact_filter_kind_label(1), "Domain");
    EXPECT_EQ(impact_filter_kind_label(5), "Server");
    // Filter 0 is within the clamped range of 0 to 5 but names no kind. The label function does
    // not clamp: 6 gives no value rather than "Server".
    EXPECT_EQ(impact_filter_kind_label(0), std::nullopt);
    EXPECT_EQ(impact_filter_kind_label(6), std::nullopt);
}

TEST(WorkImpactOrder, KindBytesThenLabelIgnoringCaseThenId)
{
    std::vector<ImpactCandidate> rows{
        {"Ops · db-2 (server)", "Server", "", 9},
        {"Web · portal (domain)", "Domain", "", 4},
        {"ops · db-1 (server)", "Server", "", 12},
        {"Alpha · shop (website)", "Website", "", 2},
    };
    sort_impact_candidates(rows);
    std::vector<std::int64_t> ids;
    for (const auto& r : rows)
        ids.push_back(r.asset_id);
    // Kind decides first, so Alpha comes last as a Website. Between the servers, a byte comparison
    // would put "Ops" before "ops" and give 9, 12; ignoring case, db-1 beats db-2 and gives 12, 9.
    EXPECT_EQ(ids, (std::vector<std::int64_t>{4, 12, 9, 2}));

    // These labels are equal only if Ä and ä also fold together. The tie then goes to the lower
    // id, 3, although 8 was listed first.
    std::vector<ImpactCandidate> same{{"WEB · Ärger (domain)", "Domain", "", 8}, {"web · ärger (domain)", "Domain", "", 3}};
    sort_impact_candidates(same);
    EXPECT_EQ(same[0].asset_id, 3);
    EXPECT_EQ(same[1].asset_id, 8);
}

TEST(WorkReadinessRules, Table)
{
    struct Case {
        const char* name;
        ReadinessFacts facts;
        // Compared as a whole list, so the order of the warnings matters too.
        std::vector<std::string> warnings;
        // In these rows the next step belongs to the first warning, or is None when there is no
        // warning.
        ReadinessStep step;
    };
    // The five numbers are projects, servers, resources, resources outside the projects, and
    // suggestions. Outside resources count only when a project is selected: 1, 0, 2, 2, 0 warns,
    // but 0, 0, 2, 2, 0 does not. An owner made of a space and a no-break space counts as blank.
    const Case cases[] = {
        {"nothing linked", {"inbox", "", "", 0, 0, 0, 0, 0}, {"Add a project or resource scope"}, ReadinessStep::Scope},
        {"nothing linked, ready",
         {"ready", "", "", 0, 0, 0, 0, 0},
         {"Add a project or resource scope", "Ready work has no owner", "Ready work has no due date"},
         ReadinessStep::Scope},
        {"projects only", {"inbox", "", "", 2, 0, 0, 0, 0}, {"Projects selected without concrete resources"},
         ReadinessStep::Scope},
        {"project and server", {"inbox", "", "", 1, 1, 0, 0, 0}, {}, ReadinessStep::None},
        {"resources outside project",
         {"inbox", "", "", 1, 0, 2, 2, 0},
         {"2 resources sit outside selected projects"},
         ReadinessStep::Scope},
        {"outside without projects", {"inbox", "", "", 0, 0, 2, 2, 0}, {}, ReadinessStep::None},
        {"suggestions", {"inbox", "", "", 0, 0, 1, 1, 3}, {"3 potential impacts need review"}, ReadinessStep::Impact},
        {"one suggestion", {"inbox", "", "", 0, 0, 1, 1, 1}, {"1 potential impact needs review"}, ReadinessStep::Impact},
        {"one resource outside project",
         {"inbox", "", "", 1, 0, 1, 1, 0},
         {"1 resource sits outside selected projects"},
         ReadinessStep::Scope},
        {"ready, blank owner and due",
         {"ready", " \u00A0", "", 0, 1, 0, 0, 0},
         {"Ready work has no owner", "Ready work has no due date"},
         ReadinessStep::Owner},
        {"ready, no due only", {"ready", "ann", " ", 0, 1, 0, 0, 0}, {"Ready work has no due date"}, ReadinessStep::DueDate},
        {"in progress, no owner", {"in_progress", "", "", 0, 1, 0, 0, 0}, {}, ReadinessStep::None},
        {"fully ready", {"ready", "ann", "2030-01-01", 1, 1, 1, 0, 0}, {}, ReadinessStep::None},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto r = readiness_from_facts(c.facts);
        EXPECT_EQ(r.warnings, c.warnings);
        EXPECT_EQ(r.next_step, c.step);
    }
}

TEST(WorkDefaults, ChecklistByKind)
{
    using A = std::array<std::string_view, 3>;
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(default_checklist(WorkKind::Change), (A{"Confirm the work scope", "Apply the change", "Verify the result"}));
    EXPECT_EQ(default_checklist(WorkKind::Renewal),
              (A{"Confirm domains and servers", "Deploy the renewed certificate", "Verify every affected domain"}));
    // These kinds share one general list; the kind's number in the trace shows which one failed.
    for (auto k : {WorkKind::Task, WorkKind::Incident, WorkKind::Migration, WorkKind::Launch, WorkKind::Maintenance}) {
        SCOPED_TRACE(static_cast<int>(k));
        EXPECT_EQ(default_checklist(k), (A{"Define the done state", "Complete the work", "Record the result"}));
    }
}
