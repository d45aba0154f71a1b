/*
 * Shows which resources the selected work item may affect and stores the user's decisions about
 * them. `show` is the way in from the work area: it takes over the item's depth and filter, and
 * `refresh` then fills the rows and counts. Changing the depth saves it and rereads the review
 * through `reviewAgain`. Ignoring, adding or restoring goes through `decided`, which asks the work
 * area to reread its scope, and that calls `show` again with the stored preferences.
 */
#include "main/work/impact_controller.h"

#include "main/window/app_window.h"
#include "main/window/qt_text.h"
#include "main/window/status_line.h"
#include "main/work/work_rows.h"
#include "storage/text.h"

namespace pelvo {

ImpactController::ImpactController(AppWindowInterface& app) : QObject(&app), m_app(app) {}

void ImpactController::attach(WorkspaceDb db) { m_db = std::move(db); }

sqlite3* ImpactController::db() const { return m_db->db(); }

qint64 ImpactController::selectedWorkId() const { return m_app.work()->selectedWorkId(); }

// A failed read leaves the earlier rows and counts in place. `WorkController` answers such a
// failure by emptying its scope, which also calls `clear` here.
Status ImpactController::show(qint64 workId, const WorkImpactPreferences& prefs)
{
    set(m_impactDepth, prefs.depth, &ImpactController::impactDepthChanged);
    set(m_impactFilter, prefs.filter, &ImpactController::impactFilterChanged);
    // Depth and filter are already set at this point, so an item that is not stored yet shows its
    // preferences over an empty review.
    if (workId <= 0 || !attached()) {
        clear();
        return {};
    }
    return refresh(workId, prefs.depth);
}

Status ImpactController::refresh(qint64 workId, int depth)
{
    // All three reads come before the first property is set, so a failure in any of them leaves
    // the previous review whole, not a mix of old and new counts. `db()` is used unchecked:
    // callers have tested `attached()`.
    auto shown = list_work_impact_candidates(db(), workId, depth);
    if (!shown)
        return fail(shown.error());
    auto total = count_unreviewed_impact(db(), workId, depth);
    if (!total)
        return fail(total.error());
    auto ignored = count_excluded_impact(db(), workId);
    if (!ignored)
        return fail(ignored.error());

    QList<ImpactRow> rows;
    int domains = 0, certificates = 0, websites = 0, services = 0, servers = 0;
    // Each comparison adds 1 or 0. The counts cover the listed rows, not the total: with Domain,
    // Domain and Server listed out of 5, domains is 2, servers 1, shown 3, and the review counts
    // as truncated because 3 < 5. A label other than these five adds a row but no count by kind.
    // The filter plays no part here, so rows of every kind are kept.
    for (const ImpactCandidate& c : *shown) {
        domains += c.kind_label == "Domain";
        certificates += c.kind_label == "Certificate";
        websites += c.kind_label == "Website";
        services += c.kind_label == "Service";
        servers += c.kind_label == "Server";
        rows.append({c.asset_id, to_qstring(c.kind_label), to_qstring(c.label), to_qstring(c.reason)});
    }
    // Taken before the rows are moved into the model below, after which `rows` can no longer be
    // counted.
    const int count = static_cast<int>(rows.size());
    set(m_impactIgnoredCount, count_as_int(*ignored), &ImpactController::impactIgnoredCountChanged);
    set(m_impactDomainCount, domains, &ImpactController::impactDomainCountChanged);
    set(m_impactCertificateCount, certificates, &ImpactController::impactCertificateCountChanged);
    set(m_impactWebsiteCount, websites, &ImpactController::impactWebsiteCountChanged);
    set(m_impactServiceCount, services, &ImpactController::impactServiceCountChanged);
    set(m_impactServerCount, servers, &ImpactController::impactServerCountChanged);
    set(m_impactTotalCount, count_as_int(*total), &ImpactController::impactTotalCountChanged);
    set(m_impactShownCount, count, &ImpactController::impactShownCountChanged);
    set(m_impactTruncated, count < *total, &ImpactController::impactTruncatedChanged);
    m_impactRows.resetRows(std::move(rows));
    return {};
}

void ImpactController::clear()
{
    m_impactRows.clear();
    set(m_impactIgnoredCount, 0, &ImpactController::impactIgnoredCountChanged);
    set(m_impactDomainCount, 0, &ImpactController::impactDomainCountChanged);
    set(m_impactCertificateCount, 0, &ImpactController::impactCertificateCountChanged);
    set(m_impactWebsiteCount, 0, &ImpactController::impactWebsiteCountChanged);
    set(m_impactServiceCount, 0, &ImpactController::impactServiceCountChanged);
    set(m_impactServerCount, 0, &ImpactController::impactServerCountChanged);
    set(m_impactTotalCount, 0, &ImpactController::impactTotalCountChanged);
    set(m_impactShownCount, 0, &ImpactController::impactShownCountChanged);
    set(m_impactTruncated, false, &ImpactController::impactTruncatedChanged);
}

void ImpactController::decided(std::string_view message)
{
    // `rereadScope` leads back into `show`, so the rows, counts and scope ticks all reflect the
    // decision by the time the message is shown. If that read fails, the message still says the
    // decision was stored.
    show_stored(m_app, message, m_app.work()->rereadScope());
}

bool ImpactController::reviewAgain(qint64 workId, int depth, const Status& saved, std::string_view done)
{
    // The review is read even when saving failed, because the new depth is already on display and
    // the rows have to match it.
    Status read = refresh(workId, depth);
    // A review of another reach must not stand under this one.
    if (!read)
        clear();
    // A failed save is reported ahead of a failed read, and only one of the two is shown.
    if (!saved) {
        show_error_status(m_app, saved.error());
        return false;
    }
    if (!read)
        show_stored(m_app, done, read);
    return read.has_value();
}

void ImpactController::setImpactDepth(int depth)
{
    if (!attached() || selectedWorkId() <= 0)
        return;
    set(m_impactDepth, normalize_impact_depth(depth), &ImpactController::impactDepthChanged);
    // The write uses the item and filter fixed here; the review afterwards asks again which item
    // is selected.
    const qint64 work = selectedWorkId();
    const int filter = m_impactFilter;
    const Status saved = db::save_when_unlocked([&] { return save_work_impact_preferences(db(), work, depth, filter); });
    reviewAgain(selectedWorkId(), m_impactDepth, saved, "Impact reach saved");
}

void ImpactController::setImpactFilter(int filter)
{
    if (!attached() || selectedWorkId() <= 0)
        return;
    set(m_impactFilter, clamp_impact_filter(filter), &ImpactController::impactFilterChanged);
    // No reread follows: `refresh` does not look at the filter, so the rows stay valid and only
    // the stored preference changes.
    const qint64 work = selectedWorkId();
    const int depth = m_impactDepth;
    if (auto r = db::save_when_unlocked([&] { return save_work_impact_preferences(db(), work, depth, filter); }); !r)
        show_error_status(m_app, r.error());
}

void ImpactController::showAllImpactSuggestions(int step)
{
    // The step numbers match those of `next_step_code` in the work controller: 1 is scope and 2 is
    // impact. Other steps do nothing here once an item is selected.
    if (selectedWorkId() <= 0) {
        show_status(m_app, "Select projects, servers, or resources below");
        return;
    }
    if (step == 1) {
        show_status(m_app, "Review the project, server, and resource scope below");
        return;
    }
    if (step != 2 || !attached())
        return;
    set(m_impactDepth, 1, &ImpactController::impactDepthChanged);
    set(m_impactFilter, 0, &ImpactController::impactFilterChanged);
    const qint64 work = selectedWorkId();
    // Depth 1 and filter 0 are written as well as shown; otherwise the next `show` would bring
    // back the earlier choice from storage.
    const Status saved = db::save_when_unlocked([&] { return save_work_impact_preferences(db(), work, 1, 0); });
    if (reviewAgain(selectedWorkId(), 1, saved, "Showing all direct impact suggestions"))
        show_status(m_app, "Showing all direct impact suggestions");
}

void ImpactController::ignoreImpact(qint64 assetId)
{
    if (!attached() || selectedWorkId() <= 0)
        return;
    const qint64 work = selectedWorkId();
    if (auto r = db::save_when_unlocked([&] { return exclude_impact_asset(db(), work, assetId); }); !r) {
        show_error_status(m_app, r.error());
        return;
    }
    decided("Impact reviewed and ignored");
}

void ImpactController::addImpactToScope(qint64 assetId)
{
    if (!attached() || selectedWorkId() <= 0)
        return;
    const qint64 work = selectedWorkId();
    if (auto r = db::save_when_unlocked([&] { return add_asset_to_work_scope(db(), work, assetId); }); !r) {
        // The resource was archived or removed since the list was read.
        if (r.error().kind == ErrorKind::Conflict)
            show_error_message(m_app, "This resource is no longer active");
        else
            show_error_status(m_app, r.error());
        return;
    }
    decided("Impact added to scope");
}

void ImpactController::addImpactsToScope()
{
    if (!attached() || selectedWorkId() <= 0)
        return;
    const qint64 work = selectedWorkId();
    const int depth = m_impactDepth;
    // No row ids are passed on. The write gets the depth and the kind that belongs to the filter,
    // and works out the candidates from these.
    const auto kind = impact_filter_kind_label(m_impactFilter);
    auto added = db::save_when_unlocked([&] { return add_impact_candidates_to_scope(db(), work, depth, kind); });
    if (!added) {
        show_error_status(m_app, added.error());
        return;
    }
    decided("Added " + text::counted(*added, "impact", "impacts") + " to scope");
}

void ImpactController::restoreIgnoredImpacts()
{
    if (!attached() || selectedWorkId() <= 0)
        return;
    const qint64 work = selectedWorkId();
    if (auto r = db::save_when_unlocked([&] { return restore_excluded_impacts(db(), work); }); !r) {
        show_error_status(m_app, r.error());
        return;
    }
    decided("Ignored impacts restored for review");
}

}  // namespace pelvo
