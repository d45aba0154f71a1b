/*
 * Saves one service or domain together with what hangs on it: business, parent domain, hosting
 * servers, links, child domains and context. `save_inventory_record` does this in one transaction.
 * It validates first, then swaps typed business and parent names for the stored ones, and only
 * then serializes the document, since the text must carry those names. The row is written before
 * hosts and links because they need its id, and the commit comes last, after every step that can
 * fail. `load_saved_credentials` stands apart and only reads.
 */
#include "operational/inventory_save.h"

#include <algorithm>

#include "operational/inventory_records.h"
#include "operational/inventory_validation.h"
#include "operational/verification.h"
#include "storage/row_reader.h"
#include "storage/sqlite.h"
#include "storage/text.h"

namespace pelvo {

namespace {


constexpr const char* kHiddenBusinessText = "This business is hidden; restore it or choose another name";

AppError refused(const char* text) { return AppError::refused(text); }

// Lets one bound parameter carry a list of any length into `json_each`: 3 and 7 become "[3,7]", no
// ids become "[]".
std::string json_int_array(const std::vector<std::int64_t>& ids)
{
    std::string out = "[";
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i)
            out += ',';
        out += std::to_string(ids[i]);
    }
    return out + "]";
}

// The ascending order matters: the save compares this result element by element with its own
// sorted list.
Result<std::vector<std::int64_t>> current_hosts(sqlite3* db, std::int64_t id)
{
    auto st = db::Statement::prepare(db, "SELECT server_id FROM operational_hosts WHERE inventory_id=?1 ORDER BY server_id");
    if (!st)
        return fail(st.error());
    st->bind(1, id);
    return db::collect<std::int64_t>(*st, [](const db::Statement& row) { return db::get_int64(row, 0); });
}

// Child domains take the parent's new name as their parent text. A child
// whose own name no longer ends with "." and that name could never be saved
// again, so it is detached from the parent instead, keeping its texts.
Status follow_parent_rename(sqlite3* db, std::int64_t parent_id, const std::string& parent_name)
{
    // The children are collected before the loop starts, because the loop changes
    // `parent_domain_id`, the very column this query selects by.
    auto st = db::Statement::prepare(db,
                                     "SELECT id,json_extract(data,'$.name') FROM operational_inventory "
                                     "WHERE parent_domain_id=?1 ORDER BY id");
    if (!st)
        return fail(st.error());
    st->bind(1, parent_id);
    struct Child {
        std::int64_t id;
        // Empty when the document has no name; such a child is detached below.
        std::optional<std::string> name;
    };
    auto children = db::collect<Child>(*st, [](const db::Statement& row) -> Result<Child> {
        Child c{};
        if (auto r = db::read_row(row, c.id, c.name); !r)
            return fail(r.error());
        return c;
    });
    if (!children)
        return fail(children.error());
    for (const auto& child : *children) {
        if (child.name && text::ascii_lower(*child.name).ends_with("." + parent_name)) {
            // `IS NOT` also holds when the child has no parent text yet, which `<>` would miss,
            // and it skips children that already carry the name.
            if (auto r = db::execute(db,
                                     "UPDATE operational_inventory SET data=json_set(data,'$.parent',?1) "
                                     "WHERE id=?2 AND json_extract(data,'$.parent') IS NOT ?1",
                                     parent_name, child.id);
                !r)
                return r;
            continue;
        }
        // The relation is stored twice, as this column and as a 'contains' link, so both have to
        // go.
        if (auto r = db::execute(db, "UPDATE operational_inventory SET parent_domain_id=NULL WHERE id=?1", child.id); !r)
            return r;
        if (auto r = db::execute(db,
                                 "DELETE FROM resource_links WHERE source_type='domain' AND source_id=?1 AND "
                                 "target_type='domain' AND target_id=?2 AND relation_type='contains'",
                                 parent_id, child.id);
            !r)
            return r;
    }
    return {};
}

}  // namespace

// One answer for all three cases; the save gives it when the record cannot be loaded and again
// when the update matches no row.
AppError inventory_not_editable_error() { return refused("Record is hidden, missing, or has a different type"); }

// An `id` of 0 inserts a new record, any other value updates that one; the id of the saved record
// is returned. `details` is taken by value because its business and parent are rewritten on the
// way.
Result<std::int64_t> save_inventory_record(sqlite3* db, std::int64_t id, int kind, Details details,
                                           const std::vector<std::int64_t>& hosting_server_ids,
                                           const CredentialChange& credentials,
                                           const std::optional<ResponsibilityInfo>& context)
{
    auto tx = db::Transaction::begin(db);
    if (!tx)
        return fail(tx.error());

    // What the record holds now: a transport another tool wrote stays valid
    // while the editor leaves it as it was.
    std::optional<std::string> stored;
    // Stays empty for a new record and for stored text that does not parse. The latter is no
    // error: the save goes on and replaces that text.
    std::optional<Details> kept;
    if (id != 0) {
        auto data = load_active_inventory_data(db, id, kind);
        if (!data)
            return fail(inventory_not_editable_error());
        stored = std::move(*data);
        if (auto parsed = parse_details(*stored))
            kept = std::move(*parsed);
    }
    const std::string kept_transport = kept ? text::trim(kept->transport) : std::string();

    if (auto r = validate_inventory_details(details, kind, kept_transport); !r)
        return fail(r.error());
    // Counts the list as passed, repeated ids included.
    if (hosting_server_ids.size() > kMaxHostingServers)
        return fail(refused("Choose at most 100 hosting servers"));

    std::optional<std::int64_t> business_id;
    auto business = text::trim(details.business);
    if (!business.empty()) {
        // A name already taken inserts nothing and so yields no new row id, which is why the id is
        // looked up by name afterwards in either case.
        if (auto r = db::execute(db, "INSERT INTO businesses(name) VALUES(?1) ON CONFLICT DO NOTHING", business); !r)
            return fail(r.error());
        auto found = db::query_int64(
            db, "SELECT id FROM businesses WHERE lower(trim(name))=lower(trim(?1)) AND archived_at IS NULL", business);
        if (!found)
            return fail(found.error());
        // The insert only does nothing when the name is taken, and an
        // active owner would have been found: the business is hidden.
        if (!*found)
            return fail(refused(kHiddenBusinessText));
        business_id = **found;
    }

    // Stays empty when no visible domain has that name. This is allowed: the parent then remains
    // plain text in the document, with no link.
    std::optional<std::int64_t> parent_id;
    if (kind == kDomainKind && !details.parent.empty()) {
        auto found = db::query_int64(db,
                                     "SELECT id FROM operational_inventory WHERE kind=1 AND hidden=0 AND "
                                     "lower(json_extract(data,'$.name'))=lower(?1) AND id<>?2 ORDER BY id LIMIT 1",
                                     details.parent, id);
        if (!found)
            return fail(found.error());
        parent_id = *found;
    }

    // The lookup ignored case and outer blanks, so the typed "acme" may have found "Acme"; the
    // document takes the spelling of the table.
    if (business_id) {
        auto name = db::query_text(db, "SELECT name FROM businesses WHERE id=?1", *business_id);
        if (!name)
            return fail(name.error());
        if (!*name)
            return fail(AppError::database(SQLITE_NOTFOUND, "query returned no rows"));
        details.business = std::move(**name);
    }

    // Walks up from the chosen parent and refuses if the record itself turns up. If 1 contains 2
    // and 2 contains 3, giving 1 the parent 3 collects 3, 2, 1 and is refused. `UNION` drops
    // repeated ids, so the walk ends even if the stored rows already form a loop.
    if (parent_id) {
        auto cycle = db::query_int64(
            db,
            "WITH RECURSIVE parents(id) AS (SELECT ?1 UNION SELECT parent_domain_id FROM operational_inventory "
            "JOIN parents ON operational_inventory.id=parents.id WHERE parent_domain_id IS NOT NULL) "
            "SELECT EXISTS(SELECT 1 FROM parents WHERE id=?2)",
            *parent_id, id);
        if (!cycle)
            return fail(cycle.error());
        if (cycle->value_or(0) != 0)
            return fail(refused("A domain cannot contain its own ancestor"));
        auto name = load_inventory_record_name(db, *parent_id);
        if (!name)
            return fail(name.error());
        details.parent = std::move(*name);
    }

    auto json = serialize_details(details);
    if (!json)
        return fail(json.error());
    if (json->size() > kMaxDetailsBytes)
        return fail(refused("Combined metadata is too large"));

    // An archived server passes only if it already hosts this record, so an old record can be
    // edited without dropping it. A new record can take active servers only.
    for (auto server_id : hosting_server_ids) {
        auto ok = db::query_int64(db,
                                  "SELECT EXISTS(SELECT 1 FROM server_records WHERE id=?1 AND (archived_at IS NULL OR "
                                  "EXISTS(SELECT 1 FROM operational_hosts WHERE inventory_id=?2 AND server_id=?1)))",
                                  server_id, id);
        if (!ok)
            return fail(ok.error());
        if (ok->value_or(0) == 0)
            return fail(refused("A hosting server is hidden or no longer exists"));
    }

    if (id != 0) {
        // Read before the host rows are rewritten below, while they still show the old state.
        auto hosts = current_hosts(db, id);
        if (!hosts)
            return fail(hosts.error());
        // A sorted copy without repeats, so that 7, 3, 7 equals the stored 3, 7 and order alone
        // does not count as a change.
        auto wanted = hosting_server_ids;
        std::sort(wanted.begin(), wanted.end());
        wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
        // Stored text that this save would only respell (case, blanks, the
        // order of tags) stays as it is: saving what was opened changes nothing.
        if (kept && validate_inventory_details(*kept, kind, kept_transport)) {
            // Putting the stored bytes back also keeps `changed` false below, so the verification
            // date survives.
            if (auto again = serialize_details(*kept); again && *again == *json)
                *json = *stored;
        }
        // A changed business or parent counts through its name in the text; the ids are not
        // compared.
        bool changed = *stored != *json || wanted != *hosts;
        auto r = db::execute(db,
                             "UPDATE operational_inventory SET verified_at=CASE WHEN ?1 THEN NULL ELSE verified_at END,"
                             "data=?2,business_id=?3,parent_domain_id=?4 WHERE id=?5 AND kind=?6 AND hidden=0",
                             changed, *json, business_id, parent_id, id, kind);
        if (!r)
            return fail(r.error());
        // SQLite counts matched rows even when their values stay the same, so an unchanged save
        // still gives 1.
        if (sqlite3_changes(db) != 1)
            return fail(inventory_not_editable_error());
    } else {
        auto count = count_inventory_records(db);
        if (!count)
            return fail(count.error());
        if (*count >= kMaxInventoryRecords)
            return fail(refused("Inventory is limited to 5000 records"));
        auto r = db::execute(db,
                             "INSERT INTO operational_inventory(kind,data,business_id,parent_domain_id) "
                             "VALUES(?1,?2,?3,?4)",
                             kind, *json, business_id, parent_id);
        if (!r)
            return fail(r.error());
        // Has to be read before the host and link inserts, which would replace the last row id of
        // the connection.
        id = sqlite3_last_insert_rowid(db);
    }

    switch (credentials.kind) {
    case CredentialChange::Kind::Keep:
        break;
    case CredentialChange::Kind::Replace:
        // No protected secret store exists here; an account is never written.
        return fail(refused(kind == kDomainKind ? "Credentials belong to service records" : kCredentialStorageUnavailableText));
    case CredentialChange::Kind::Remove:
        if (auto r = db::execute(db, "UPDATE operational_inventory SET credentials=?1 WHERE id=?2", nullptr, id); !r)
            return fail(r.error());
        break;
    }

    // With hosts 3 and 7 stored and 7 and 9 wanted, 3 is deleted, 7 keeps its row and 9 is added
    // below. An empty list deletes all of them.
    if (auto r = db::execute(db,
                             "DELETE FROM operational_hosts WHERE inventory_id=?1 AND server_id NOT IN "
                             "(SELECT CAST(value AS INTEGER) FROM json_each(?2))",
                             id, json_int_array(hosting_server_ids));
        !r)
        return fail(r.error());
    // `OR IGNORE` passes over hosts that were kept and ids repeated in the list.
    for (auto server_id : hosting_server_ids)
        if (auto r = db::execute(db, "INSERT OR IGNORE INTO operational_hosts(inventory_id,server_id) VALUES(?1,?2)",
                                 id, server_id);
            !r)
            return fail(r.error());

    // In the delete below, `IS NOT` matters when the record has no business or parent: against
    // NULL it matches every such link, where `<>` would match none.
    std::string_view type = inventory_type_text(kind);
    // Only the links the record no longer has go: a kept one keeps its row and times.
    if (auto r = db::execute(db,
                             "DELETE FROM resource_links WHERE target_type=?1 AND target_id=?2 AND "
                             "(relation_type='owns' AND source_type='business' AND source_id IS NOT ?3 OR "
                             "relation_type='contains' AND source_type='domain' AND source_id IS NOT ?4)",
                             type, id, business_id, parent_id);
        !r)
        return fail(r.error());
    if (business_id)
        if (auto r = db::execute(db,
                                 "INSERT OR IGNORE INTO resource_links(source_type,source_id,target_type,target_id,"
                                 "relation_type) VALUES('business',?1,?2,?3,'owns')",
                                 *business_id, type, id);
            !r)
            return fail(r.error());
    // The target type can be the fixed 'domain' because `parent_id` is only ever set for domains.
    if (parent_id)
        if (auto r = db::execute(db,
                                 "INSERT OR IGNORE INTO resource_links(source_type,source_id,target_type,target_id,"
                                 "relation_type) VALUES('domain',?1,'domain',?2,'contains')",
                                 *parent_id, id);
            !r)
            return fail(r.error());

    // Runs on every domain save, renamed or not; children that already carry the name are not
    // written again.
    if (kind == kDomainKind)
        if (auto r = follow_parent_rename(db, id, details.name); !r)
            return fail(r.error());

    if (auto r = save_asset_context(db, type, id, context); !r)
        return fail(r.error());
    if (auto r = tx->commit(); !r)
        return fail(r.error());
    return id;
}

// Succeeds only for a visible record without credentials, with two empty strings. A stored blob is
// refused, and a value of another type is reported as a column error.
Result<std::pair<std::string, std::string>> load_saved_credentials(sqlite3* db, std::int64_t id)
{
    auto st = db::query_row(db, "SELECT credentials FROM operational_inventory WHERE id=?1 AND hidden=0", db::no_row(),
                            id);
    if (!st)
        return fail(st.error());
    switch (st->column_type(0)) {
    case SQLITE_NULL:
        return std::pair<std::string, std::string>{};
    case SQLITE_BLOB:
        return fail(refused(kCredentialStorageUnavailableText));
    default:
        return fail(db::column_error(0, "a blob"));
    }
}

}  // namespace pelvo
