// Custom columns, managed choices, tag catalog, priority and media values,
// projects and operations, and the shared row records.

#include <gtest/gtest.h>

#include "schema_fixture.h"
#include "storage/choices.h"
#include "storage/custom_columns.h"
#include "storage/migration.h"
#include "storage/options.h"
#include "storage/projects.h"
#include "storage/row_reader.h"
#include "storage/row_records.h"
#include "support/test_texts.h"

using namespace pelvo;
using namespace pelvo::test;

namespace {

using Rows = std::vector<std::string>;

// Holds one in-memory database per test. GoogleTest builds a new fixture object for each TEST_F,
// so rows, limits and deletions in one test do not reach the next.
class Vocabulary : public ::testing::Test {
protected:
    void SetUp() override { m_db = memory_database_at(kSchemaVersion); }
    // Borrowed handle: m_db keeps ownership and closes it with the fixture, so tests must not
    // close it.
    sqlite3* db() const { return m_db.get(); }
    db::Connection m_db;
};

}  // namespace

// Uses plain TEST because checking a value needs no database.
TEST(CustomValues, AcceptedAndRefusedByType)
{
    struct Case {
        const char* type;
        std::string value;
        bool ok;
    };
    const Case cases[] = {
        {"date", "2024-02-30", true},   {"date", "0000-00-00", true},     {"date", " 2024-02-03 ", true},
        {"date", "2024-2-03", false},   {"date", "2024/02/03", false},    {"date", "03-02-2024", false},
        {"date", "2024-02-03T10:00", false},
        {"number", "42", true},         {"number", "-0.5", true},         {"number", ".5", true},
        {"number", "5.", true},         {"number", "1e3", true},          {"number", "+7", true},
        {"number", "1E-5000", true},    {"number", "2.5e+10", true},
        {"number", "inf", false},       {"number", "NaN", false},         {"number", "1e999", false},
        {"number", "1,5", false},       {"number", "0x10", false},        {"number", ".", false},
        {"number", "1e", false},        {"number", "--1", false},
        {"boolean", "TRUE", true},      {"boolean", "False", true},       {"boolean", "yes", false},
        {"boolean", "1", false},        {"boolean", "t", false},
        {"url", "http://", true},       {"url", "https://x", true},       {"url", "HTTP://x", false},
        {"url", "example.org", false},
        {"text", "anything at all", true},
        {"colour", "red", false},       {"colour", "   ", true},           {"number", " \u3000", true},
    };
    for (const auto& c : cases) {
        // The value goes into the trace because many cases share a type.
        SCOPED_TRACE(std::string(c.type) + " [" + c.value + "]");
        EXPECT_EQ(validate_custom_value(c.type, c.value).has_value(), c.ok);
    }
    auto r = validate_custom_value("number", " abc ");
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error().kind, ErrorKind::Refused);
    // The text quotes the trimmed value, "abc", and names the type that was asked for.
    EXPECT_EQ(r.error().text, "abc is not a valid number value");
    // Length is tested before the type, and counted in characters.
    EXPECT_TRUE(validate_custom_value("text", repeat("ß", 2048)).has_value());
    EXPECT_EQ(validate_custom_value("number", repeat("ß", 2049)).error().text,
              "Custom values must be 2,048 characters or fewer");
}

// Follows one table of custom columns from the first to the limit. The steps build on each other:
// the columns saved early on count towards the 32 reached at the end.
TEST_F(Vocabulary, CustomColumnsInOrderWithTheirLimit)
{
    auto owner = save_custom_column(db(), "  Owner ", "text");
    ASSERT_TRUE(owner.has_value());
    // Clashes with "Owner" although both the case and the type differ, so a column is identified
    // by its trimmed name alone, without regard to ASCII case.
    auto dup = save_custom_column(db(), "owner", "date");
    ASSERT_FALSE(dup.has_value());
    EXPECT_EQ(dup.error().kind, ErrorKind::Conflict);
    EXPECT_EQ(save_custom_column(db(), " ", "text").error().message(), "Name is required");
    EXPECT_EQ(save_custom_column(db(), repeat("n", 65), "text").error().message(),
              "Name must be 64 characters or fewer");
    // An unknown type comes back as a Database error, unlike the bad names above, which get a
    // message meant for the user.
    EXPECT_EQ(save_custom_column(db(), "Bad", "colour").error().kind, ErrorKind::Database);

    ASSERT_TRUE(save_custom_column(db(), "Since", "date").has_value());
    // Hides the column directly in SQL. The list then leaves it out, but its row stays in the
    // table.
    run_sql(db(), "UPDATE server_custom_columns SET hidden_at = CURRENT_TIMESTAMP WHERE name = 'Owner'");
    auto columns = list_custom_columns(db());
    ASSERT_TRUE(columns.has_value());
    ASSERT_EQ(columns->size(), 1u);
    EXPECT_EQ((*columns)[0].name, "Since");
    EXPECT_EQ((*columns)[0].default_value, "");

    // Adds c2 to c31, which is 30 columns. With "Owner" and "Since" that makes 32, so hidden
    // "Owner" still uses up a place; if it did not, c32 would fit.
    for (int i = 2; i < 32; ++i)
        ASSERT_TRUE(save_custom_column(db(), "c" + std::to_string(i), "text").has_value()) << i;
    auto over = save_custom_column(db(), "c32", "text");
    ASSERT_FALSE(over.has_value());
    EXPECT_EQ(over.error().message(), "A server table can have at most 32 custom columns");
}

// Covers the labels a user can choose from: options by kind, and managed tags.
TEST_F(Vocabulary, ResourceOptionsAndTagSuggestions)
{
    // Taken first because the test compares sizes and so need not know which options the database
    // already holds.
    auto before = list_resource_options(db(), "environment");
    ASSERT_TRUE(before.has_value());
    auto id = save_resource_option(db(), "environment", "  Edge \u3000", "neutral", "slate");
    ASSERT_TRUE(id.has_value());
    auto after = list_resource_options(db(), "environment");
    ASSERT_TRUE(after.has_value());
    ASSERT_EQ(after->size(), before->size() + 1);
    // The new option comes last in the list, with its blanks trimmed, the ideographic space among
    // them.
    EXPECT_EQ(after->back().label, "Edge");
    EXPECT_EQ(after->back().id, *id);

    struct Case {
        const char* name;
        std::string kind, label, semantic, color;
        std::string message;
    };
    // Each row breaks one rule. Semantic types and colour tokens must match exactly: "Slate" and "
    // slate" are both refused, since neither case nor blanks are evened out as they are for
    // labels. The last row relies on the "Edge" saved above and shows that duplicates are found
    // without regard to ASCII case.
    const Case refusals[] = {
        {"kind", "zone", "x", "neutral", "slate", "Unknown option kind"},
        {"blank", "status", " ", "neutral", "slate", "Name is required"},
        {"65 chars", "status", repeat("ä", 65), "neutral", "slate", "Name must be 64 characters or fewer"},
        {"semantic", "status", "x", "Neutral", "slate", "Unknown option semantic type"},
        {"colour case", "status", "x", "neutral", "Slate", "Unknown color token"},
        {"colour blank", "status", "x", "neutral", " slate", "Unknown color token"},
        {"duplicate", "environment", "edge", "neutral", "slate", "A project or resource with this name already exists"},
    };
    for (const auto& c : refusals) {
        SCOPED_TRACE(c.name);
        auto r = save_resource_option(db(), c.kind, c.label, c.semantic, c.color);
        ASSERT_FALSE(r.has_value());
        EXPECT_EQ(r.error().message(), c.message);
    }
    // The accepted side of the 64 limit; "ä" is two bytes, so this label takes 128.
    EXPECT_TRUE(save_resource_option(db(), "status", repeat("ä", 64), "neutral", "slate").has_value());
    // Listing an unknown kind is an error and not an empty list, so a mistyped kind does not pass
    // for one without options.
    EXPECT_EQ(list_resource_options(db(), "zone").error().text, "Unknown option kind");

    // An environment option "Edge" already exists at this point. Saving the tag works all the
    // same, so the two sets of labels do not clash; "EDGE" then collides with the tag.
    ASSERT_TRUE(save_managed_tag(db(), " edge ", "cyan").has_value());
    EXPECT_EQ(save_managed_tag(db(), "EDGE", "cyan").error().kind, ErrorKind::Conflict);
    EXPECT_EQ(save_managed_tag(db(), "x", "pink").error().text, "Unknown color token");
}

// The catalog draws on managed tags, servers and sites, and shows a label once even if several of
// them use it.
TEST_F(Vocabulary, TagCatalogMergesSuggestionsAndActiveTags)
{
    // The managed tags are cleared so that the expected list can be exact. The server tags hold
    // spellings that differ in case from the managed ones and an empty piece; the second server is
    // archived, and its tag must not appear.
    run_sql(db(), "DELETE FROM managed_tags;"
                  "INSERT INTO managed_tags(label, position) VALUES ('production', 0), ('database', 1);"
                  "INSERT INTO server_records(purpose, ip_address, ports, tags) VALUES "
                  "('a', '10.0.0.1', '22', 'Database, web, , Production'),"
                  "('b', '10.0.0.2', '22', 'hidden-tag');"
                  "UPDATE server_records SET archived_at = CURRENT_TIMESTAMP WHERE purpose = 'b';"
                  "INSERT INTO sites(name, url, tags) VALUES ('s', 'https://x.org', 'Äpfel, äpfel');");
    auto catalog = load_tag_catalog(db());
    ASSERT_TRUE(catalog.has_value());
    // The managed spellings "database" and "production" win over "Database" and "Production" from
    // the server. "Äpfel" and "äpfel" both stay, because case is ignored for ASCII letters alone.
    EXPECT_EQ(*catalog, (Rows{"database", "production", "web", "Äpfel", "äpfel"}));
}

// Two short lists of values with the same trimming and case rules for priorities as elsewhere, and
// a guard that keeps the media list from becoming empty.
TEST_F(Vocabulary, PriorityAndMediaValues)
{
    auto before = list_priority_options(db());
    ASSERT_TRUE(before.has_value());
    // Both the label and the colour are trimmed here, whereas a resource option refuses a colour
    // with a blank in front.
    ASSERT_TRUE(add_priority_option(db(), "  P4 ", " #ff0000 ").has_value());
    auto after = list_priority_options(db());
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->back().label, "P4");
    EXPECT_EQ(after->back().color, "#ff0000");
    EXPECT_EQ(add_priority_option(db(), "p4", "red").error().kind, ErrorKind::Conflict);
    EXPECT_TRUE(add_priority_option(db(), repeat("p", 48), "red").has_value());
    // Priority labels stop at 48 characters, not at the 64 used for columns and options; the
    // message carries the limit that applies.
    EXPECT_EQ(add_priority_option(db(), repeat("p", 49), "red").error().message(),
              "Name must be 48 characters or fewer");

    // Starts from an empty table so that "X" is certain to be the single value left.
    run_sql(db(), "DELETE FROM media_options");
    ASSERT_TRUE(add_media_option(db(), "X").has_value());
    // The result is the number of rows removed. "x" does match "X", as the removal of "Y" by "y"
    // shows further down, so the 0 comes from the guard for the last value. A refusal of this kind
    // is a success with 0 and not an error.
    EXPECT_EQ(remove_media_option(db(), "x").value(), 0);
    EXPECT_EQ(*list_media_options(db()), Rows{"X"});  // the last value stays
    ASSERT_TRUE(add_media_option(db(), "Y").has_value());
    ASSERT_TRUE(add_media_option(db(), "Z").has_value());
    EXPECT_EQ(remove_media_option(db(), "y").value(), 1);
    // Removing a value that is already gone also gives 0, so callers cannot tell this from the
    // guarded case by the result alone.
    EXPECT_EQ(remove_media_option(db(), "y").value(), 0);
    // A label is a value, never part of the statement.
    ASSERT_TRUE(add_media_option(db(), "W").has_value());
    // Three values are present at this point, so the guard for the last one cannot be the reason
    // for the 0. Had the quote ended the literal, the condition would have been true for other
    // rows.
    EXPECT_EQ(remove_media_option(db(), "x' OR '1'='1").value(), 0);
    ASSERT_TRUE(add_media_option(db(), "it's").has_value());
    EXPECT_EQ(remove_media_option(db(), "it's").value(), 1);
    // In order of adding: "W" follows "Z", so the list is not sorted by label.
    EXPECT_EQ(*list_media_options(db()), (Rows{"X", "Z", "W"}));
}

// Checks what a project without a plan looks like, that archived projects are left out, and how
// equal positions are settled.
TEST_F(Vocabulary, ProjectsAndOperations)
{
    // Projects already in the database are kept, so the new ones get position 1000 to land at the
    // end. Plans and operations are cleared. Only project 902 gets a plan, and 903 is archived.
    run_sql(db(), "DELETE FROM operations; DELETE FROM project_plans;"
                  "INSERT INTO projects(id, name, position) VALUES (901, 'Plain', 1000), (902, 'Planned', 1000),"
                  "(903, 'Old', 1000);"
                  "INSERT INTO project_plans(project_id, priority, start_at) VALUES (902, 'P0', '2025-01-01');"
                  "UPDATE projects SET archived_at = CURRENT_TIMESTAMP WHERE id = 903;"
                  "INSERT INTO operations(name, media, position) VALUES ('b', 'Blog', 1), ('a', 'Mail', 1);");
    auto projects = list_projects_with_plans(db());
    ASSERT_TRUE(projects.has_value());
    ASSERT_GE(projects->size(), 2u);
    // "Plain" and "Planned" share a position and come out by id, 901 before 902, which makes them
    // the last two. "Old" has the highest id and would be last if archived projects were listed.
    const auto& plain = (*projects)[projects->size() - 2];
    const auto& planned = projects->back();
    EXPECT_EQ(plain.name, "Plain");
    // Without a plan row the priority falls back to "P2" and the start to empty text, so callers
    // need not deal with a missing plan.
    EXPECT_EQ(plain.priority, "P2");
    EXPECT_EQ(plain.start_at, "");
    EXPECT_EQ(planned.priority, "P0");
    EXPECT_EQ(planned.start_at, "2025-01-01");
    for (const auto& p : *projects)
        EXPECT_NE(p.name, "Old");

    auto operations = list_operations(db());
    ASSERT_TRUE(operations.has_value());
    ASSERT_EQ(operations->size(), 2u);
    EXPECT_EQ((*operations)[0].name, "b");  // equal positions: id order
    EXPECT_EQ((*operations)[1].media, "Mail");
}

// The mappers read columns by place, so each SELECT below must list them in the order its mapper
// expects. A reordered column would put a value in the wrong field or fail the load.
TEST_F(Vocabulary, RowRecordsReadStrictly)
{
    // Run 1 has not completed, observation 5 has a link and a review, and observation 6 has
    // neither. Leaving these gaps is what tests the fallbacks in the queries.
    run_sql(db(), "INSERT INTO discovery_runs(id, input_url, host, started_at, completed_at) VALUES "
                  "(1, 'https://a.example', 'a.example', '2025-01-01 00:00:00', NULL);"
                  "INSERT INTO discovery_observations(id, run_id, kind, value, source, confidence) VALUES "
                  "(5, 1, 'host', 'www.a.example', 'dns', 80), (6, 1, 'host', 'b.a.example', 'dns', 10);"
                  "INSERT INTO discovery_asset_links(observation_id, asset_kind, asset_id) VALUES (5, 'site', 7);"
                  "INSERT INTO discovery_reviews(observation_id, previous_status, status, reviewed_at) VALUES "
                  "(5, 'needs-review', 'confirmed', '2025-01-02 03:04:05');"
                  "INSERT INTO businesses(id, name) VALUES (3, 'Shop');");

    // COALESCE replaces the missing completion time with the start time. The LEFT JOIN keeps runs
    // without observations; for those SUM would be NULL, which the outer COALESCE turns into 0.
    auto runs = db::Statement::prepare(
        db(), "SELECT r.id,r.input_url,COALESCE(r.completed_at,r.started_at),COUNT(o.id),"
              "COALESCE(SUM(o.verification_status='needs-review'),0) FROM discovery_runs r "
              "LEFT JOIN discovery_observations o ON o.run_id=r.id GROUP BY r.id");
    ASSERT_TRUE(runs.has_value());
    auto run_rows = db::collect<DiscoveryRunSummary>(*runs, map_discovery_run_summary);
    ASSERT_TRUE(run_rows.has_value());
    ASSERT_EQ(run_rows->size(), 1u);
    EXPECT_EQ((*run_rows)[0].finished_at, "2025-01-01 00:00:00");
    EXPECT_EQ((*run_rows)[0].observation_count, 2);
    // The inserts give no verification status, so both observations have the schema's default,
    // needs-review, and both are counted.
    EXPECT_EQ((*run_rows)[0].needs_review_count, 2);

    // The LEFT JOIN keeps observation 6 although it has no link. ORDER BY fixes the order, because
    // the checks below go by index.
    auto obs = db::Statement::prepare(
        db(), std::string("SELECT o.id,o.kind,o.value,o.source,o.evidence,o.confidence,o.verification_status,"
                          "o.discovered_at,o.run_id,") +
                  kLinkedAssetColumn +
                  " FROM discovery_observations o LEFT JOIN discovery_asset_links l ON l.observation_id=o.id "
                  "ORDER BY o.id");
    ASSERT_TRUE(obs.has_value());
    auto observations = db::collect<DiscoveryObservation>(*obs, map_discovery_observation);
    ASSERT_TRUE(observations.has_value());
    // A link is shown as kind and id, here "site:7"; an observation without one gives empty text,
    // not NULL.
    EXPECT_EQ((*observations)[0].linked_asset, "site:7");
    EXPECT_EQ((*observations)[0].confidence, 80);
    EXPECT_EQ((*observations)[1].linked_asset, "");

    // The whole line is put together in SQL, so a single text column comes back and map_text_row
    // can read it.
    auto review = db::Statement::prepare(db(), std::string("SELECT ") + kReviewLineColumn + " FROM discovery_reviews");
    ASSERT_TRUE(review.has_value());
    EXPECT_EQ(*db::collect<std::string>(*review, map_text_row),
              Rows{"2025-01-02 03:04:05 UTC | needs-review -> confirmed"});

    // The insert named just id and name, so tags and notes take whatever the schema gives them;
    // tags reads as empty text.
    auto biz = db::Statement::prepare(db(), "SELECT id,name,tags,notes FROM businesses WHERE id = 3");
    ASSERT_TRUE(biz.has_value());
    auto businesses = db::collect<BusinessRecord>(*biz, map_business_record);
    ASSERT_TRUE(businesses.has_value());
    EXPECT_EQ((*businesses)[0].tags, "");

    // A NULL where text is required, or an out-of-range confidence, ends the load.
    struct Bad {
        const char* name;
        const char* sql;
    };
    // Each row has the five columns of a run summary with one of them wrong. SQLite itself would
    // turn 'x' into 0 when asked for an integer, so the mapper has to look at the column type to
    // refuse it.
    const Bad bad[] = {
        {"null text", "SELECT 1,'a',NULL,1,0"},
        {"text for integer", "SELECT 'x','a','b',1,0"},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.name);
        auto st = db::Statement::prepare(db(), b.sql);
        ASSERT_TRUE(st.has_value());
        // Preparing succeeds for both; the error arises while the row is read, and it reaches the
        // caller as a Database error.
        EXPECT_EQ(db::collect<DiscoveryRunSummary>(*st, map_discovery_run_summary).error().kind, ErrorKind::Database);
    }
    // The ten columns follow the order of the observation query above and the others hold ordinary
    // values, so the confidence of 300 is what ends the load.
    auto wide = db::Statement::prepare(db(), "SELECT 1,'k','v','s','e',300,'needs-review','t',1,''");
    ASSERT_TRUE(wide.has_value());
    EXPECT_FALSE(db::collect<DiscoveryObservation>(*wide, map_discovery_observation).has_value());
}
