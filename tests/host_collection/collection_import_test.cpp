// Matching a host collection against a workspace, the review texts, and the
// apply with its choices, its refusals and its all-or-nothing write.

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <optional>
#include <string>
#include <vector>

#include "host_collection/collection_apply.h"
#include "host_collection/collection_review.h"
#include "storage/sqlite.h"
#include "storage/workspace.h"

using namespace pelvo;

namespace {

// Builds a TCP listener from the values a case varies. Braces fill the Listener fields in their
// declared order, so reordering that struct would shift these values. The empty default version
// stands for nothing observed, which the review prints as "Not observed".
Listener tcp(std::uint16_t port, std::string bind, std::string name = "svc", std::string version = "")
{
    return Listener{std::move(name), port, "TCP", std::move(version), std::move(bind)};
}

// Wraps the listeners in one fixed host. The name "web-1", the system "linux" and the timestamp
// reappear word for word in the expected review texts, notes and server names below, so changing
// one here means changing those literals too.
Collection collection_at(std::string address, std::vector<Listener> listeners)
{
    return Collection{1, "web-1", "linux", std::move(address), "2025-03-01T08:00:00Z", std::move(listeners)};
}

// Gives each test its own workspace and seeds it with plain SQL, so the rows under test do not
// depend on the import code. Helpers that return a value use EXPECT, because gtest's ASSERT macros
// need a function returning void; a failed helper therefore records the failure and carries on.
class CollectionImport : public ::testing::Test {
protected:
    // Also called by hand inside a loop further down to get an empty workspace per case, so it has
    // to work when a workspace is already open.
    void SetUp() override
    {
        auto ws = open_demo_database();
        ASSERT_TRUE(ws.has_value());
        // emplace destroys the previous workspace before it moves the new one in. A sqlite3
        // pointer taken earlier from db() must not be kept across this.
        workspace.emplace(std::move(*ws));
    }
    sqlite3* db() { return workspace->db(); }

    // Inserts a server and returns its row id. The address is stored exactly as given, blanks and
    // letter case included, which the address test depends on.
    std::int64_t server(const std::string& name, const std::string& address, bool hidden = false)
    {
        EXPECT_TRUE(db::execute(db(),
                                "INSERT INTO server_records(name,purpose,tags,ip_address,ports,environment,status) "
                                "VALUES(?1,'Web','',?2,'80','Production','Active')",
                                name, address)
                        .has_value());
        const std::int64_t id = sqlite3_last_insert_rowid(db());
        // A server counts as hidden through a non-null archived_at, whereas a service has a hidden
        // flag of its own.
        if (hidden)
            EXPECT_TRUE(db::execute(db(), "UPDATE server_records SET archived_at=CURRENT_TIMESTAMP WHERE id=?1", id)
                            .has_value());
        return id;
    }
    // Stores a service as serialized details of kind 0, links it to its server and marks it
    // verified. The verified date gives later tests something to lose: if it is gone after an
    // apply, the stored record was really changed.
    std::int64_t service(std::int64_t server_id, Details d, bool hidden = false)
    {
        auto data = serialize_details(d);
        EXPECT_TRUE(data.has_value());
        EXPECT_TRUE(db::execute(db(), "INSERT INTO operational_inventory(kind,data,hidden) VALUES(0,?1,?2)", *data,
                                hidden)
                        .has_value());
        // Read before the hosting link is inserted, since a further insert on this connection can
        // move the last row id.
        const std::int64_t id = sqlite3_last_insert_rowid(db());
        EXPECT_TRUE(
            db::execute(db(), "INSERT INTO operational_hosts(inventory_id,server_id) VALUES(?1,?2)", id, server_id)
                .has_value());
        // Checked once hosted: a new hosting link takes the check back.
        EXPECT_TRUE(db::execute(db(), "UPDATE operational_inventory SET verified_at='2025-01-01' WHERE id=?1", id)
                        .has_value());
        return id;
    }
    // Sets the fields that matching and replacing look at and leaves the rest at their defaults.
    // An empty address, transport or version means that nothing was recorded.
    static Details details(std::string name, std::string ports, std::string address = "", std::string transport = "",
                           std::string version = "")
    {
        Details d;
        d.name = std::move(name);
        d.ports = std::move(ports);
        d.address = std::move(address);
        d.transport = std::move(transport);
        d.version = std::move(version);
        return d;
    }
    // Reads a service back through the same parser the program uses. On a failed parse it returns
    // empty details, so the comparison in the test fails as well.
    Details stored(std::int64_t id)
    {
        auto text = db::query_text(db(), "SELECT data FROM operational_inventory WHERE id=?1", id);
        EXPECT_TRUE(text.has_value() && text->has_value());
        auto d = parse_details(text->value_or(""));
        EXPECT_TRUE(d.has_value());
        return d.value_or(Details{});
    }
    // Gives the verification date, or nullopt when the column is NULL, meaning the check was taken
    // back.
    std::optional<std::string> verified(std::int64_t id)
    {
        return db::query_text(db(), "SELECT verified_at FROM operational_inventory WHERE id=?1", id).value();
    }
    // Falls back to -1 when the query yields no value, which can't be mistaken for a real row
    // count.
    std::int64_t count(const char* sql) { return db::query_int64(db(), sql).value().value_or(-1); }
    // Copies the whole main database as bytes. Comparing two images shows a write to any table,
    // without the test having to know which tables an apply touches.
    std::vector<unsigned char> image()
    {
        sqlite3_int64 size = 0;
        // With flags 0 SQLite returns a buffer of its own making that the caller owns, hence the
        // copy into the vector and the sqlite3_free.
        unsigned char* data = sqlite3_serialize(db(), "main", &size, 0);
        std::vector<unsigned char> bytes(data, data + size);
        sqlite3_free(data);
        return bytes;
    }
    // Previews a collection that is expected to be accepted. On a refusal it records the message
    // and returns an empty preview; tests about refusals call preview_host_collection directly.
    CollectionPreview preview(Collection c)
    {
        auto p = preview_host_collection(db(), std::move(c));
        // The error may be read only when there is no value, so the condition guards the call to
        // error().
        EXPECT_TRUE(p.has_value()) << (p ? "" : p.error().message());
        return p.value_or(CollectionPreview{});
    }

    // Empty until SetUp has run, and db() dereferences it unchecked.
    std::optional<Workspace> workspace;
};

}  // namespace

TEST_F(CollectionImport, TheHostIsFoundByItsExactAddressOnly)
{
    server("exact", "10.0.0.5");
    server("blank", "10.0.0.6 ");
    server("v6", "2001:DB8::1");
    server("hidden", "10.0.0.7", true);
    server("twin-a", "10.0.0.8");
    // One twin is visible and one hidden, yet the expected refusal is the one for a shared
    // address: hidden servers count as duplicates too.
    server("twin-b", "10.0.0.8", true);
    struct Case {
        const char* address;
        std::optional<std::string> name;  // none: a new server
        const char* refusal;
    };
    const Case cases[] = {
        {"10.0.0.5", "exact", nullptr},
        {"10.0.0.6", std::nullopt, nullptr},
        {"2001:db8::1", std::nullopt, nullptr},
        {"10.0.0.9", std::nullopt, nullptr},
        {"10.0.0.7", std::nullopt, kCollectionServerHiddenText},
        {"10.0.0.8", std::nullopt, kCollectionServersSharedText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        auto found = find_collection_server(db(), collection_at(c.address, {}));
        if (c.refusal) {
            ASSERT_FALSE(found.has_value());
            // message() puts the error's general wording before the refusal, while the text member
            // used in other tests holds the refusal alone.
            EXPECT_EQ(found.error().message(), std::string("Import data is invalid: ") + c.refusal);
            continue;
        }
        ASSERT_TRUE(found.has_value());
        // Two layers: the outer result tells whether the lookup was accepted, the inner optional
        // whether a server was found.
        EXPECT_EQ(found->has_value(), c.name.has_value());
        if (*found && c.name)
            EXPECT_EQ((*found)->name, *c.name);
    }
}

TEST_F(CollectionImport, ListenersMatchServicesByPortTransportAndAddress)
{
    const auto host = server("web-1", "10.0.0.5");
    const auto ssh = service(host, details("ssh", "22"));
    // The port field must be the single port. "22, 2222" matches neither number; if it did, port
    // 22 on "*" would find two services and be refused.
    service(host, details("multi", "22, 2222", "10.0.0.5"));
    service(host, details("dns", "53", "", "UDP"));
    service(host, details("elsewhere", "8080", "10.0.0.99", "TCP"));
    const auto https = service(host, details("https", "443", "10.0.0.5", "TCP"));
    // "Unspecified" goes with a TCP listener just as an empty transport does, while the UDP
    // service on port 53 does not.
    const auto admin = service(host, details("admin", "9000", "10.0.0.5", "Unspecified"));
    const ServerMatch matched = find_collection_server(db(), collection_at("10.0.0.5", {})).value();
    ASSERT_TRUE(matched.has_value());
    struct Case {
        Listener listener;
        std::optional<std::int64_t> service;
    };
    const Case cases[] = {
        {tcp(22, "*"), ssh},
        {tcp(22, "10.0.0.5"), std::nullopt},  // an empty address is the wildcard's only
        {tcp(2222, "*"), std::nullopt},
        {tcp(53, "*"), std::nullopt},
        {tcp(8080, "*"), std::nullopt},
        {tcp(443, "*"), https},
        {tcp(443, "10.0.0.5"), https},
        {tcp(443, "10.0.0.6"), std::nullopt},
        {tcp(9000, "*"), admin},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.listener.port) + " " + c.listener.bind);
        auto m = match_collection_listener(db(), matched, c.listener);
        ASSERT_TRUE(m.has_value()) << m.error().message();
        EXPECT_EQ(m->has_value() ? std::optional((*m)->id) : std::nullopt, c.service);
    }
    // A new host matches nothing, whatever the inventory holds.
    auto none = match_collection_listener(db(), std::nullopt, tcp(22, "*"));
    ASSERT_TRUE(none.has_value());
    EXPECT_FALSE(none->has_value());
}

// Port 22 on "*" fits both service a, which has no address, and service b, which has the server's
// address, so the choice is ambiguous. The hidden service on port 80 is still matched and refused,
// not passed over as if the listener were new.
TEST_F(CollectionImport, AmbiguousHiddenOrUnreadableServicesRefuseTheReview)
{
    const auto host = server("web-1", "10.0.0.5");
    service(host, details("a", "22"));
    service(host, details("b", "22", "10.0.0.5"));
    service(host, details("hidden", "80"), true);
    struct Case {
        Listener listener;
        const char* refusal;
    };
    const Case cases[] = {{tcp(22, "*"), kCollectionServicesSharedText}, {tcp(80, "*"), kCollectionServiceHiddenText}};
    for (const auto& c : cases) {
        // The harmless 8080 listener comes first to show that one refused listener refuses the
        // whole preview, even after another has gone through.
        auto p = preview_host_collection(db(), collection_at("10.0.0.5", {tcp(8080, "*"), c.listener}));
        ASSERT_FALSE(p.has_value());
        EXPECT_EQ(p.error().text, c.refusal);
    }
    // Any stored service of the server that does not read refuses as JSON.
    const auto bad = service(host, details("x", "1"));
    ASSERT_TRUE(db::execute(db(), "UPDATE operational_inventory SET data='{' WHERE id=?1", bad).has_value());
    auto p = preview_host_collection(db(), collection_at("10.0.0.5", {tcp(8080, "*")}));
    ASSERT_FALSE(p.has_value());
    EXPECT_EQ(p.error().message(), "JSON data is invalid");
}

// Item 0 is the server and item n is listener n-1, in the labels and in the review text alike.
TEST_F(CollectionImport, ReviewTextsShowRecordedAgainstObserved)
{
    const auto host = server("old-name", "10.0.0.5");
    service(host, details("OpenSSH", "22", "", "", ""));
    auto known = preview(collection_at("10.0.0.5", {tcp(22, "*", "sshd", "9.2"), tcp(80, "10.0.0.5", "nginx")}));
    EXPECT_EQ(collection_item_labels(known.collection),
              (std::vector<std::string>{"Server", "TCP 22 \u2022 *", "TCP 80 \u2022 10.0.0.5"}));
    EXPECT_EQ(build_collection_review_text(db(), known, 0).value(),
              "web-1 (linux) \u2022 10.0.0.5 \u2022 collected 2025-03-01T08:00:00Z\nServer name: old-name\n"
              "Observed name: web-1\nAddress: 10.0.0.5\nOnly checked fields replace existing values. Other fields, "
              "notes, credentials and relationships are preserved. Missing listeners are never deleted.");
    // The matched service has an empty recorded version, so nothing is printed before the arrow
    // and two spaces remain. An unmatched listener prints "Not recorded" in that place instead.
    EXPECT_EQ(build_collection_review_text(db(), known, 1).value(),
              "TCP 22 \u2022 bind *\nName: OpenSSH \u2192 sshd\nVersion:  \u2192 9.2\n"
              "Default: retain existing fields. Choose each replacement explicitly.\n"
              "Collection is evidence of a local listener, not proof of external reachability or health.");
    EXPECT_EQ(build_collection_review_text(db(), known, 2).value(),
              "TCP 80 \u2022 bind 10.0.0.5\nName: New service \u2192 nginx\nVersion: Not recorded \u2192 Not observed\n"
              "New listener will be added as pending confirmation.\n"
              "Collection is evidence of a local listener, not proof of external reachability or health.");
    // Two listeners make items 0 to 2 valid, and 3 is the first index past the end.
    EXPECT_FALSE(build_collection_review_text(db(), known, 3).has_value());

    auto fresh = preview(collection_at("10.0.0.99", {}));
    EXPECT_EQ(collection_item_labels(fresh.collection), std::vector<std::string>{"Server"});
    // The line breaks on both sides make this match a whole line of the text.
    EXPECT_NE(build_collection_review_text(db(), fresh, 0).value().find("\nServer name: New server\n"),
              std::string::npos);
}

// Follows an apply for an address that no server has, through the server row, its custom values,
// its services and the saved collection.
TEST_F(CollectionImport, ANewHostBecomesAServerWithPendingServices)
{
    server("before", "10.0.0.1");
    // Three columns, of which one should give the new server a value: Rack is visible with a real
    // default, Blank has only spaces, and Gone is hidden by the update that follows.
    ASSERT_TRUE(db::execute(db(), "INSERT INTO server_custom_columns(name,value_type,default_value) VALUES"
                                  "('Rack','text','R1'),('Blank','text','  '),('Gone','text','G')")
                    .has_value());
    ASSERT_TRUE(db::execute(db(), "UPDATE server_custom_columns SET hidden_at=CURRENT_TIMESTAMP WHERE name='Gone'")
                    .has_value());
    auto p = preview(collection_at("10.0.0.5", {tcp(443, "*", "nginx", "1.24"), tcp(8080, "10.0.0.6", "app")}));
    ASSERT_TRUE(apply_host_collection(db(), p).has_value());

    auto st = db::Statement::prepare(db(), "SELECT id,name,ip_address,ports,environment,status,purpose,tags,position "
                                           "FROM server_records WHERE ip_address='10.0.0.5'");
    ASSERT_TRUE(st.has_value());
    ASSERT_TRUE(st->step().value());
    const std::int64_t id = st->int64(0);
    EXPECT_EQ(st->text(1), "web-1");
    // The server row gets port 22 although the listeners are on 443 and 8080; it is not filled
    // from the collection.
    EXPECT_EQ(st->text(3), "22");
    EXPECT_EQ(st->text(4), "Unspecified");
    EXPECT_EQ(st->text(5), "Recorded");
    EXPECT_EQ(st->text(6), "Read-only host collection");
    EXPECT_EQ(st->text(7), "");
    // One server is stored already, so the new one is expected at position 1.
    EXPECT_EQ(st->int64(8), 1);
    EXPECT_EQ(db::query_text(db(), "SELECT group_concat(c.name||'='||v.value) FROM server_custom_values v "
                                   "JOIN server_custom_columns c ON c.id=v.column_id WHERE v.server_id=?1",
                             id)
                  .value(),
              "Rack=R1");

    // The two listeners, then the SSH service its port 22 asks for.
    std::vector<Details> services;
    // The third column is 1 when no verification is recorded: services made by an import start
    // unchecked.
    auto rows = db::Statement::prepare(db(), "SELECT i.data,i.hidden,i.verified_at IS NULL FROM operational_inventory i "
                                             "JOIN operational_hosts h ON h.inventory_id=i.id WHERE h.server_id=?1 "
                                             "ORDER BY i.id");
    rows->bind(1, id);
    while (rows->step().value()) {
        services.push_back(parse_details(rows->text(0)).value());
        EXPECT_EQ(rows->int64(1), 0);
        EXPECT_EQ(rows->int64(2), 1);
    }
    ASSERT_EQ(services.size(), 3u);
    // The expected record comes from the function under test, so the literal checks after it are
    // needed to pin down what that function fills in.
    Details nginx = new_collection_service(p.collection, p.collection.services[0]);
    EXPECT_EQ(services[0], nginx);
    // A bind of "*" can't serve as an address to connect to, so the host's address is recorded.
    // The second listener keeps its own bind, 10.0.0.6.
    EXPECT_EQ(nginx.address, "10.0.0.5");
    EXPECT_EQ(nginx.notes, "Read-only linux collection at 2025-03-01T08:00:00Z. Bind: *. Review reachability before "
                           "connecting.");
    EXPECT_TRUE(nginx.pending_confirmation);
    EXPECT_EQ(nginx.transport, "TCP");
    EXPECT_EQ(nginx.ports, "443");
    EXPECT_EQ(services[1].address, "10.0.0.6");
    EXPECT_EQ(services[2].ports, "22");

    // The collection is stored under a key ending in the host's address, in exactly its serialized
    // form.
    EXPECT_EQ(db::query_text(db(), "SELECT value FROM app_settings WHERE key='host_collection:10.0.0.5'").value(),
              serialize_collection(p.collection).value());
}

// Without a listener on 22 a new server gets an extra SSH service. Here the collected one takes
// that place, so the total is 1 and not 2.
TEST_F(CollectionImport, ACollectedPort22CoversTheDefaultSshService)
{
    auto p = preview(collection_at("10.0.0.5", {tcp(22, "*", "sshd")}));
    ASSERT_TRUE(apply_host_collection(db(), p).has_value());
    EXPECT_EQ(count("SELECT count(*) FROM operational_inventory"), 1);
}

// The choices use the item numbering of the review: entry 0 is the server, entry n listener n-1.
// Each holds a name flag and a version flag, both off unless set.
TEST_F(CollectionImport, ChoicesReplaceOnlyWhatWasTicked)
{
    const auto host = server("old-name", "10.0.0.5");
    const auto ssh = service(host, details("OpenSSH", "22", "", "", "8.0"));
    const auto web = service(host, details("web", "80", "", "", "1.0"));
    const auto same = service(host, details("same", "443", "", "", "2.0"));
    auto untouched = preview(collection_at("10.0.0.5", {tcp(22, "*", "sshd", "9.2"), tcp(80, "*", "nginx", ""),
                                                        tcp(443, "*", "same", "2.0")}));
    // Nothing ticked: names and versions stay, and a record rewritten to the
    // same text keeps its verification.
    ASSERT_TRUE(apply_host_collection(db(), untouched).has_value());
    EXPECT_EQ(db::query_text(db(), "SELECT name FROM server_records WHERE id=?1", host).value(), "old-name");
    EXPECT_EQ(stored(ssh).name, "OpenSSH");
    EXPECT_EQ(verified(ssh), "2025-01-01");

    // The first apply has written to the database, so the second starts from a new preview of the
    // state it left behind.
    auto ticked = preview(untouched.collection);
    ticked.choices[0] = {true, true};   // rename the server; its version box means nothing
    ticked.choices[1] = {true, true};   // sshd 9.2
    ticked.choices[2] = {false, true};  // no version observed: the recorded one stays
    ticked.choices[3] = {true, true};   // the same values: nothing changes
    ASSERT_TRUE(apply_host_collection(db(), ticked).has_value());
    EXPECT_EQ(db::query_text(db(), "SELECT name FROM server_records WHERE id=?1", host).value(), "web-1");
    EXPECT_EQ(stored(ssh).name, "sshd");
    EXPECT_EQ(stored(ssh).version, "9.2");
    // A real change of the details takes the verification back. The other two services had boxes
    // ticked as well, but their stored values stay the same and so does their date.
    EXPECT_EQ(verified(ssh), std::nullopt);
    EXPECT_EQ(stored(web).name, "web");
    EXPECT_EQ(stored(web).version, "1.0");
    EXPECT_EQ(verified(web), "2025-01-01");
    EXPECT_EQ(verified(same), "2025-01-01");
}

// The service has the server's address, so the wildcard listener and the address listener both
// match it. The second replacement must build on the result of the first: starting from the
// reviewed record would bring back the name "OpenSSH" when it writes version 9.3.
TEST_F(CollectionImport, TwoListenersOfOneServiceBothKeepTheirReplacements)
{
    const auto host = server("web-1", "10.0.0.5");
    const auto ssh = service(host, details("OpenSSH", "22", "10.0.0.5", "TCP", "8.0"));
    auto p = preview(collection_at("10.0.0.5", {tcp(22, "*", "sshd", "9.2"), tcp(22, "10.0.0.5", "sshd-v4", "9.3")}));
    p.choices[1] = {true, false};  // the name from the wildcard listener
    p.choices[2] = {false, true};  // the version from the address listener
    ASSERT_TRUE(apply_host_collection(db(), p).has_value());
    EXPECT_EQ(stored(ssh).name, "sshd");
    EXPECT_EQ(stored(ssh).version, "9.3");
    // Searches the serialized text for port 22, so a second service made for either listener would
    // raise the count to 2.
    EXPECT_EQ(count("SELECT count(*) FROM operational_inventory WHERE data LIKE '%\"ports\":\"22\"%'"), 1);
}

// Most of these changes touch server 2, which the collection doesn't match, and one adds an
// unhosted record of another kind. They refuse all the same: the apply compares the wider set of
// assets, not just the rows it would write. Environment, status and ports of a server lie outside
// that comparison.
TEST_F(CollectionImport, ChangesAfterTheReviewRefuseTheApplyAndWriteNothing)
{
    // Ids are the same in every fresh workspace: web-1 1, other 2, ssh 1.
    struct Change {
        const char* what;
        const char* sql;
        bool refuses;
    };
    const Change changes[] = {
        {"server renamed", "UPDATE server_records SET name='x' WHERE id=2", true},
        {"server purpose", "UPDATE server_records SET purpose='p' WHERE id=2", true},
        {"server tags", "UPDATE server_records SET tags='t' WHERE id=2", true},
        {"server address", "UPDATE server_records SET ip_address='10.9.9.9' WHERE id=2", true},
        {"server hidden", "UPDATE server_records SET archived_at='2025-01-01' WHERE id=2", true},
        {"service edited", "UPDATE operational_inventory SET data=replace(data,'\"ssh\"','\"SSH\"') WHERE id=1", true},
        {"service hidden", "UPDATE operational_inventory SET hidden=1 WHERE id=1", true},
        {"domain added", "INSERT INTO operational_inventory(kind,data) VALUES(1,'{}')", true},
        {"hosting moved", "UPDATE operational_hosts SET server_id=2", true},
        {"environment", "UPDATE server_records SET environment='Test' WHERE id=2", false},
        {"status and ports", "UPDATE server_records SET status='Retired',ports='80,443' WHERE id=2", false},
    };
    for (const auto& c : changes) {
        SCOPED_TRACE(c.what);
        // A new workspace per case keeps one change from leaking into the next and makes the
        // literal ids in the SQL hold. The order of the inserts below matters for the same reason.
        SetUp();
        ASSERT_EQ(server("web-1", "10.0.0.5"), 1);
        ASSERT_EQ(service(1, details("ssh", "22")), 1);
        ASSERT_EQ(server("other", "10.0.0.9"), 2);
        // The preview has to come before the change, or it would already include it and there
        // would be nothing to refuse.
        auto p = preview(collection_at("10.0.0.5", {tcp(22, "*", "sshd"), tcp(80, "*", "web")}));
        ASSERT_TRUE(db::exec(db(), c.sql).has_value());
        // Taken after the change, so a difference later on can only come from the apply.
        const auto before = image();
        auto applied = apply_host_collection(db(), p);
        if (c.refuses) {
            ASSERT_FALSE(applied.has_value());
            EXPECT_EQ(applied.error().message(), std::string("Import data is invalid: ") + kCollectionAssetsChangedText);
            EXPECT_EQ(image(), before);
        } else {
            // gtest evaluates the streamed message only when the check fails, so error() is not
            // called on a success.
            EXPECT_TRUE(applied.has_value()) << applied.error().message();
        }
    }
}

// Fills the inventory to 4999 records. Two listeners would make 5001, over the limit of 5000,
// though the first would still fit. The apply must therefore undo whatever it has written, the new
// server included.
TEST_F(CollectionImport, TheInventoryLimitRollsBackTheWholeCollection)
{
    ASSERT_TRUE(db::exec(db(), "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<4999) "
                               "INSERT INTO operational_inventory(kind,data) SELECT 1,'{}' FROM n")
                    .has_value());
    auto p = preview(collection_at("10.0.0.5", {tcp(22, "*"), tcp(80, "*")}));
    const auto before = image();
    auto applied = apply_host_collection(db(), p);
    ASSERT_FALSE(applied.has_value());
    EXPECT_EQ(applied.error().text, kCollectionInventoryLimitText);
    EXPECT_EQ(image(), before);
    EXPECT_EQ(count("SELECT count(*) FROM server_records"), 0);

    // One slot is enough for one new listener; the server's port 22 is then
    // covered by it, so the sync asks for nothing more.
    auto one = preview(collection_at("10.0.0.5", {tcp(22, "*")}));
    ASSERT_TRUE(apply_host_collection(db(), one).has_value());
    EXPECT_EQ(count("SELECT count(*) FROM operational_inventory"), 5000);
}

// A second import of the same host must find what the first one made. The wildcard listener on 22
// was stored with the host's address and the one on 80 with its own bind, and both match again
// under the usual rules.
TEST_F(CollectionImport, ApplyingTheSameCollectionAgainMatchesWhatTheFirstMade)
{
    const auto c = collection_at("10.0.0.5", {tcp(22, "*", "sshd"), tcp(80, "10.0.0.5", "web")});
    ASSERT_TRUE(apply_host_collection(db(), preview(c)).has_value());
    const auto records = count("SELECT count(*) FROM operational_inventory");
    auto again = preview(c);
    // This local hides the fixture's server() helper for the rest of the test.
    auto server = find_collection_server(db(), again.collection).value();
    ASSERT_TRUE(server.has_value());
    const auto matches = match_collection_listeners(db(), server, again.collection);
    ASSERT_TRUE(matches.has_value());
    for (const auto& m : *matches)
        EXPECT_TRUE(m.has_value());
    auto changed = c;
    // Only the time differs, so the apply should replace the saved collection without adding a
    // server or a service.
    changed.collected_at = "2025-04-01T08:00:00Z";
    ASSERT_TRUE(apply_host_collection(db(), preview(changed)).has_value());
    EXPECT_EQ(count("SELECT count(*) FROM operational_inventory"), records);
    EXPECT_EQ(count("SELECT count(*) FROM server_records"), 1);
    EXPECT_NE(db::query_text(db(), "SELECT value FROM app_settings WHERE key='host_collection:10.0.0.5'")
                  .value()
                  .value_or("")
                  .find("2025-04-01"),
              std::string::npos);
}
