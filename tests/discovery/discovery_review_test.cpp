// Review decisions and what they leave in the inventory.

#include <gtest/gtest.h>

#include "discovery/discovery_review.h"
#include "discovery/discovery_store.h"
#include "storage/inventory_details.h"
#include "storage/sites.h"
#include "support/settings_db.h"

using namespace pelvo;

namespace {

// Drives saved observations through review actions and reads the effects back with plain SQL. The
// fixture saves an observation as its own discovery run, optionally places a domain or site beside
// it, and calls apply_discovery_review with the observation's id, an action and an optional link
// key. Tests then compare status, link, history rows and inventory with the state before the call.
// All helpers share the fixture's current workspace, so existing assets and snapshots have to be
// in place before the review runs.
std::int64_t count(sqlite3* db, const std::string& sql)
{
    return db::query_int64(db, sql).value().value_or(-1);
}

// An empty optional becomes "", which the tests read as "no such row", for instance when an
// observation has no link.
std::string text(sqlite3* db, const std::string& sql)
{
    return db::query_text(db, sql).value().value_or("");
}

class DiscoveryReview : public ::testing::Test {
protected:
    sqlite3* db() { return ws.db(); }

    // The observation goes straight into the vector, so the duplicate and length checks of
    // push_observation play no part. A run holds a single observation, which makes the highest id
    // the one just saved.
    std::int64_t observe(std::string kind, std::string value, std::string source = "page")
    {
        DiscoveryReport r{.input_url = "https://shop.example.com/", .host = "shop.example.com"};
        r.observations.push_back({std::move(kind), std::move(value), std::move(source), "", "", 60});
        save_discovery_run(db(), r).value();
        return count(db(), "SELECT MAX(id) FROM discovery_observations");
    }

    // Writes the record with SQL, so the name is stored exactly as given, capitals and trailing
    // dot included. Kind 1 marks a domain. The note "mine" differs from what a confirmation
    // writes, so an overwritten record would show up in inventory().
    std::int64_t add_domain(const std::string& name)
    {
        Details d;
        d.name = name;
        d.notes = "mine";
        // EXPECT is used because gtest's ASSERT macros return without a value and cannot stand in
        // a function that returns an id.
        EXPECT_TRUE(db::execute(db(), "INSERT INTO operational_inventory(kind,data) VALUES(1,?1)",
                                serialize_details(d).value()));
        return sqlite3_last_insert_rowid(db());
    }

    // The site is saved through the normal store path first; archiving is then set directly on the
    // row, so the id stays the same.
    std::int64_t add_site(const std::string& url, bool archived = false)
    {
        SiteInput in{.name = "Mine", .url = url, .environment = "production", .status = "active", .purpose = "p",
                     .tags = {}};
        const auto id = save_site(db(), false, 0, in).value();
        if (archived)
            EXPECT_TRUE(db::execute(db(), "UPDATE sites SET archived_at=CURRENT_TIMESTAMP WHERE id=?1", id));
        return id;
    }

    // Yields text such as "domain:5", the same form a link key takes, so tests can compare the
    // result directly with the key they passed in.
    std::string link_of(std::int64_t observation)
    {
        return text(db(), "SELECT asset_kind||':'||asset_id FROM discovery_asset_links WHERE observation_id=" +
                              std::to_string(observation));
    }
    std::string status_of(std::int64_t observation)
    {
        return text(db(), "SELECT verification_status FROM discovery_observations WHERE id=" +
                              std::to_string(observation));
    }
    std::int64_t history_of(std::int64_t observation)
    {
        return count(db(), "SELECT COUNT(*) FROM discovery_reviews WHERE observation_id=" + std::to_string(observation));
    }
    // Counts kind 1 alone, so filler records of another kind do not show up here, while damaged
    // domain records do.
    std::int64_t domains() { return count(db(), "SELECT COUNT(*) FROM operational_inventory WHERE kind=1"); }
    // Archived sites are counted too, so adding a fresh site beside an archived one would be
    // noticed.
    std::int64_t sites() { return count(db(), "SELECT COUNT(*) FROM sites"); }
    // One text snapshot of all record documents and the main site columns, taken before and after
    // a review to show that existing assets kept their content.
    std::string inventory()
    {
        return text(db(), "SELECT group_concat(data,'|') FROM operational_inventory") + "#" +
               text(db(), "SELECT group_concat(name||url||status||purpose||position,'|') FROM sites");
    }

    // gtest builds a new fixture for each test, so tests share no data. Some tests replace this
    // workspace inside a loop; db() therefore has to be called again each time, as a handle kept
    // from before would belong to the old workspace.
    Workspace ws = test::memory_workspace();
};

}  // namespace

// Action x observation kind x existing asset, with the inventory afterwards.
TEST_F(DiscoveryReview, ActionsByKindAndExistingAsset)
{
    enum Existing { None, Same, Archived };
    // new_domains and new_sites are differences from the counts before the review, not totals.
    // With an existing asset that matches, both are 0.
    struct Case {
        const char* action;
        const char* kind;
        const char* value;
        const char* source;
        Existing existing;
        int new_domains;
        int new_sites;
        bool linked;
        const char* state;
    };
    // Confirming does not imply an asset: an endpoint found by "page" creates or links a site,
    // while the same URL from "robots.txt" and an IP candidate just change status. An archived
    // site still counts as existing and is linked instead of duplicated. Ignore and stale leave no
    // link even where a matching asset exists.
    const std::vector<Case> cases = {
        {"confirm", "subdomain-candidate", "api.example.com", "sitemap", None, 1, 0, true, "confirmed"},
        {"confirm", "subdomain-candidate", "api.example.com", "sitemap", Same, 0, 0, true, "confirmed"},
        {"confirm", "domain", "example.com", "scope", None, 1, 0, true, "confirmed"},
        {"confirm", "domain", "example.com", "scope", Same, 0, 0, true, "confirmed"},
        {"confirm", "public-endpoint", "https://shop.example.com/", "page", None, 0, 1, true, "confirmed"},
        {"confirm", "public-endpoint", "https://shop.example.com/", "page", Same, 0, 0, true, "confirmed"},
        {"confirm", "public-endpoint", "https://shop.example.com/", "page", Archived, 0, 0, true, "confirmed"},
        {"confirm", "public-endpoint", "https://shop.example.com/", "robots.txt", None, 0, 0, false, "confirmed"},
        {"confirm", "ip-candidate", "198.51.100.7", "dns", None, 0, 0, false, "confirmed"},
        {"ignore", "subdomain-candidate", "api.example.com", "sitemap", None, 0, 0, false, "ignored"},
        {"ignore", "public-endpoint", "https://shop.example.com/", "page", Same, 0, 0, false, "ignored"},
        {"stale", "domain", "example.com", "scope", Same, 0, 0, false, "stale"},
        {"reopen", "tls-certificate", "cert", "tls", None, 0, 0, false, "needs-review"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.action) + " " + c.kind + " " + c.source + " " + std::to_string(c.existing));
        Workspace fresh = test::memory_workspace();
        // After the swap the previous workspace sits in the local variable and is released at the
        // end of the iteration, so each case starts from an empty database.
        std::swap(ws, fresh);
        std::int64_t existing = 0;
        const bool is_site = std::string_view(c.kind) == "public-endpoint";
        if (c.existing != None)
            existing = is_site ? add_site("https://SHOP.example.com:443", c.existing == Archived)
                               : add_domain(std::string("API.") + c.value + ".");
        if (c.existing != None && !is_site) {
            // Match apart from a trailing dot and case: rename to the observed name's other spelling.
            Details d;
            d.name = std::string(c.value) + ".";
            for (auto& ch : d.name)
                ch = static_cast<char>(std::toupper(ch));
            d.notes = "mine";
            // Updating in place keeps the id that the link is later compared with. For
            // "api.example.com" the stored name is now "API.EXAMPLE.COM.".
            ASSERT_TRUE(db::execute(db(), "UPDATE operational_inventory SET data=?1 WHERE id=?2",
                                    serialize_details(d).value(), existing));
        }
        // The snapshot and counts must follow the setup of the existing asset, otherwise that
        // asset would be taken for a result of the review.
        const auto before = inventory();
        const auto d0 = domains(), s0 = sites();
        const auto id = observe(c.kind, c.value, c.source);
        // Without a key the review has to find a matching asset by itself or create one.
        auto r = apply_discovery_review(db(), id, c.action, std::nullopt);
        ASSERT_TRUE(r) << r.error().message();
        EXPECT_EQ(domains() - d0, c.new_domains);
        EXPECT_EQ(sites() - s0, c.new_sites);
        EXPECT_EQ(status_of(id), c.state);
        // One history row is expected even for "reopen", where the status is "needs-review" both
        // before and after.
        EXPECT_EQ(history_of(id), 1);
        if (!c.linked) {
            EXPECT_EQ(link_of(id), "");
        } else if (c.existing != None) {
            EXPECT_EQ(link_of(id), std::string(is_site ? "site:" : "domain:") + std::to_string(existing));
            EXPECT_EQ(inventory(), before);  // the existing asset is untouched
        } else {
            // Nothing existed before in this case, so the highest id in the table belongs to the
            // asset the confirmation created.
            EXPECT_EQ(link_of(id), std::string(is_site ? "site:" : "domain:") +
                                       std::to_string(count(db(), is_site ? "SELECT MAX(id) FROM sites"
                                                                          : "SELECT MAX(id) FROM operational_inventory")));
        }
        // The whole record is compared: apart from name and notes, its fields must keep their
        // defaults.
        if (c.new_domains)
            EXPECT_EQ(parse_details(text(db(), "SELECT data FROM operational_inventory ORDER BY id DESC LIMIT 1")).value(),
                      (Details{.name = c.value, .notes = kConfirmedDomainNotes}));
        // A confirmed site takes the URL as its name as well. The expected text ends in "|"
        // because the tags are empty.
        if (c.new_sites)
            EXPECT_EQ(text(db(), "SELECT name||'|'||url||'|'||environment||'|'||status||'|'||purpose||'|'||tags "
                                 "FROM sites ORDER BY id DESC LIMIT 1"),
                      "https://shop.example.com/|https://shop.example.com/|Unspecified|Recorded|Confirmed from "
                      "Discovery|");
    }
}

TEST_F(DiscoveryReview, RepeatsRelinksAndSecondConfirmations)
{
    // Same name from two sources gives two observations. The first confirmation creates the domain
    // and the second finds it, so both end up on one asset.
    const auto first = observe("subdomain-candidate", "api.example.com", "sitemap");
    const auto second = observe("subdomain-candidate", "api.example.com", "tls-san");
    ASSERT_TRUE(apply_discovery_review(db(), first, "confirm", std::nullopt));
    ASSERT_TRUE(apply_discovery_review(db(), second, "confirm", std::nullopt));
    EXPECT_EQ(domains(), 1);
    EXPECT_EQ(link_of(first), link_of(second));

    // Confirming again without a key writes nothing at all.
    ASSERT_TRUE(apply_discovery_review(db(), first, "confirm", std::nullopt));
    EXPECT_EQ(history_of(first), 1);

    // With a key it relinks and records confirmed -> confirmed.
    const auto other = add_domain("API.example.com.");
    // This second record has the same name apart from capitals and the final dot. A key is
    // accepted only for a matching asset, so an unrelated domain could not be used for the relink.
    const auto key = "domain:" + std::to_string(other);
    ASSERT_TRUE(apply_discovery_review(db(), first, "confirm", key));
    EXPECT_EQ(link_of(first), key);
    EXPECT_EQ(history_of(first), 2);
    EXPECT_EQ(text(db(), "SELECT previous_status||'>'||status FROM discovery_reviews ORDER BY id DESC LIMIT 1"),
              "confirmed>confirmed");

    // Ignoring keeps the link; ignoring twice still adds history.
    ASSERT_TRUE(apply_discovery_review(db(), first, "ignore", std::nullopt));
    ASSERT_TRUE(apply_discovery_review(db(), first, "ignore", std::nullopt));
    // Two rows from the confirmations plus two from the ignores.
    EXPECT_EQ(history_of(first), 4);
    EXPECT_EQ(link_of(first), key);
    // The two observations now link to different domains, so finding this key at the back shows
    // that the page lists the older observation last.
    auto page = load_discovery_page(db(), {}).value();
    EXPECT_EQ(page.observations.back().linked_asset, key);
    EXPECT_TRUE(page.observations.back().review_history.find(" UTC | confirmed -> ignored") != std::string::npos);
}

TEST_F(DiscoveryReview, RefusalsLeaveTheWorkspaceAsBefore)
{
    // Neither of these two fits the other: the key built below names a real domain, but not the
    // one observed here, and must be refused for it.
    const auto domain = observe("subdomain-candidate", "api.example.com", "sitemap");
    const auto renamed = add_domain("old.example.com");
    const auto existing_key = "domain:" + std::to_string(renamed);
    const auto matched = observe("subdomain-candidate", "old.example.com", "sitemap");

    // An empty message means that just the refusal is checked, not its wording.
    struct Case {
        const char* name;
        std::int64_t id;
        std::string action;
        std::optional<std::string> key;
        std::string message;
    };
    const std::string not_matching =
        "Import data is invalid: Select an existing asset with the same domain or URL identity. No asset was changed.";
    // An empty key is not the same as no key: nullopt lets the review choose, "" is refused as a
    // selection that does not match. Observed names must already be in plain form, so a capital or
    // trailing dot is an error here, although both are ignored in stored names. The observe calls
    // run while the list is built, before the first review.
    std::vector<Case> cases = {
        {"unknown action", domain, "approve", std::nullopt, "Import data is invalid: Unknown discovery review action"},
        {"empty link key", domain, "confirm", std::string(), not_matching},
        {"key of another asset", domain, "confirm", existing_key, not_matching},
        {"missing observation", 999, "confirm", std::nullopt, ""},
        {"capital letter", observe("subdomain-candidate", "Api.example.com"), "confirm", std::nullopt,
         "Import data is invalid: Invalid domain candidate"},
        {"trailing dot", observe("domain", "example.com."), "confirm", std::nullopt,
         "Import data is invalid: Invalid domain candidate"},
        {"port", observe("domain", "example.com:8443"), "confirm", std::nullopt,
         "Import data is invalid: Invalid domain candidate"},
        {"address", observe("domain", "198.51.100.1"), "confirm", std::nullopt,
         "Import data is invalid: Invalid domain candidate"},
        {"private page", observe("public-endpoint", "http://10.0.0.8/"), "confirm", std::nullopt,
         "Import data is invalid: Invalid public URL candidate"},
    };
    for (const auto& c : cases) {
        // Taken again for each case, so a failure points at the case that changed something.
        const auto before = inventory();
        const auto reviews = count(db(), "SELECT COUNT(*) FROM discovery_reviews");
        auto r = apply_discovery_review(db(), c.id, c.action, c.key);
        ASSERT_FALSE(r) << c.name;
        if (!c.message.empty())
            EXPECT_EQ(r.error().message(), c.message) << c.name;
        EXPECT_EQ(inventory(), before) << c.name;
        EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM discovery_reviews"), reviews) << c.name;
        // No confirmation has succeeded in this test, so the link table must be empty, not merely
        // unchanged.
        EXPECT_EQ(count(db(), "SELECT COUNT(*) FROM discovery_asset_links"), 0) << c.name;
    }

    // A domain renamed away no longer matches its old key.
    Details d;
    // The id in the key stays valid, but the key is checked against the name stored now:
    // "old.example.com" was observed and the record says "new.example.com".
    d.name = "new.example.com";
    ASSERT_TRUE(db::execute(db(), "UPDATE operational_inventory SET data=?1 WHERE id=?2", serialize_details(d).value(),
                            renamed));
    EXPECT_EQ(apply_discovery_review(db(), matched, "confirm", existing_key).error().message(), not_matching);
}

TEST_F(DiscoveryReview, InventoryLimitOnlyStopsNewDomains)
{
    const auto existing = add_domain("known.example.com");
    // Fills the table up to the limit: with one domain present the condition is i <= 4999, which
    // adds 4999 rows and gives 5000. The filler has kind 0, which shows that the limit counts all
    // inventory records and not just domains.
    ASSERT_TRUE(db::execute(db(), "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<5000) "
                                  "INSERT INTO operational_inventory(kind,data) SELECT 0,'{}' FROM n "
                                  "WHERE i <= 5000 - (SELECT COUNT(*) FROM operational_inventory)"));
    ASSERT_EQ(count(db(), "SELECT COUNT(*) FROM operational_inventory"), 5000);
    const auto fresh = observe("subdomain-candidate", "new.example.com", "sitemap");
    EXPECT_EQ(apply_discovery_review(db(), fresh, "confirm", std::nullopt).error().message(),
              "Import data is invalid: Inventory is limited to 5000 records");
    EXPECT_EQ(status_of(fresh), "needs-review");
    // At the same full table this confirmation succeeds, since it links the existing domain and
    // inserts nothing.
    const auto known = observe("subdomain-candidate", "known.example.com", "sitemap");
    ASSERT_TRUE(apply_discovery_review(db(), known, "confirm", std::nullopt));
    EXPECT_EQ(link_of(known), "domain:" + std::to_string(existing));
}

TEST_F(DiscoveryReview, DamagedMatchedDocumentRefusesTheReview)
{
    // Two ways to be damaged under the observed name: the first text lacks its closing brace, the
    // second is valid JSON whose tags are a number.
    ASSERT_TRUE(db::execute(db(), "INSERT INTO operational_inventory(kind,data) VALUES(1,?1)",
                            "{\"name\":\"bad.example.com\""));
    ASSERT_TRUE(db::execute(db(), "INSERT INTO operational_inventory(kind,data) VALUES(1,?1)",
                            "{\"name\":\"bad.example.com\",\"tags\":7}"));
    const auto id = observe("subdomain-candidate", "bad.example.com", "sitemap");
    // Even "ignore", which needs no asset, is refused while a record with the observed name cannot
    // be read.
    auto r = apply_discovery_review(db(), id, "ignore", std::nullopt);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind, ErrorKind::Json);
    EXPECT_EQ(status_of(id), "needs-review");
}

TEST_F(DiscoveryReview, DomainsMatchByTheirStoredNameWhateverTheDocument)
{
    // A text that breaks off after its name, and the array form of a document.
    ASSERT_TRUE(db::execute(db(), "INSERT INTO operational_inventory(kind,data) VALUES(1,?1)",
                            "{\"name\":\"Bad.example.com.\",\"tags\":"));
    ASSERT_TRUE(db::execute(db(), "INSERT INTO operational_inventory(kind,data) VALUES(1,?1)",
                            "[\"listed.example.com\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\"]"));
    // Must be read before the next observe call, whose inserts would replace the connection's last
    // row id.
    const auto listed = sqlite3_last_insert_rowid(db());

    // The name is matched despite its capital and dot, so the unreadable rest leads to a Json
    // error. Treating it as no match would have added a second record for the same domain.
    const auto bad = observe("subdomain-candidate", "bad.example.com", "sitemap");
    auto r = apply_discovery_review(db(), bad, "confirm", std::nullopt);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().kind, ErrorKind::Json);
    EXPECT_EQ(domains(), 2);
    EXPECT_EQ(status_of(bad), "needs-review");

    // The array form has its name as the first element and is matched and linked like an object.
    const auto same = observe("subdomain-candidate", "listed.example.com", "sitemap");
    ASSERT_TRUE(apply_discovery_review(db(), same, "confirm", std::nullopt));
    EXPECT_EQ(domains(), 2);
    EXPECT_EQ(link_of(same), "domain:" + std::to_string(listed));

    // Other names pass both by.
    const auto other = observe("subdomain-candidate", "other.example.com", "sitemap");
    ASSERT_TRUE(apply_discovery_review(db(), other, "confirm", std::nullopt));
    // The two stored records plus the new one: a damaged record with a readable, different name
    // does not block an addition.
    EXPECT_EQ(domains(), 3);
}

// A stored domain whose document breaks off before its name, or is no JSON
// at all, may be any domain: confirming a domain as new is refused with that
// record named, and nothing is added. Where the name still reads (a cut
// array form), only that name is refused, as a damaged match.
TEST_F(DiscoveryReview, ADamagedDomainIsNeverAddedASecondTime)
{
    // name_read decides which of two refusals is expected and whether a different name may still
    // be added.
    struct Case {
        const char* name;
        std::string data;
        std::string name_read;  // empty: no name reads
    };
    // The number 7 is valid JSON, but not text, so it counts as no name. In the last two cases the
    // name can be read although the array is never closed.
    const Case cases[] = {
        {"cut before its name", "{\"nam", ""},
        {"cut before any member", "{", ""},
        {"other bytes", "\x01\x02 not a record", ""},
        {"the empty text", "", ""},
        {"a name that is no text", "{\"name\":7}", ""},
        {"a cut array form", "[\"www.example.com\"", "www.example.com"},
        {"an array form cut after its name", "[\"WWW.example.com.\",\"", "WWW.example.com."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool name_reads = !c.name_read.empty();
        ws = test::memory_workspace();
        ASSERT_TRUE(db::execute(db(), "INSERT INTO operational_inventory(kind,data) VALUES(1,?1)", c.data));
        // The id is part of the expected messages and has to be fetched before observe inserts
        // further rows.
        const std::string id = std::to_string(sqlite3_last_insert_rowid(db()));
        const std::string refused = "Stored domain #" + id + " cannot be read and may already be this domain, so "
                                    "nothing was added";

        const auto same = observe("subdomain-candidate", "www.example.com", "sitemap");
        auto r = apply_discovery_review(db(), same, "confirm", std::nullopt);
        EXPECT_EQ(r ? std::string("added") : r.error().message(),
                  name_reads ? "JSON data is invalid: stored domain #" + id + " (" + c.name_read + ") cannot be read"
                               : refused);
        // The one domain is the damaged record itself; the refusal also leaves no history and no
        // link.
        EXPECT_EQ(domains(), 1);
        EXPECT_EQ(status_of(same), "needs-review");
        EXPECT_EQ(history_of(same), 0);
        EXPECT_EQ(link_of(same), "");

        // Another name is new beside a name that reads, and unknown beside none.
        const auto other = observe("domain", "other.example.com", "dns");
        auto o = apply_discovery_review(db(), other, "confirm", std::nullopt);
        EXPECT_EQ(o ? std::string("added") : o.error().message(), name_reads ? "added" : refused);
        if (!name_reads) {
            // Only a confirmation adds anything: the other decisions stand.
            EXPECT_TRUE(apply_discovery_review(db(), other, "ignore", std::nullopt));
            EXPECT_EQ(status_of(other), "ignored");
        }
        // The damaged record remains in both cases; the second domain is the one just added.
        EXPECT_EQ(domains(), name_reads ? 2 : 1);
    }
}

// A stored domain that reads as JSON but not as a record (a name given twice,
// a name with blanks around it) is passed by the stored comparison of names:
// the finding it names is refused with that record named, never added again.
TEST_F(DiscoveryReview, ADomainThatDoesNotReadButNamesTheFindingIsRefused)
{
    // name_shown is the name after JSON decoding, with its blanks and capitals kept, since the
    // error message quotes it that way.
    struct Case {
        const char* name;
        std::string data;
        std::string name_shown;
    };
    const Case cases[] = {
        {"the name given twice", R"({"name":"other.example.com","name":"www.example.com"})", "www.example.com"},
        {"blanks around the name", R"({"name":" www.example.com "})", " www.example.com "},
        {"blanks, capitals and a dot", R"({"name":"\tWWW.Example.com. "})", "\tWWW.Example.com. "},
        {"an escaped name", R"({"name":"other.example.com","n\u0061me":"www.example.com"})", "www.example.com"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ws = test::memory_workspace();
        ASSERT_TRUE(db::execute(db(), "INSERT INTO operational_inventory(kind,data) VALUES(1,?1)", c.data));
        const std::string id = std::to_string(sqlite3_last_insert_rowid(db()));

        const auto same = observe("subdomain-candidate", "www.example.com", "sitemap");
        auto r = apply_discovery_review(db(), same, "confirm", std::nullopt);
        // The refusal has the wording of a damaged match, as the record's name was found to be the
        // observed one.
        EXPECT_EQ(r ? std::string("added") : r.error().message(),
                  "JSON data is invalid: stored domain #" + id + " (" + c.name_shown + ") cannot be read");
        EXPECT_EQ(domains(), 1);
        EXPECT_EQ(status_of(same), "needs-review");
        EXPECT_EQ(link_of(same), "");

        // A name the record does not hold is new.
        const auto other = observe("domain", "third.example.com", "dns");
        ASSERT_TRUE(apply_discovery_review(db(), other, "confirm", std::nullopt));
        // The malformed record stays and the new domain joins it, as its name could be read and
        // ruled out.
        EXPECT_EQ(domains(), 2);
    }
}
