/*
 * Matches a parsed host collection against the recorded servers and services and words the result
 * for review, without writing to the database. A preview takes a digest of the assets, finds the
 * server by address, then checks each listener against that server's services; ambiguous or hidden
 * matches come back as errors, not as guesses. The singular and plural listener matchers share one
 * rule, so a review text and the preview decide alike. Texts are built by matching again, so they
 * follow the current rows and not the preview's.
 */
#include "host_collection/collection_review.h"

#include <openssl/evp.h>
#include <sqlite3.h>

#include <array>
#include <memory>
#include <string_view>
#include <utility>

#include "storage/row_reader.h"
#include "storage/sqlite.h"

namespace pelvo {

namespace {

struct DigestFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};

// Feeds every value of every row of `sql` into the digest, each with its
// type and length so no two row lists read the same.
Status digest_rows(sqlite3* db, EVP_MD_CTX* digest, std::string_view sql)
{
    auto st = db::Statement::prepare(db, sql);
    if (!st)
        return fail(st.error());
    const auto feed = [digest](const void* data, std::size_t size) { EVP_DigestUpdate(digest, data, size); };
    // Writes a one-byte tag, an eight-byte length, then the bytes. Without the length, the
    // neighbouring texts "ab","c" and "a","bc" would feed the same bytes; with it they start with
    // lengths 2 and 1.
    const auto feed_value = [&](char tag, const void* data, std::uint64_t size) {
        feed(&tag, 1);
        std::array<unsigned char, 8> length{};
        // Low byte first: a size of 300 is written as 44, 1 and six zeros.
        for (int i = 0; i < 8; ++i)
            length[i] = static_cast<unsigned char>(size >> (8 * i));
        feed(length.data(), length.size());
        if (size > 0)
            feed(data, size);
    };
    auto walked = db::for_each_row(*st, [&](db::Statement& row) {
        sqlite3_stmt* s = row.get();
        for (int c = 0, n = sqlite3_column_count(s); c < n; ++c) {
            // The type is read before any text access, because SQLite leaves it undefined once a
            // value has been converted.
            const int type = sqlite3_column_type(s, c);
            if (type == SQLITE_NULL) {
                // NULL has its own tag, so it differs from an empty text, which is 't' with length
                // 0.
                feed_value('n', nullptr, 0);
            } else if (type == SQLITE_INTEGER) {
                const auto v = static_cast<std::uint64_t>(sqlite3_column_int64(s, c));
                feed_value('i', &v, sizeof v);
            } else if (type == SQLITE_BLOB) {
                const void* data = sqlite3_column_blob(s, c);
                feed_value('b', data, static_cast<std::uint64_t>(sqlite3_column_bytes(s, c)));
            } else {
                // This call comes before the byte count: for a float it makes the text form whose
                // length sqlite3_column_bytes then reports.
                const auto* data = sqlite3_column_text(s, c);
                feed_value(type == SQLITE_FLOAT ? 'f' : 't', data, static_cast<std::uint64_t>(sqlite3_column_bytes(s, c)));
            }
        }
        feed("\n", 1);
    });
    if (!walked)
        return walked;
    // Closes the list of one query, so a row ending the first list cannot read as the start of the
    // second. Neither this byte nor the row's newline is a value tag.
    feed("\f", 1);
    return {};
}

struct Candidate {
    std::int64_t id = 0;
    Details details;
    bool hidden = false;
};

// What listener matching needs from the database, read once so that many listeners can be compared
// without further queries.
struct ServerServices {
    std::string address;
    std::vector<Candidate> candidates;
};

Result<ServerServices> read_server_services(sqlite3* db, std::int64_t server_id)
{
    ServerServices out;
    // Hidden records are selected too, so that a listener matching one is refused and not taken
    // for a new service.
    auto st = db::Statement::prepare(db,
                                     "SELECT i.id,i.data,i.hidden FROM operational_inventory i JOIN operational_hosts h "
                                     "ON h.inventory_id=i.id WHERE i.kind=0 AND h.server_id=?1 ORDER BY i.id");
    if (!st)
        return fail(st.error());
    st->bind(1, server_id);
    auto walked = db::for_each_row(*st, [&](db::Statement& row) -> Status {
        auto details = parse_details(row.text(1));
        // One record whose details do not parse fails the whole read; skipping it could make its
        // listener look new.
        if (!details)
            return fail(details.error());
        out.candidates.push_back({row.int64(0), std::move(*details), row.int64(2) != 0});
        return {};
    });
    if (!walked)
        return fail(walked.error());
    auto address = db::query_text(db, "SELECT ip_address FROM server_records WHERE id=?1", server_id);
    if (!address)
        return fail(address.error());
    out.address = address->value_or("");
    return out;
}

bool matches(const Details& d, const Listener& l, const std::string& server_address)
{
    if (d.ports != std::to_string(l.port))
        return false;
    if (d.transport != "TCP" && d.transport != "Unspecified" && !d.transport.empty())
        return false;
    if (is_wildcard_bind(l.bind))
        return d.address == server_address || d.address.empty();
    return d.address == l.bind;
}

Result<ListenerMatch> match_in(const ServerServices& services, const Listener& listener)
{
    const Candidate* found = nullptr;
    for (const auto& c : services.candidates) {
        if (!matches(c.details, listener, services.address))
            continue;
        // A second match ends the search whether or not either record is hidden, so the shared
        // error takes precedence over the hidden one.
        if (found)
            return fail(AppError::invalid_import(kCollectionServicesSharedText));
        found = &c;
    }
    if (!found)
        return ListenerMatch{};
    if (found->hidden)
        return fail(AppError::invalid_import(kCollectionServiceHiddenText));
    // The details are copied because the same candidates serve the listeners that follow.
    return ListenerMatch{MatchedService{found->id, found->details}};
}

}  // namespace

Result<std::string> snapshot_collection_assets(sqlite3* db)
{
    std::unique_ptr<EVP_MD_CTX, DigestFree> digest(EVP_MD_CTX_new());
    if (!digest || EVP_DigestInit_ex(digest.get(), EVP_sha256(), nullptr) != 1)
        return fail(AppError::database(SQLITE_NOMEM, "digest unavailable"));
    if (auto r = digest_rows(db, digest.get(),
                             "SELECT id,name,ip_address,coalesce(archived_at,''),purpose,tags FROM server_records "
                             "ORDER BY id");
        !r)
        return fail(r.error());
    // The left join keeps records with no host, whose server_id is then fed as NULL. A record with
    // several hosts gives one row per link, so adding or removing a link changes the digest.
    if (auto r = digest_rows(db, digest.get(),
                             "SELECT i.id,i.data,i.hidden,h.server_id FROM operational_inventory i "
                             "LEFT JOIN operational_hosts h ON h.inventory_id=i.id ORDER BY i.id,h.server_id");
        !r)
        return fail(r.error());
    std::array<unsigned char, EVP_MAX_MD_SIZE> out{};
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(digest.get(), out.data(), &size) != 1)
        return fail(AppError::database(SQLITE_NOMEM, "digest unavailable"));
    // Raw SHA-256 bytes, 32 of them and possibly zeros, hence the explicit size; this is not
    // printable text.
    return std::string(reinterpret_cast<const char*>(out.data()), size);
}

Result<ServerMatch> find_collection_server(sqlite3* db, const Collection& collection)
{
    auto st = db::Statement::prepare(
        db, "SELECT id,name,archived_at IS NOT NULL FROM server_records WHERE ip_address=?1 ORDER BY id");
    if (!st)
        return fail(st.error());
    st->bind(1, collection.address);
    ServerMatch found;
    bool hidden = false;
    int rows = 0;
    auto walked = db::for_each_row(*st, [&](db::Statement& row) -> Status {
        if (++rows > 1)
            return fail(AppError::invalid_import(kCollectionServersSharedText));
        found = MatchedServer{row.int64(0), row.text(1)};
        hidden = row.int64(2) != 0;
        return {};
    });
    if (!walked)
        return fail(walked.error());
    // Checked after the walk, so two servers on one address are reported as shared even if one is
    // hidden.
    if (hidden)
        return fail(AppError::invalid_import(kCollectionServerHiddenText));
    return found;
}

Result<ListenerMatch> match_collection_listener(sqlite3* db, const ServerMatch& server, const Listener& listener)
{
    if (!server)
        return ListenerMatch{};
    auto services = read_server_services(db, server->id);
    if (!services)
        return fail(services.error());
    return match_in(*services, listener);
}

Result<std::vector<ListenerMatch>> match_collection_listeners(sqlite3* db, const ServerMatch& server,
                                                              const Collection& collection)
{
    // Sized up front so that entry i belongs to listener i; on a new host the entries all stay
    // empty.
    std::vector<ListenerMatch> out(collection.services.size());
    if (!server)
        return out;
    auto services = read_server_services(db, server->id);
    if (!services)
        return fail(services.error());
    for (std::size_t i = 0; i < out.size(); ++i) {
        auto m = match_in(*services, collection.services[i]);
        if (!m)
            return fail(m.error());
        out[i] = std::move(*m);
    }
    return out;
}

Result<CollectionPreview> preview_host_collection(sqlite3* db, Collection collection)
{
    CollectionPreview preview;
    // Counted before the collection is moved from on the next step. Choices start with both
    // replacements off.
    preview.choices.resize(collection.services.size() + 1);
    preview.collection = std::move(collection);
    // Taken before matching, so an asset changed in between makes a later digest differ from this
    // one.
    auto snapshot = snapshot_collection_assets(db);
    if (!snapshot)
        return fail(snapshot.error());
    preview.asset_snapshot = std::move(*snapshot);
    auto server = find_collection_server(db, preview.collection);
    if (!server)
        return fail(server.error());
    // Only a refusal matters here; the matches themselves are dropped and looked up again for each
    // review text.
    if (auto matched = match_collection_listeners(db, *server, preview.collection); !matched)
        return fail(matched.error());
    return preview;
}

std::vector<std::string> collection_item_labels(const Collection& collection)
{
    // Label positions equal item indexes: 0 for the server, k for listener k.
    std::vector<std::string> labels{"Server"};
    for (const auto& l : collection.services)
        labels.push_back("TCP " + std::to_string(l.port) + " \u2022 " + l.bind);
    return labels;
}

Result<std::string> build_collection_review_text(sqlite3* db, const CollectionPreview& preview, std::size_t index)
{
    const Collection& c = preview.collection;
    // With three listeners the valid indexes are 0 to 3. This check also keeps the index - 1
    // lookup below within the list.
    if (index >= preview.item_count())
        return fail(AppError::invalid_import("No such collection item"));
    auto server = find_collection_server(db, c);
    if (!server)
        return fail(server.error());
    if (index == 0) {
        return c.hostname + " (" + c.os + ") \u2022 " + c.address + " \u2022 collected " + c.collected_at +
               "\nServer name: " + (*server ? (*server)->name : std::string("New server")) +
               "\nObserved name: " + c.hostname + "\nAddress: " + c.address +
               "\nOnly checked fields replace existing values. Other fields, notes, credentials and relationships are "
               "preserved. Missing listeners are never deleted.";
    }
    const Listener& l = c.services[index - 1];
    // Can still refuse after a successful preview, if a matching service has since been hidden or
    // duplicated.
    auto match = match_collection_listener(db, *server, l);
    if (!match)
        return fail(match.error());
    const bool matched = match->has_value();
    return "TCP " + std::to_string(l.port) + " \u2022 bind " + l.bind +
           "\nName: " + (matched ? (*match)->details.name : std::string("New service")) + " \u2192 " + l.name +
           "\nVersion: " + (matched ? (*match)->details.version : std::string("Not recorded")) + " \u2192 " +
           (l.version.empty() ? std::string("Not observed") : l.version) + "\n" +
           (matched ? "Default: retain existing fields. Choose each replacement explicitly."
                    : "New listener will be added as pending confirmation.") +
           "\nCollection is evidence of a local listener, not proof of external reachability or health.";
}

}  // namespace pelvo
