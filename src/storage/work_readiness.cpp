/*
 * Turns a work item's stored fields, link counts and impact suggestions into a list of warnings
 * and one next step. assess_work_readiness gathers the facts from the database and passes them to
 * readiness_from_facts, which uses nothing but its argument, so the rules can be exercised without
 * a database. Nothing is stored.
 */
#include "storage/work_readiness.h"

#include <fmt/format.h>

#include "storage/sqlite.h"
#include "storage/text.h"
#include "storage/work_common.h"
#include "storage/work_impact.h"

namespace pelvo {

WorkReadiness readiness_from_facts(const ReadinessFacts& f)
{
    WorkReadiness out;
    auto add = [&](std::string warning, ReadinessStep step) {
        // The first warning fixes the next step, so the order of the rules below is also their
        // priority. A ready item with one project, no resources and no owner gets two warnings,
        // and its next step is Scope.
        if (out.warnings.empty())
            out.next_step = step;
        out.warnings.push_back(std::move(warning));
    };
    const bool no_scope = f.projects + f.servers + f.assets == 0;
    if (no_scope)
        add("Add a project or resource scope", ReadinessStep::Scope);
    if (!no_scope && f.projects >= 1 && f.servers == 0 && f.assets == 0)
        add("Projects selected without concrete resources", ReadinessStep::Scope);
    // With no project linked, the query counts every linked resource as outside: three resources
    // and no project give outside = 3. The projects test keeps that case from raising a warning.
    if (f.projects > 0 && f.outside > 0)
        add(text::counted(f.outside, "resource sits", "resources sit") + " outside selected projects",
            ReadinessStep::Scope);
    if (f.suggestions > 0)
        add(text::counted(f.suggestions, "potential impact needs", "potential impacts need") + " review",
            ReadinessStep::Impact);
    // Owner and due date are asked for only once the status is ready; text made of blanks counts
    // as missing.
    if (f.status == "ready" && text::trim(f.owner).empty())
        add("Ready work has no owner", ReadinessStep::Owner);
    if (f.status == "ready" && text::trim(f.due_at).empty())
        add("Ready work has no due date", ReadinessStep::DueDate);
    return out;
}

Result<WorkReadiness> assess_work_readiness(sqlite3* db, std::int64_t work_item_id)
{
    auto st = db::query_row(db,
                            "SELECT w.status, w.owner, w.due_at,"
                            "(SELECT COUNT(*) FROM work_item_projects WHERE work_item_id=w.id),"
                            "(SELECT COUNT(*) FROM work_item_servers WHERE work_item_id=w.id),"
                            "(SELECT COUNT(*) FROM work_item_assets WHERE work_item_id=w.id) "
                            "FROM work_items w WHERE w.id=?1 AND w.archived_at IS NULL",
                            work_detail::no_row("active work item"), work_item_id);
    if (!st)
        return fail(st.error());

    ReadinessFacts facts;
    facts.status = st->text(0);
    facts.owner = st->text(1);
    facts.due_at = st->text(2);
    facts.projects = st->int64(3);
    facts.servers = st->int64(4);
    facts.assets = st->int64(5);

    auto outside = db::query_int64(db,
                                   "SELECT COUNT(*) FROM work_item_assets wa JOIN assets a ON a.id=wa.asset_id "
                                   "WHERE wa.work_item_id=?1 AND NOT EXISTS ("
                                   "SELECT 1 FROM work_item_projects wp "
                                   "WHERE wp.work_item_id=wa.work_item_id AND wp.project_id=a.project_id)",
                                   work_item_id);
    if (!outside)
        return fail(outside.error());
    facts.outside = outside->value_or(0);

    auto direct = list_work_relationships(db, work_item_id);
    if (!direct)
        return fail(direct.error());
    // This is the same list that save_work_with_scope requires to be empty before it accepts
    // Ready. It is capped, so 70 open suggestions are reported as 50.
    facts.suggestions = static_cast<std::int64_t>(direct->size());

    return readiness_from_facts(facts);
}

}  // namespace pelvo
