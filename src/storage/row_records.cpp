/*
 * Turns the current row of a caller's statement into a record, by column position alone. The
 * record mappers pass their fields to db::read_row in select-list order, and the first column that
 * cannot be read becomes the mapper's error, so a half-filled record never leaves here.
 */
#include "storage/row_records.h"

#include "storage/row_reader.h"

namespace pelvo {

Result<DiscoveryRunSummary> map_discovery_run_summary(const db::Statement& row)
{
    DiscoveryRunSummary r;
    if (auto s = db::read_row(row, r.id, r.input_url, r.finished_at, r.observation_count, r.needs_review_count); !s)
        return fail(s.error());
    return r;
}

// `matches` and `review_history` stay empty, as they are not columns of this row. `confidence` is
// 8 bits wide, so a stored 256 or -1 fails the read instead of wrapping.
Result<DiscoveryObservation> map_discovery_observation(const db::Statement& row)
{
    DiscoveryObservation o;
    if (auto s = db::read_row(row, o.id, o.kind, o.value, o.source, o.evidence, o.confidence, o.verification_status,
                              o.discovered_at, o.run_id, o.linked_asset);
        !s)
        return fail(s.error());
    return o;
}

// Tags come before notes, the reverse of the table's column order; both are text, so a swapped
// select list would raise no error.
Result<BusinessRecord> map_business_record(const db::Statement& row)
{
    BusinessRecord b;
    if (auto s = db::read_row(row, b.id, b.name, b.tags, b.notes); !s)
        return fail(s.error());
    return b;
}

Result<ResourceLink> map_resource_link(const db::Statement& row)
{
    ResourceLink l;
    if (auto s = db::read_row(row, l.id, l.source_type, l.source_id, l.target_type, l.target_id, l.relation_type,
                              l.notes);
        !s)
        return fail(s.error());
    return l;
}

Result<HistoryEntry> map_history_entry(const db::Statement& row)
{
    HistoryEntry h;
    if (auto s = db::read_row(row, h.action, h.summary, h.occurred_at); !s)
        return fail(s.error());
    return h;
}

Result<std::string> map_text_row(const db::Statement& row) { return db::get_text(row, 0); }
Result<std::int64_t> map_id_row(const db::Statement& row) { return db::get_int64(row, 0); }

}  // namespace pelvo
