/*
 * Runs one editor save as a single transaction: the item first, because a new one has no id to
 * link to until it is inserted, then its links, then the Ready check.
 */
#include "storage/work_save.h"

#include "storage/sqlite.h"
#include "storage/work_common.h"
#include "storage/work_impact.h"

namespace pelvo {

Result<std::int64_t> save_work_with_scope(sqlite3* db, bool existing, std::int64_t id, const WorkItemInput& input,
                                          const WorkScopeSelection& scope)
{
    auto tx = db::Transaction::begin(db);
    if (!tx)
        return fail(tx.error());
    auto saved = work_detail::store_work_item(db, existing, id, input);
    if (!saved)
        return fail(saved.error());
    if (auto r = work_detail::store_project_and_server_links(db, *saved, scope.projects, scope.servers); !r)
        return fail(r.error());
    if (auto r = work_detail::store_asset_links(db, *saved, scope.assets); !r)
        return fail(r.error());
    // Applies to every save with status Ready, including one of an item that was Ready already.
    if (input.status == WorkStatus::Ready) {
        // Read inside the transaction, so the gate sees the scope as saved.
        auto remaining = list_work_relationships(db, *saved);
        if (!remaining)
            return fail(remaining.error());
        if (!remaining->empty())
            return fail(AppError::refused(kReadyNeedsImpactReview));
    }
    // Every return above this line leaves the transaction uncommitted, which discards the item and
    // link writes together.
    if (auto r = tx->commit(); !r)
        return fail(r.error());
    return saved;
}

}  // namespace pelvo
