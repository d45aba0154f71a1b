#include "operational/service_relations.h"

#include "storage/row_reader.h"
#include "storage/sqlite.h"
#include "storage/text.h"

namespace pelvo {

namespace {

constexpr std::size_t kMaxNotesChars = 2048;

}  // namespace

std::string_view relation_link_name(std::uint32_t kind)
{
    switch (kind) {
    case 0: return "depends_on";
    case 1: return "replicates_to";
    case 2: return "fails_over_to";
    default: return "balances_to";
    }
}

std::string_view relation_kind_label(std::uint32_t kind)
{
    switch (kind) {
    case 0: return "depends on";
    case 1: return "replicates to";
    case 2: return "fails over to";
    case 3: return "balances to";
    default: return "related to";
    }
}

Result<std::vector<ServiceRelation>> list_service_relations(sqlite3* db, std::int64_t service_id)
{
    auto st = db::Statement::prepare(db,
                                     "SELECT id,source_id,target_id,kind,notes FROM operational_relations "
                                     "WHERE source_id=?1 OR target_id=?1 ORDER BY id LIMIT 20000");
    if (!st)
        return fail(st.error());
    st->bind(1, service_id);
    return db::collect<ServiceRelation>(*st, [](const db::Statement& row) -> Result<ServiceRelation> {
        ServiceRelation r;
        if (auto s = db::read_row(row, r.id, r.source_id, r.target_id, r.kind, r.notes); !s)
            return fail(s.error());
        return r;
    });
}

Status add_service_relation(sqlite3* db, std::int64_t source_id, std::int64_t target_id, std::uint32_t kind,
                            std::string_view notes)
{
    if (source_id == target_id || kind > 3 || text::char_count(notes) > kMaxNotesChars)
        return fail(AppError::refused("Choose another service and keep relation notes under 2048 characters"));
    auto active = db::query_int64(db,
                                  "SELECT COUNT(*) FROM operational_inventory WHERE id IN (?1,?2) AND kind=0 AND hidden=0",
                                  source_id, target_id);
    if (!active)
        return fail(active.error());
    if (active->value_or(0) != 2)
        return fail(AppError::refused("Relations require two active service records"));
    auto count = db::query_int64(db, "SELECT COUNT(*) FROM operational_relations");
    if (!count)
        return fail(count.error());
    if (count->value_or(0) >= kMaxRelations)
        return fail(AppError::refused("Relations are limited to 20000 records"));

    // The relation and its link are written together or not at all.
    auto tx = db::Transaction::begin(db);
    if (!tx)
        return fail(tx.error());
    std::string trimmed = text::trim(notes);
    if (auto r = db::execute(db,
                             "INSERT INTO operational_relations(source_id,target_id,kind,notes) VALUES(?1,?2,?3,?4) "
                             "ON CONFLICT(source_id,target_id,kind) DO UPDATE SET notes=excluded.notes",
                             source_id, target_id, static_cast<std::int64_t>(kind), trimmed);
        !r)
        return r;
    if (auto r = db::execute(db,
                             "INSERT INTO resource_links(source_type,source_id,target_type,target_id,relation_type,"
                             "notes) VALUES('service',?1,'service',?2,?3,?4) "
                             "ON CONFLICT(source_type,source_id,target_type,target_id,relation_type) "
                             "DO UPDATE SET notes=excluded.notes,updated_at=CURRENT_TIMESTAMP",
                             source_id, target_id, relation_link_name(kind), trimmed);
        !r)
        return r;
    return tx->commit();
}

Status delete_service_relation(sqlite3* db, std::int64_t relation_id, std::int64_t service_id)
{
    auto tx = db::Transaction::begin(db);
    if (!tx)
        return fail(tx.error());
    if (auto r = db::execute(db, "DELETE FROM operational_relations WHERE id=?1 AND (source_id=?2 OR target_id=?2)",
                             relation_id, service_id);
        !r)
        return r;
    return tx->commit();
}

}  // namespace pelvo
