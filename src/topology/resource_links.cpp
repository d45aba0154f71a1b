#include "topology/resource_links.h"

#include <algorithm>
#include <optional>

#include "storage/row_reader.h"
#include "storage/sqlite.h"
#include "storage/text.h"
#include "topology/resource_ref.h"

namespace pelvo {

namespace {

// The kind number of the service relations table, for the four kinds
// mirrored there.
std::optional<int> service_relation_number(std::string_view kind)
{
    if (kind == "depends_on")
        return 0;
    if (kind == "replicates_to")
        return 1;
    if (kind == "fails_over_to")
        return 2;
    if (kind == "balances_to")
        return 3;
    return std::nullopt;
}

const char* active_query(std::string_view type)
{
    if (type == kBusinessType)
        return "SELECT EXISTS(SELECT 1 FROM businesses WHERE id=?1 AND archived_at IS NULL)";
    if (type == kServerType)
        return "SELECT EXISTS(SELECT 1 FROM server_records WHERE id=?1 AND archived_at IS NULL)";
    if (type == kServiceType)
        return "SELECT EXISTS(SELECT 1 FROM operational_inventory WHERE id=?1 AND kind=0 AND hidden=0)";
    return "SELECT EXISTS(SELECT 1 FROM operational_inventory WHERE id=?1 AND kind=1 AND hidden=0)";
}

Result<bool> is_active(sqlite3* db, std::string_view type, std::int64_t id)
{
    auto found = db::query_int64(db, active_query(type), id);
    if (!found)
        return fail(found.error());
    return found->value_or(0) != 0;
}

Status apply_owns(sqlite3* db, const ResourceLink& l)
{
    auto name = db::query_text(db, "SELECT name FROM businesses WHERE id=?1", l.source_id);
    if (!name)
        return fail(name.error());
    if (!*name)
        return fail(AppError::database(SQLITE_NOTFOUND, "query returned no rows"));
    if (auto r = db::execute(db,
                             "DELETE FROM resource_links WHERE source_type='business' AND source_id<>?1 AND "
                             "target_type=?2 AND target_id=?3 AND relation_type='owns'",
                             l.source_id, l.target_type, l.target_id);
        !r)
        return r;
    return db::execute(db, "UPDATE operational_inventory SET business_id=?1,data=json_set(data,'$.business',?2) WHERE id=?3",
                       l.source_id, **name, l.target_id);
}

Status apply_contains(sqlite3* db, const ResourceLink& l)
{
    auto cycle = db::query_int64(db,
                                 "WITH RECURSIVE parents(id) AS (SELECT ?1 UNION SELECT parent_domain_id FROM "
                                 "operational_inventory JOIN parents ON operational_inventory.id=parents.id WHERE "
                                 "parent_domain_id IS NOT NULL) SELECT EXISTS(SELECT 1 FROM parents WHERE id=?2)",
                                 l.source_id, l.target_id);
    if (!cycle)
        return fail(cycle.error());
    if (cycle->value_or(0) != 0)
        return fail(AppError::refused(kContainsAncestorText));
    // A record without a name gives an empty parent field.
    auto name = db::query_text(db, "SELECT json_extract(data,'$.name') FROM operational_inventory WHERE id=?1",
                               l.source_id);
    if (!name)
        return fail(name.error());
    if (auto r = db::execute(db,
                             "DELETE FROM resource_links WHERE source_type='domain' AND source_id<>?1 AND "
                             "target_type='domain' AND target_id=?2 AND relation_type='contains'",
                             l.source_id, l.target_id);
        !r)
        return r;
    return db::execute(db,
                       "UPDATE operational_inventory SET parent_domain_id=?1,data=json_set(data,'$.parent',?2) WHERE id=?3",
                       l.source_id, name->value_or(std::string()), l.target_id);
}

}  // namespace

bool is_known_relation_kind(std::string_view kind) { return std::ranges::find(kRelationKinds, kind) != kRelationKinds.end(); }

Status check_relation_applies(std::string_view source_type, std::string_view target_type, std::string_view kind)
{
    bool ok = false;
    if (kind == "owns")
        ok = source_type == kBusinessType &&
             (target_type == kServerType || target_type == kServiceType || target_type == kDomainType);
    else if (kind == "contains")
        ok = source_type == kDomainType && target_type == kDomainType;
    else if (kind == "resolves_to")
        ok = source_type == kDomainType && (target_type == kServerType || target_type == kServiceType);
    else if (kind == "hosted_on")
        ok = source_type == kServiceType && target_type == kServerType;
    else if (kind == "origin_on")
        ok = source_type == kDomainType && target_type == kServerType;
    else if (service_relation_number(kind))
        ok = source_type == kServiceType && target_type == kServiceType;
    else if (kind == "related_to")
        ok = is_resource_type(source_type) && is_resource_type(target_type);
    if (!ok)
        return fail(AppError::refused(kLinkNotApplicableText));
    return {};
}

Result<ResourceLink> load_resource_link(sqlite3* db, std::int64_t id)
{
    auto st = db::query_row(
        db, "SELECT id,source_type,source_id,target_type,target_id,relation_type,notes FROM resource_links WHERE id=?1",
        AppError::refused(kLinkGoneText), id);
    if (!st)
        return fail(st.error());
    return map_resource_link(*st);
}

Status apply_link_effects(sqlite3* db, const ResourceLink& l, LinkDirection direction)
{
    const bool apply = direction == LinkDirection::Apply;
    const std::string_view kind = l.relation_type;
    if (kind == "owns") {
        // Servers carry no owner field.
        if (l.target_type != kServiceType && l.target_type != kDomainType)
            return {};
        if (apply)
            return apply_owns(db, l);
        return db::execute(db,
                           "UPDATE operational_inventory SET business_id=NULL,data=json_set(data,'$.business','') "
                           "WHERE id=?1 AND business_id=?2",
                           l.target_id, l.source_id);
    }
    if (kind == "contains") {
        if (apply)
            return apply_contains(db, l);
        return db::execute(db,
                           "UPDATE operational_inventory SET parent_domain_id=NULL,data=json_set(data,'$.parent','') "
                           "WHERE id=?1 AND parent_domain_id=?2",
                           l.target_id, l.source_id);
    }
    if (kind == "hosted_on" || kind == "origin_on") {
        if (apply)
            return db::execute(db, "INSERT OR IGNORE INTO operational_hosts(inventory_id,server_id) VALUES(?1,?2)",
                               l.source_id, l.target_id);
        return db::execute(db, "DELETE FROM operational_hosts WHERE inventory_id=?1 AND server_id=?2", l.source_id,
                           l.target_id);
    }
    if (auto number = service_relation_number(kind)) {
        if (apply)
            return db::execute(db,
                               "INSERT INTO operational_relations(source_id,target_id,kind,notes) VALUES(?1,?2,?3,?4) "
                               "ON CONFLICT(source_id,target_id,kind) DO UPDATE SET notes=excluded.notes",
                               l.source_id, l.target_id, *number, l.notes);
        return db::execute(db, "DELETE FROM operational_relations WHERE source_id=?1 AND target_id=?2 AND kind=?3",
                           l.source_id, l.target_id, *number);
    }
    return {};
}

Result<std::int64_t> save_resource_link(sqlite3* db, std::int64_t id, std::string_view source_type,
                                        std::int64_t source_id, std::string_view target_type, std::int64_t target_id,
                                        std::string_view relation, std::string_view notes)
{
    if (!is_resource_type(source_type) || !is_resource_type(target_type) || !is_known_relation_kind(relation) ||
        source_id < 1 || target_id < 1 || (source_type == target_type && source_id == target_id) ||
        text::char_count(notes) > kMaxLinkNotesChars)
        return fail(AppError::refused(kInvalidLinkText));
    if (auto r = check_relation_applies(source_type, target_type, relation); !r)
        return fail(r.error());

    auto tx = db::Transaction::begin(db);
    if (!tx)
        return fail(tx.error());
    for (auto [type, rid] : {std::pair{source_type, source_id}, std::pair{target_type, target_id}}) {
        auto active = is_active(db, type, rid);
        if (!active)
            return fail(active.error());
        if (!*active)
            return fail(AppError::refused(kLinkInactiveText));
    }

    ResourceLink link{.id = id,
                      .source_type = std::string(source_type),
                      .source_id = source_id,
                      .target_type = std::string(target_type),
                      .target_id = target_id,
                      .relation_type = std::string(relation),
                      .notes = text::trim(notes)};
    if (id != 0) {
        auto old = load_resource_link(db, id);
        if (!old)
            return fail(old.error());
        const bool same_ends = old->source_type == link.source_type && old->source_id == link.source_id &&
                               old->target_type == link.target_type && old->target_id == link.target_id &&
                               old->relation_type == link.relation_type;
        if (!same_ends)
            if (auto r = apply_link_effects(db, *old, LinkDirection::Undo); !r)
                return fail(r.error());
        // The undo may have removed the row through the hosting and relation
        // triggers; the upsert by id puts it back under the same id.
        if (auto r = db::execute(db,
                                 "INSERT INTO resource_links(source_type,source_id,target_type,target_id,relation_type,"
                                 "notes,id) VALUES(?1,?2,?3,?4,?5,?6,?7) ON CONFLICT(id) DO UPDATE SET "
                                 "source_type=excluded.source_type,source_id=excluded.source_id,"
                                 "target_type=excluded.target_type,target_id=excluded.target_id,"
                                 "relation_type=excluded.relation_type,notes=excluded.notes,"
                                 "updated_at=CURRENT_TIMESTAMP",
                                 link.source_type, link.source_id, link.target_type, link.target_id,
                                 link.relation_type, link.notes, id);
            !r)
            return fail(r.error());
    } else {
        if (auto r = db::execute(db,
                                 "INSERT INTO resource_links(source_type,source_id,target_type,target_id,relation_type,"
                                 "notes) VALUES(?1,?2,?3,?4,?5,?6) ON CONFLICT(source_type,source_id,target_type,"
                                 "target_id,relation_type) DO UPDATE SET notes=excluded.notes,"
                                 "updated_at=CURRENT_TIMESTAMP",
                                 link.source_type, link.source_id, link.target_type, link.target_id,
                                 link.relation_type, link.notes);
            !r)
            return fail(r.error());
        auto saved = db::query_int64(db,
                                     "SELECT id FROM resource_links WHERE source_type=?1 AND source_id=?2 AND "
                                     "target_type=?3 AND target_id=?4 AND relation_type=?5",
                                     link.source_type, link.source_id, link.target_type, link.target_id,
                                     link.relation_type);
        if (!saved)
            return fail(saved.error());
        if (!*saved)
            return fail(AppError::database(SQLITE_NOTFOUND, "query returned no rows"));
        link.id = **saved;
    }
    if (auto r = apply_link_effects(db, link, LinkDirection::Apply); !r)
        return fail(r.error());
    if (auto r = tx->commit(); !r)
        return fail(r.error());
    return link.id;
}

Status delete_resource_link(sqlite3* db, std::int64_t id)
{
    auto tx = db::Transaction::begin(db);
    if (!tx)
        return fail(tx.error());
    auto link = load_resource_link(db, id);
    if (!link)
        return fail(link.error());
    if (auto r = apply_link_effects(db, *link, LinkDirection::Undo); !r)
        return r;
    if (auto r = db::execute(db, "DELETE FROM resource_links WHERE id=?1", id); !r)
        return r;
    return tx->commit();
}

}  // namespace pelvo
