#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "storage/sqlite.h"
#include "support/summary_rows.h"
#include "workspace/asset_summaries.h"
#include "workspace/handover_document.h"
#include "workspace_fixture.h"

using namespace pelvo;
using namespace pelvo::wstest;

namespace {

// The whole document, its pieces put together as the writer gives them.
Result<std::string> whole_document(sqlite3* db, const HandoverOptions& options, std::string_view utc_now)
{
    std::string document;
    auto written = write_handover_markdown(db, options, utc_now, [&](std::string piece) { document += piece; });
    if (!written)
        return fail(written.error());
    return document;
}

// Free text that must only appear when notes are included.
const std::vector<std::string> kNoteTexts = {
    "PURPOSE-SECRET", "NOTE-SECRET-42", "SERVICE-NOTE-SECRET", "DOMAIN-NOTE-SECRET",
    "BUSINESS-NOTE-SECRET", "LINK-NOTE-SECRET", "DOC-SECRET", "SOURCE-SECRET", "Second",
};
// Never in any document.
const std::vector<std::string> kNeverTexts = {"CRED-SECRET", "HIDDEN-SERVER", "HIDDEN-RECORD"};

// Two servers (one named only by a note column), a service on both, a domain
// with an origin server, and two businesses linked to each other; plus a
// hidden server, a hidden record and a saved credential that never show.
class HandoverDocument : public WorkspaceDbTest {
protected:
    void SetUp() override
    {
        WorkspaceDbTest::SetUp();
        run("INSERT INTO server_records(id,name,purpose,ip_address,ports,environment,status,tags) VALUES"
            "(1,'web_01','Front end' || char(13,10) || 'Second *line*','10.0.0.5','22','production','active','edge'),"
            "(2,'','PURPOSE-SECRET root pw','10.0.0.9','22','staging','maintenance',''),"
            "(3,'HIDDEN-SERVER','old','10.0.0.99','22','production','retired','');"
            "UPDATE server_records SET archived_at='2025-01-01 00:00:00' WHERE id=3;"
            "INSERT INTO server_custom_columns(id,name) VALUES(1,'Notes');"
            "INSERT INTO server_custom_values(server_id,column_id,value) VALUES(2,1,'NOTE-SECRET-42');");

        Details service;
        service.name = "Billing API";
        service.protocol = "HTTPS";
        service.transport = "TCP";
        service.ports = "443";
        service.version = "2.1";
        service.notes = "SERVICE-NOTE-SECRET";
        ASSERT_EQ(add_record(0, service, false, {1, 2}), 1);
        Details domain;
        domain.name = "example.com";
        domain.registered = "2020-01-01";
        domain.expires = "2026-01-01";
        domain.registrar = "Reg <Co>";
        domain.cdn = "Edge_CDN";
        domain.notes = "DOMAIN-NOTE-SECRET";
        ASSERT_EQ(add_record(1, domain, false, {1}), 2);
        Details hidden;
        hidden.name = "HIDDEN-RECORD";
        ASSERT_EQ(add_record(0, hidden, true), 3);
        run("UPDATE operational_inventory SET credentials=CAST('CRED-SECRET' AS BLOB) WHERE id=1;");

        ASSERT_EQ(add_business("Shop", "BUSINESS-NOTE-SECRET"), 1);
        ASSERT_EQ(add_business("Other [team]"), 2);
        run("UPDATE businesses SET tags='retail' WHERE id=1;");

        // Links 1 to 3 come from the hosting rows above.
        run("INSERT INTO resource_links(id,source_type,source_id,target_type,target_id,relation_type,notes) VALUES"
            "(4,'business',1,'service',1,'owns','LINK-NOTE-SECRET'),"
            "(5,'business',2,'business',1,'related_to',''),"
            "(6,'business',1,'business',2,'related_to',''),"
            "(7,'business',2,'domain',2,'owns','');");

        set_context("server", 1,
                    R"({"owner":"Ana","backup_contact":"Bo","documentation":"https://wiki.example/DOC-SECRET",)"
                    R"("documentation_state":3,"source":"SOURCE-SECRET interview"})",
                    "2025-06-01 09:00:00", "Ana");
        set_context("service", 1, R"({"owner":"Cy"})");
        set_context("business", 1, R"({"owner":"Dee"})", "2025-06-10 10:00:00");

        // History with fixed times: six entries for web_01, one for the service.
        run("DELETE FROM resource_history;"
            "INSERT INTO resource_history(resource_type,resource_id,action,summary,occurred_at) VALUES"
            "('server',1,'created','Server added','2025-06-01 08:00:00'),"
            "('server',1,'updated','Server custom field added','2025-06-02 08:00:00'),"
            "('server',1,'updated','Server details updated','2025-06-03 08:00:00'),"
            "('server',1,'updated','Server details updated','2025-06-04 08:00:00'),"
            "('server',1,'updated','Server details updated','2025-06-05 08:00:00'),"
            "('server',1,'updated','Server details updated','2025-06-06 08:00:00'),"
            "('service',1,'credential_updated','Access account changed; secret values are not recorded',"
            "'2025-06-07 08:00:00');");
    }

    std::string build(bool notes, std::optional<std::int64_t> business = std::nullopt)
    {
        auto doc = whole_document(db(), {notes, business}, kNow);
        EXPECT_TRUE(doc.has_value()) << (doc ? "" : doc.error().debug());
        return doc.value_or("");
    }
};

const std::string kHeader =
    "# PELVO handover\n"
    "\n"
    "Generated (UTC): 2025-06-15 12:00:00\n"
    "\n"
    "This file contains manually recorded metadata. It is not a live health check or a full backup. Review "
    "names, addresses, contacts, notes and document links before sharing. Saved usernames and passwords are never "
    "included. Hidden records are excluded.\n"
    "\n"
    "## Asset register\n";

const std::string kBeforeSharing =
    "\n"
    "## Before sharing\n"
    "\n"
    "- Confirm names, addresses, contacts, notes and links are appropriate for the recipient.\n"
    "- Check pending service confirmations and review dates.\n"
    "- This document does not contain saved usernames or passwords. Keep those in an approved password manager.\n";

const std::string kWebHistory =
    "\n"
    "Recent changes:\n"
    "- 2025-06-06 08:00:00: Server details updated (updated)\n"
    "- 2025-06-05 08:00:00: Server details updated (updated)\n"
    "- 2025-06-04 08:00:00: Server details updated (updated)\n"
    "- 2025-06-03 08:00:00: Server details updated (updated)\n"
    "- 2025-06-02 08:00:00: Server custom field added (updated)\n";

const std::string kServiceHistory =
    "\n"
    "Recent changes:\n"
    "- 2025-06-07 08:00:00: Access account changed; secret values are not recorded (credential\\_updated)\n";

const std::string kDomainBlock =
    "- Parent domain: \n"
    "- Registered: 2020-01-01\n"
    "- Expires: 2026-01-01\n"
    "- Registrar: Reg \\<Co\\>\n"
    "- CDN / proxy: Edge\\_CDN\n"
    "- Origin servers: web\\_01\n";

const std::string kOtherTeamStart =
    "\n"
    "### Other \\[team\\] (business)\n"
    "\n"
    "- Address / host: \n";

}  // namespace

TEST_F(HandoverDocument, WithNotes)
{
    const std::string expected =
        kHeader +
        "Free-form notes and document links: included.\n"
        "Scope: 6 visible assets, 7 recorded relationships.\n"
        "\n"
        "### web\\_01 (server)\n"
        "\n"
        "- Address / host: 10.0.0.5\n"
        "- Purpose / notes: Front end\n"
        "  Second \\*line\\*\n"
        "- Environment: production\n"
        "- Technical contact: Ana\n"
        "- Backup contact: Bo\n"
        "- Tags: edge\n"
        "- Last checked: 2025-06-01 09:00:00 by Ana\n"
        "- Documentation: Link available - https://wiki.example/DOC-SECRET\n"
        "- Information source: SOURCE-SECRET interview\n"
        "- Status: active\n"
        "- Server purpose: Front end  Second \\*line\\*\n" +
        kWebHistory +
        "\n"
        "### NOTE-SECRET-42 (server)\n"
        "\n"
        "- Address / host: 10.0.0.9\n"
        "- Purpose / notes: PURPOSE-SECRET root pw\n"
        "- Environment: staging\n"
        "- Technical contact: \n"
        "- Backup contact: \n"
        "- Tags: \n"
        "- Last checked: \n"
        "- Status: maintenance\n"
        "- Server purpose: PURPOSE-SECRET root pw\n"
        "\n"
        "### example.com (domain)\n"
        "\n"
        "- Address / host: example.com\n"
        "- Purpose / notes: DOMAIN-NOTE-SECRET\n"
        "- Environment: \n"
        "- Technical contact: \n"
        "- Backup contact: \n"
        "- Tags: \n"
        "- Last checked: \n" +
        kDomainBlock +
        "\n"
        "### Billing API (service)\n"
        "\n"
        "- Address / host: HTTPS 443 · web\\_01, NOTE-SECRET-42\n"
        "- Purpose / notes: SERVICE-NOTE-SECRET\n"
        "- Environment: \n"
        "- Technical contact: Cy\n"
        "- Backup contact: \n"
        "- Tags: \n"
        "- Last checked: \n"
        "- Documentation: Not recorded\n"
        "- Information source: \n"
        "- Protocol / transport: HTTPS / TCP\n"
        "- Ports: 443\n"
        "- Version: 2.1\n"
        "- Hosting servers: web\\_01, NOTE-SECRET-42\n"
        "- Confirmation: Confirmed\n" +
        kServiceHistory + kOtherTeamStart +
        "- Purpose / notes: \n"
        "- Environment: \n"
        "- Technical contact: \n"
        "- Backup contact: \n"
        "- Tags: \n"
        "- Last checked: \n"
        "\n"
        "### Shop (business)\n"
        "\n"
        "- Address / host: \n"
        "- Purpose / notes: BUSINESS-NOTE-SECRET\n"
        "- Environment: \n"
        "- Technical contact: Dee\n"
        "- Backup contact: \n"
        "- Tags: retail\n"
        "- Last checked: 2025-06-10 10:00:00\n"
        "- Documentation: Not recorded\n"
        "- Information source: \n"
        "\n"
        "## Relationships\n"
        "- Billing API (service) -- hosted on -- web\\_01 (server)\n"
        "- Billing API (service) -- hosted on -- NOTE-SECRET-42 (server)\n"
        "- example.com (domain) -- origin on -- web\\_01 (server)\n"
        "- Shop (business) -- owns -- Billing API (service) - LINK-NOTE-SECRET\n"
        "- Other \\[team\\] (business) -- related to -- Shop (business)\n"
        "- Shop (business) -- related to -- Other \\[team\\] (business)\n"
        "- Other \\[team\\] (business) -- owns -- example.com (domain)\n" +
        kBeforeSharing +
        "\n"
        "## Handover follow-up\n"
        "\n"
        "- NOTE-SECRET-42: Add a responsible contact \\| Check recorded details\n"
        "- example.com: Add a responsible contact \\| Check recorded details\n"
        "- Billing API: Check recorded details\n"
        "- Other \\[team\\]: Add a responsible contact \\| Add purpose or a runbook link \\| Check recorded details\n";
    EXPECT_EQ(build(true), expected);
}

TEST_F(HandoverDocument, WithoutNotes)
{
    const std::string expected =
        kHeader +
        "Free-form notes, document links and information sources: omitted.\n"
        "Scope: 6 visible assets, 7 recorded relationships.\n"
        "\n"
        "### web\\_01 (server)\n"
        "\n"
        "- Address / host: 10.0.0.5\n"
        "- Purpose / notes: Omitted from this export\n"
        "- Environment: production\n"
        "- Technical contact: Ana\n"
        "- Backup contact: Bo\n"
        "- Tags: edge\n"
        "- Last checked: 2025-06-01 09:00:00 by Ana\n"
        "- Status: active\n"
        "- Server purpose: Omitted from this export\n" +
        kWebHistory +
        "\n"
        "### 10.0.0.9 (server)\n"
        "\n"
        "- Address / host: 10.0.0.9\n"
        "- Purpose / notes: Omitted from this export\n"
        "- Environment: staging\n"
        "- Technical contact: \n"
        "- Backup contact: \n"
        "- Tags: \n"
        "- Last checked: \n"
        "- Status: maintenance\n"
        "- Server purpose: Omitted from this export\n"
        "\n"
        "### example.com (domain)\n"
        "\n"
        "- Address / host: example.com\n"
        "- Purpose / notes: Omitted from this export\n"
        "- Environment: \n"
        "- Technical contact: \n"
        "- Backup contact: \n"
        "- Tags: \n"
        "- Last checked: \n" +
        kDomainBlock +
        "\n"
        "### Billing API (service)\n"
        "\n"
        "- Address / host: HTTPS 443 · web\\_01, 10.0.0.9\n"
        "- Purpose / notes: Omitted from this export\n"
        "- Environment: \n"
        "- Technical contact: Cy\n"
        "- Backup contact: \n"
        "- Tags: \n"
        "- Last checked: \n"
        "- Protocol / transport: HTTPS / TCP\n"
        "- Ports: 443\n"
        "- Version: 2.1\n"
        "- Hosting servers: web\\_01, 10.0.0.9\n"
        "- Confirmation: Confirmed\n" +
        kServiceHistory + kOtherTeamStart +
        "- Purpose / notes: Omitted from this export\n"
        "- Environment: \n"
        "- Technical contact: \n"
        "- Backup contact: \n"
        "- Tags: \n"
        "- Last checked: \n"
        "\n"
        "### Shop (business)\n"
        "\n"
        "- Address / host: \n"
        "- Purpose / notes: Omitted from this export\n"
        "- Environment: \n"
        "- Technical contact: Dee\n"
        "- Backup contact: \n"
        "- Tags: retail\n"
        "- Last checked: 2025-06-10 10:00:00\n"
        "\n"
        "## Relationships\n"
        "- Billing API (service) -- hosted on -- web\\_01 (server)\n"
        "- Billing API (service) -- hosted on -- 10.0.0.9 (server)\n"
        "- example.com (domain) -- origin on -- web\\_01 (server)\n"
        "- Shop (business) -- owns -- Billing API (service)\n"
        "- Other \\[team\\] (business) -- related to -- Shop (business)\n"
        "- Shop (business) -- related to -- Other \\[team\\] (business)\n"
        "- Other \\[team\\] (business) -- owns -- example.com (domain)\n" +
        kBeforeSharing +
        "\n"
        "## Handover follow-up\n"
        "\n"
        "- 10.0.0.9: Add a responsible contact \\| Check recorded details\n"
        "- example.com: Add a responsible contact \\| Check recorded details\n"
        "- Billing API: Check recorded details\n"
        "- Other \\[team\\]: Add a responsible contact \\| Add purpose or a runbook link \\| Check recorded details\n";
    EXPECT_EQ(build(false), expected);
}

TEST_F(HandoverDocument, NotesNeverLeakWhenLeftOut)
{
    // Every scope, so that no path (titles, hosting lists, links, gaps)
    // carries a note into a document that says notes were omitted.
    for (std::optional<std::int64_t> business : {std::optional<std::int64_t>{}, std::optional<std::int64_t>{1},
                                                 std::optional<std::int64_t>{2}}) {
        SCOPED_TRACE(business.value_or(0));
        const std::string without = build(false, business);
        const std::string with = build(true, business);
        for (const auto& text : kNoteTexts)
            EXPECT_EQ(without.find(text), std::string::npos) << text;
        for (const auto& text : kNeverTexts) {
            EXPECT_EQ(without.find(text), std::string::npos) << text;
            EXPECT_EQ(with.find(text), std::string::npos) << text;
        }
    }
    // The fixture does put every note text into the full document.
    const std::string with = build(true);
    for (const auto& text : kNoteTexts)
        EXPECT_NE(with.find(text), std::string::npos) << text;
}

// A proposed service on one server is named after that server; when the
// server itself is named by a note, the document without notes names both
// by the address instead.
TEST_F(HandoverDocument, AProposedServiceTakesItsServersNameAsTheDocumentNamesIt)
{
    Details proposed;
    proposed.name = "imported - SSH";
    proposed.protocol = "ssh";
    proposed.ports = "22";
    proposed.pending_confirmation = true;
    const std::int64_t id = add_record(0, proposed, false, {2});
    ASSERT_GT(id, 0);
    const std::string with = build(true);
    EXPECT_NE(with.find("### NOTE-SECRET-42 - SSH (service)\n"), std::string::npos);
    const std::string without = build(false);
    EXPECT_NE(without.find("### 10.0.0.9 - SSH (service)\n"), std::string::npos);
    EXPECT_NE(without.find("- 10.0.0.9 - SSH (service) -- hosted on -- 10.0.0.9 (server)\n"), std::string::npos);
    EXPECT_NE(without.find("- 10.0.0.9 - SSH: "), std::string::npos);
    EXPECT_EQ(without.find("NOTE-SECRET-42"), std::string::npos);

    // A hidden server still names its proposed service.
    run("UPDATE server_records SET archived_at='2025-02-01 00:00:00' WHERE id=2;");
    EXPECT_NE(build(false).find("### 10.0.0.9 - SSH (service)\n"), std::string::npos);
}

TEST_F(HandoverDocument, BusinessScopeFollowsOutgoingLinksOnly)
{
    // Shop owns the service, which runs on both servers; the link to the
    // other business is not followed, nor anything that business owns.
    const std::string shop = build(false, 1);
    EXPECT_NE(shop.find("Scope: 4 visible assets, 3 recorded relationships.\n"), std::string::npos);
    for (const char* heading : {"### web\\_01 (server)", "### 10.0.0.9 (server)", "### Billing API (service)",
                                "### Shop (business)"})
        EXPECT_NE(shop.find(heading), std::string::npos) << heading;
    EXPECT_EQ(shop.find("example.com"), std::string::npos);
    EXPECT_EQ(shop.find("Other"), std::string::npos);

    // Summary order is kept, not the walk order.
    EXPECT_LT(shop.find("### web\\_01"), shop.find("### 10.0.0.9"));
    EXPECT_LT(shop.find("### Billing API"), shop.find("### Shop"));

    // The other business reaches its domain and, through it, the origin server.
    const std::string other = build(false, 2);
    EXPECT_NE(other.find("Scope: 3 visible assets, 2 recorded relationships.\n"), std::string::npos);
    EXPECT_NE(other.find("- example.com (domain) -- origin on -- web\\_01 (server)\n"), std::string::npos);
    EXPECT_NE(other.find("- Other \\[team\\] (business) -- owns -- example.com (domain)\n"), std::string::npos);
    EXPECT_EQ(other.find("Billing API"), std::string::npos);
    EXPECT_EQ(other.find("Shop"), std::string::npos);
}

TEST_F(HandoverDocument, MissingOrHiddenBusinessIsRefused)
{
    run("UPDATE businesses SET archived_at=CURRENT_TIMESTAMP WHERE id=2;");
    for (std::int64_t id : {2, 99, -1}) {
        SCOPED_TRACE(id);
        auto doc = whole_document(db(), {false, id}, kNow);
        ASSERT_FALSE(doc.has_value());
        EXPECT_EQ(doc.error().message(), "Selected business is hidden or missing");
    }
}

// A build given up from another thread ends as a failure, never as a
// shorter document; it leaves the connection out of any transaction.
TEST_F(HandoverDocument, AStoppedBuildFails)
{
    std::atomic<bool> stop{true};
    HandoverOptions options;
    options.stop = &stop;
    auto doc = whole_document(db(), options, kNow);
    ASSERT_FALSE(doc.has_value());
    EXPECT_EQ(doc.error().message(), "The handover document was not finished");
    EXPECT_TRUE(sqlite3_get_autocommit(db()));
    stop = false;
    EXPECT_TRUE(whole_document(db(), options, kNow).has_value());
}

// The document comes in pieces as it is written: the opening lines alone
// and before the workspace is read, then whole lines only, together the
// same bytes as the whole document; a build stopped after the first piece
// still fails.
TEST_F(HandoverDocument, ThePiecesAreTheDocumentInWholeLinesOpeningFirst)
{
    run("WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 600) "
        "INSERT INTO server_records(name,purpose,ip_address,ports) SELECT 'bulk-' || i,'p','10.1.0.1','22' FROM s;");
    for (bool notes : {false, true}) {
        SCOPED_TRACE(notes);
        const std::string whole = build(notes);
        std::vector<std::string> pieces;
        std::vector<bool> read_begun;  // a read transaction was open as each piece came
        auto written = write_handover_markdown(db(), {notes, std::nullopt}, kNow, [&](std::string piece) {
            read_begun.push_back(!sqlite3_get_autocommit(db()));
            pieces.push_back(std::move(piece));
        });
        ASSERT_TRUE(written.has_value()) << written.error().debug();
        ASSERT_GT(pieces.size(), 2u);
        EXPECT_EQ(pieces.front(), kHeader + (notes ? "Free-form notes and document links: included.\n"
                                                   : "Free-form notes, document links and information sources: "
                                                     "omitted.\n"));
        EXPECT_FALSE(read_begun.front());
        std::string joined;
        for (const std::string& piece : pieces) {
            EXPECT_TRUE(piece.ends_with('\n')) << piece.substr(piece.size() > 80 ? piece.size() - 80 : 0);
            joined += piece;
        }
        EXPECT_EQ(joined, whole);
    }

    std::atomic<bool> stop{false};
    HandoverOptions options;
    options.stop = &stop;
    int pieces = 0;
    auto written = write_handover_markdown(db(), options, kNow, [&](std::string) {
        ++pieces;
        stop = true;
    });
    ASSERT_FALSE(written.has_value());
    EXPECT_EQ(written.error().message(), "The handover document was not finished");
    EXPECT_EQ(pieces, 1);
    EXPECT_TRUE(sqlite3_get_autocommit(db()));
}

TEST_F(HandoverDocument, UnreadableContextCountsAsEmpty)
{
    // Opening the workspace names the row; the document still builds and the
    // asset shows as having no recorded responsibility.
    auto before = whole_document(db(), {true, std::nullopt}, kNow);
    ASSERT_TRUE(before.has_value());
    run("UPDATE asset_context SET data='{\"owner\":1}' WHERE resource_type='service';");
    auto doc = whole_document(db(), {true, std::nullopt}, kNow);
    ASSERT_TRUE(doc.has_value()) << doc.error().message();
    EXPECT_NE(*doc, *before);
}

TEST(HandoverScope, WalkRules)
{
    auto summary = [](const char* type, std::int64_t id) {
        test::SummaryRow s;
        s.resource_type = type;
        s.resource_id = id;
        return s;
    };
    auto link = [](const char* st, std::int64_t si, const char* tt, std::int64_t ti) {
        return ResourceLink{0, st, si, tt, ti, "related_to", ""};
    };
    // server:9 is not visible (hidden), so the walk stops there.
    const AssetSummaryList summaries =
        test::summary_list({summary("server", 1), summary("server", 2), summary("service", 3), summary("domain", 4),
                            summary("business", 5), summary("business", 6)});
    struct Case {
        const char* name;
        std::vector<ResourceLink> links;
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {"alone", {}, {"business:5"}},
        {"two steps", {link("business", 5, "server", 1), link("server", 1, "service", 3)},
         {"server:1", "service:3", "business:5"}},
        {"links point one way", {link("server", 1, "business", 5)}, {"business:5"}},
        {"another business's link brings nothing", {link("business", 6, "server", 1), link("business", 5, "domain", 4)},
         {"domain:4", "business:5"}},
        {"no walk into another business",
         {link("business", 5, "business", 6), link("business", 6, "server", 2)}, {"business:5"}},
        {"hidden step ends the walk", {link("business", 5, "server", 9), link("server", 9, "server", 2)},
         {"business:5"}},
        {"cycles end", {link("business", 5, "server", 1), link("server", 1, "server", 2), link("server", 2, "server", 1)},
         {"server:1", "server:2", "business:5"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto scoped = select_handover_scope(summaries, c.links, 5);
        ASSERT_TRUE(scoped.has_value());
        std::vector<std::string> keys;
        for (const auto& s : *scoped)
            keys.push_back(asset_key(s));
        EXPECT_EQ(keys, c.keys);
    }
}

TEST(HandoverScope, EmptyWorkspace)
{
    auto ws = open_demo_database();
    ASSERT_TRUE(ws.has_value());
    auto doc = whole_document(ws->db(), {false, std::nullopt}, kNow);
    ASSERT_TRUE(doc.has_value());
    EXPECT_EQ(*doc, kHeader +
                        "Free-form notes, document links and information sources: omitted.\n"
                        "Scope: 0 visible assets, 0 recorded relationships.\n"
                        "\n"
                        "## Relationships\n" +
                        kBeforeSharing +
                        "\n"
                        "## Handover follow-up\n"
                        "\n"
                        "No missing handover basics in visible assets.\n");
}
