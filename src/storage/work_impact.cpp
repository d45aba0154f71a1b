/*
 * Suggests resources that a work item may affect, by following active relationships outwards from
 * the resources already in its scope. One path reads only direct relationships, the other walks
 * one or two hops with a recursive query; both leave out scoped and excluded resources, then sort
 * and cap what remains. Accepting suggestions writes them into the scope, while excluding one
 * stores a review row that later listings and counts consult. The chosen depth and filter are kept
 * per work item in app_settings and are brought into range both when saved and when loaded.
 */
#include "storage/work_impact.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

#include "storage/row_reader.h"
#include "storage/sqlite.h"
#include "storage/text.h"

namespace pelvo {

namespace {

// Resources reachable from the work item's active scope over active
// relationships (both directions) within ?2 hops, active ones only. UNION
// yields each (asset, hops) pair once.
constexpr std::string_view kReachCte =
    "WITH RECURSIVE reach(asset_id, hops) AS ("
    "SELECT wa.asset_id, 0 FROM work_item_assets wa "
    "JOIN assets seed ON seed.id=wa.asset_id "
    "JOIN projects seed_project ON seed_project.id=seed.project_id "
    "WHERE wa.work_item_id=?1 AND seed.archived_at IS NULL AND seed_project.archived_at IS NULL "
    "UNION "
    "SELECT CASE WHEN r.source_asset_id=reach.asset_id THEN r.target_asset_id ELSE r.source_asset_id END, "
    "reach.hops+1 "
    "FROM reach JOIN relationships r ON (r.source_asset_id=reach.asset_id OR r.target_asset_id=reach.asset_id) "
    "JOIN assets n ON n.id=CASE WHEN r.source_asset_id=reach.asset_id THEN r.target_asset_id "
    "ELSE r.source_asset_id END "
    "JOIN projects np ON np.id=n.project_id "
    "WHERE reach.hops<?2 AND r.archived_at IS NULL AND n.archived_at IS NULL AND np.archived_at IS NULL) ";

std::string candidate_label(std::string_view project, std::string_view name, std::string_view kind)
{
    return fmt::format("{} · {} ({})", project, name, kind);
}

// The SQL must take the work item id as ?1 and give the asset id in its first column.
Result<std::set<std::int64_t>> read_id_set(sqlite3* db, std::string_view sql, std::int64_t work_item_id)
{
    auto st = db::Statement::prepare(db, sql);
    if (!st)
        return fail(st.error());
    st->bind_all(work_item_id);
    std::set<std::int64_t> ids;
    auto walked = db::for_each_row(*st, [&](const db::Statement& row) {
        ids.insert(row.int64(0));
    });
    if (!walked)
        return fail(walked.error());
    return ids;
}

// Archived resources are included here, although the reach query does not start from them.
Result<std::set<std::int64_t>> scope_assets(sqlite3* db, std::int64_t work_item_id)
{
    return read_id_set(db, "SELECT asset_id FROM work_item_assets WHERE work_item_id=?1", work_item_id);
}

// Every reach suggestion in impact order, before the cap.
Result<std::vector<ImpactCandidate>> all_reach_candidates(sqlite3* db, std::int64_t work_item_id, std::int64_t depth)
{
    // One resource can be reached at several distances: with links A-B, B-C and A-C, starting from
    // A gives C at 1 and at 2 hops. MIN with GROUP BY turns these into one row at the shortest
    // distance.
    auto st = db::Statement::prepare(db, std::string(kReachCte) +
                                             "SELECT reach.asset_id, MIN(reach.hops), p.name, a.name, a.kind "
                                             "FROM reach JOIN assets a ON a.id=reach.asset_id "
                                             "JOIN projects p ON p.id=a.project_id "
                                             "WHERE reach.hops>0 AND a.archived_at IS NULL AND p.archived_at IS NULL "
                                             "GROUP BY reach.asset_id ORDER BY reach.asset_id");
    if (!st)
        return fail(st.error());
    st->bind_all(work_item_id, normalize_impact_depth(depth));

    auto scope = scope_assets(db, work_item_id);
    if (!scope)
        return fail(scope.error());
    auto excluded = list_excluded_impact_assets(db, work_item_id);
    if (!excluded)
        return fail(excluded.error());

    std::vector<ImpactCandidate> out;
    auto walked = db::for_each_row(*st, [&](const db::Statement& row) {
        std::int64_t asset_id = row.int64(0);
        // The hops>0 test does not remove scoped resources by itself: a two-hop walk can go out
        // and return to its start, and one scoped resource can reach another.
        if (scope->contains(asset_id) || excluded->contains(asset_id))
            return;
        std::int64_t hops = row.int64(1);
        std::string kind = row.text(4);
        out.push_back({candidate_label(row.text(2), row.text(3), kind), std::string(asset_kind_label(kind)),
                       fmt::format("within {} relationship hop{}", hops, hops == 1 ? "" : "s"), asset_id});
    });
    if (!walked)
        return fail(walked.error());
    // The query orders by asset id, so this sort must happen before a caller caps the list;
    // otherwise the cap would keep the lowest ids instead of the first in impact order.
    sort_impact_candidates(out);
    return out;
}

// Call it last, after filtering and sorting, since whatever lies past the limit is lost.
void cap(std::vector<ImpactCandidate>& list)
{
    if (list.size() > kImpactListLimit)
        list.resize(kImpactListLimit);
}

// Work item 7 gives "work_7_impact_depth" for the name "depth". Saving and loading both build
// their keys here, so a changed format would leave stored preferences unfound.
std::string preference_key(std::int64_t work_item_id, std::string_view name)
{
    return fmt::format("work_{}_impact_{}", work_item_id, name);
}

// A missing row and text that is not a whole integer both give an empty optional, so the caller
// can use its default; only a failed query is an error.
Result<std::optional<std::int64_t>> read_integer(sqlite3* db, const std::string& key)
{
    auto value = db::query_text(db, "SELECT value FROM app_settings WHERE key=?1", key);
    if (!value)
        return fail(value.error());
    if (!*value)
        return std::optional<std::int64_t>{};
    std::string_view s = **value;
    std::int64_t n = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    // from_chars stops at the first character it cannot use: "2x" parses as 2 with the end at "x",
    // and the end check rejects it. Empty text, a leading blank and a value beyond 64 bits are
    // refused too.
    if (ec != std::errc{} || end != s.data() + s.size())
        return std::optional<std::int64_t>{};
    return std::optional<std::int64_t>{n};
}

}  // namespace

// Unlisted kinds become "Resource". The result is also what suggestions are sorted and filtered
// by, so a changed label must change in impact_filter_kind_label as well.
std::string_view asset_kind_label(std::string_view kind)
{
    if (kind == "website")
        return "Website";
    if (kind == "service")
        return "Service";
    if (kind == "certificate")
        return "Certificate";
    if (kind == "domain")
        return "Domain";
    if (kind == "server")
        return "Server";
    return "Resource";
}

// Any kind not listed, not just one particular value, reads as "Depends on".
std::string_view relationship_label(std::string_view kind)
{
    if (kind == "deploys_to")
        return "Deploys to";
    if (kind == "uses_domain")
        return "Uses domain";
    if (kind == "protected_by")
        return "Protected by";
    if (kind == "serves")
        return "Serves";
    return "Depends on";
}

// Zero and negative depths become 1, and anything above 2 becomes 2, which bounds the recursive
// walk.
int normalize_impact_depth(std::int64_t depth) { return depth < 2 ? 1 : 2; }

// Clamping comes before the narrowing cast, so a huge value becomes 5 instead of being cut to
// unrelated low bits.
int clamp_impact_filter(std::int64_t filter) { return static_cast<int>(std::clamp<std::int64_t>(filter, 0, 5)); }

// No value means no kind restriction, which is the case for 0 and for numbers outside 1 to 5. The
// labels must equal those of asset_kind_label, because add_impact_candidates_to_scope compares
// them exactly.
std::optional<std::string_view> impact_filter_kind_label(std::int64_t filter)
{
    switch (filter) {
    case 1:
        return "Domain";
    case 2:
        return "Certificate";
    case 3:
        return "Website";
    case 4:
        return "Service";
    case 5:
        return "Server";
    default:
        return std::nullopt;
    }
}

// Kind labels compare by bytes, so "Server" comes before "Service". The asset id settles equal
// labels, which keeps the order, and so the part that survives the cap, the same from call to
// call.
bool impact_order_less(const ImpactCandidate& a, const ImpactCandidate& b)
{
    if (int c = a.kind_label.compare(b.kind_label); c != 0)
        return c < 0;
    if (int c = text::unicode_icompare(a.label, b.label); c != 0)
        return c < 0;
    return a.asset_id < b.asset_id;
}

void sort_impact_candidates(std::vector<ImpactCandidate>& candidates)
{
    std::stable_sort(candidates.begin(), candidates.end(), impact_order_less);
}

Result<std::set<std::int64_t>> list_excluded_impact_assets(sqlite3* db, std::int64_t work_item_id)
{
    return read_id_set(db,
                       "SELECT asset_id FROM work_item_impact_reviews WHERE work_item_id=?1 AND decision='excluded'",
                       work_item_id);
}

// Counts stored decisions, including those for resources that are no longer within reach.
Result<std::int64_t> count_excluded_impact(sqlite3* db, std::int64_t work_item_id)
{
    auto n = db::query_int64(
        db, "SELECT COUNT(*) FROM work_item_impact_reviews WHERE work_item_id=?1 AND decision='excluded'", work_item_id);
    if (!n)
        return fail(n.error());
    return n->value_or(0);
}

// The conflict clause makes a repeated exclusion succeed: the pair keeps its single row, whose
// decision is set again and whose created_at is renewed.
Status exclude_impact_asset(sqlite3* db, std::int64_t work_item_id, std::int64_t asset_id)
{
    return db::execute(db,
                       "INSERT INTO work_item_impact_reviews(work_item_id,asset_id,decision) VALUES(?1,?2,'excluded') "
                       "ON CONFLICT(work_item_id,asset_id) DO UPDATE SET decision='excluded',"
                       "created_at=CURRENT_TIMESTAMP",
                       work_item_id, asset_id);
}

// Deletes the review rows whatever their decision; having none to delete is not an error.
Status restore_excluded_impacts(sqlite3* db, std::int64_t work_item_id)
{
    return db::execute(db, "DELETE FROM work_item_impact_reviews WHERE work_item_id=?1", work_item_id);
}

// Suggests the far end of each active relationship that has exactly one end in the scope. Unlike
// the reach query it goes a single step and names the scoped resource and the relationship behind
// the suggestion.
Result<std::vector<ImpactCandidate>> list_work_relationships(sqlite3* db, std::int64_t work_item_id)
{
    auto scope = scope_assets(db, work_item_id);
    if (!scope)
        return fail(scope.error());
    if (scope->empty())
        return std::vector<ImpactCandidate>{};

    // Only relationships with an end in the scope can suggest anything, so
    // the others are not read at all.
    auto st = db::Statement::prepare(
        db,
        "SELECT r.source_asset_id, r.target_asset_id, r.kind, source.name, source.kind, target.name, target.kind, "
        "sp.name, tp.name "
        "FROM relationships r "
        "JOIN assets source ON source.id=r.source_asset_id JOIN projects sp ON sp.id=source.project_id "
        "JOIN assets target ON target.id=r.target_asset_id JOIN projects tp ON tp.id=target.project_id "
        "WHERE r.archived_at IS NULL AND source.archived_at IS NULL AND target.archived_at IS NULL "
        "AND sp.archived_at IS NULL AND tp.archived_at IS NULL "
        "AND (r.source_asset_id IN (SELECT asset_id FROM work_item_assets WHERE work_item_id=?1) "
        "OR r.target_asset_id IN (SELECT asset_id FROM work_item_assets WHERE work_item_id=?1)) "
        "ORDER BY source.name COLLATE NOCASE, target.name COLLATE NOCASE, r.id");
    if (!st)
        return fail(st.error());
    st->bind_all(work_item_id);

    std::vector<ImpactCandidate> out;
    // A resource linked to the scope by several relationships is listed once, and the first row in
    // the query's order supplies its "via" text.
    std::set<std::int64_t> seen;
    auto walked = db::for_each_row(*st, [&](const db::Statement& row) {
        std::int64_t source = row.int64(0);
        std::int64_t target = row.int64(1);
        bool source_in = scope->contains(source);
        // Equal answers mean both ends are already in the scope, so there is nothing to suggest.
        if (source_in == scope->contains(target))
            return;
        // Columns of the suggested end and of the anchor.
        int name_col = source_in ? 5 : 3;
        // With the source in scope, columns 5, 6 and 8 describe the target and column 3 names the
        // anchor; otherwise 3, 4 and 7 describe the source and 5 names the anchor. The numbers
        // follow the SELECT list and must change with it.
        int kind_col = source_in ? 6 : 4;
        int project_col = source_in ? 8 : 7;
        int anchor_col = source_in ? 3 : 5;
        std::int64_t suggested = source_in ? target : source;
        if (!seen.insert(suggested).second)
            return;
        std::string kind = row.text(kind_col);
        out.push_back({candidate_label(row.text(project_col), row.text(name_col), kind),
                       std::string(asset_kind_label(kind)),
                       fmt::format("via {} · {}", row.text(anchor_col), relationship_label(row.text(2))), suggested});
    });
    if (!walked)
        return fail(walked.error());

    auto excluded = list_excluded_impact_assets(db, work_item_id);
    if (!excluded)
        return fail(excluded.error());
    // Exclusions go before the cap, so they do not take places from resources that can still be
    // suggested.
    std::erase_if(out, [&](const ImpactCandidate& c) { return excluded->contains(c.asset_id); });
    sort_impact_candidates(out);
    cap(out);
    return out;
}

Result<std::vector<ImpactCandidate>> list_work_impact_candidates(sqlite3* db, std::int64_t work_item_id,
                                                                 std::int64_t depth)
{
    auto all = all_reach_candidates(db, work_item_id, depth);
    if (!all)
        return fail(all.error());
    cap(*all);
    return all;
}

// Applies the same conditions as all_reach_candidates, but in SQL, so the two must change
// together. No cap applies, so the count can exceed the length of the list. DISTINCT is needed
// because a resource reached at 1 and at 2 hops has two rows.
Result<std::int64_t> count_unreviewed_impact(sqlite3* db, std::int64_t work_item_id, std::int64_t depth)
{
    auto n = db::query_int64(db,
                             std::string(kReachCte) +
                                 "SELECT COUNT(DISTINCT reach.asset_id) FROM reach "
                                 "JOIN assets a ON a.id=reach.asset_id JOIN projects p ON p.id=a.project_id "
                                 "WHERE reach.hops>0 AND a.archived_at IS NULL AND p.archived_at IS NULL "
                                 "AND NOT EXISTS (SELECT 1 FROM work_item_assets wa "
                                 "WHERE wa.work_item_id=?1 AND wa.asset_id=reach.asset_id) "
                                 "AND NOT EXISTS (SELECT 1 FROM work_item_impact_reviews wr "
                                 "WHERE wr.work_item_id=?1 AND wr.asset_id=reach.asset_id AND wr.decision='excluded')",
                             work_item_id, normalize_impact_depth(depth));
    if (!n)
        return fail(n.error());
    return n->value_or(0);
}

// Adds at most one capped batch and returns how many links were really inserted. An empty
// kind_label takes all kinds. A later call can find more, both because added resources leave the
// suggestions and because they become new starting points.
Result<std::int64_t> add_impact_candidates_to_scope(sqlite3* db, std::int64_t work_item_id, std::int64_t depth,
                                                    std::optional<std::string_view> kind_label)
{
    auto candidates = all_reach_candidates(db, work_item_id, depth);
    if (!candidates)
        return fail(candidates.error());
    // The kind is chosen before the cap, so other kinds sorting first cannot
    // crowd the chosen kind out of the 50.
    if (kind_label)
        std::erase_if(*candidates, [&](const ImpactCandidate& c) { return c.kind_label != *kind_label; });
    cap(*candidates);

    auto tx = db::Transaction::begin(db);
    if (!tx)
        return fail(tx.error());
    auto insert = db::Statement::prepare(
        db, "INSERT OR IGNORE INTO work_item_assets(work_item_id,asset_id,origin) VALUES(?1,?2,'manual')");
    if (!insert)
        return fail(insert.error());
    auto unexclude = db::Statement::prepare(db, "DELETE FROM work_item_impact_reviews WHERE work_item_id=?1 AND asset_id=?2");
    if (!unexclude)
        return fail(unexclude.error());

    std::int64_t added = 0;
    for (const auto& c : *candidates) {
        insert->reset();
        insert->bind_all(work_item_id, c.asset_id);
        if (auto r = insert->run(); !r)
            return fail(r.error());
        // Read before the DELETE below replaces the connection's change count. An ignored insert
        // gives 0, so a link that already exists is not counted.
        added += sqlite3_changes64(db);
        // Drops any review row of the resource, so it is not in the scope and marked as excluded
        // at once.
        unexclude->reset();
        unexclude->bind_all(work_item_id, c.asset_id);
        if (auto r = unexclude->run(); !r)
            return fail(r.error());
    }
    // The work item's timestamp moves only when its scope really grew.
    if (added > 0)
        if (auto r = db::execute(db, "UPDATE work_items SET updated_at=CURRENT_TIMESTAMP WHERE id=?1", work_item_id); !r)
            return fail(r.error());
    if (auto r = tx->commit(); !r)
        return fail(r.error());
    return added;
}

Status save_work_impact_preferences(sqlite3* db, std::int64_t work_item_id, std::int64_t depth, std::int64_t filter)
{
    // In this upsert `excluded` is SQLite's name for the row that could not be inserted; it has
    // nothing to do with the review decision 'excluded'.
    constexpr std::string_view kUpsert =
        "INSERT INTO app_settings (key,value,updated_at) VALUES (?1,?2,CURRENT_TIMESTAMP) "
        "ON CONFLICT(key) DO UPDATE SET value=excluded.value,updated_at=CURRENT_TIMESTAMP";
    // Both keys or neither: a half-saved pair would restore a depth with another filter.
    auto tx = db::Transaction::begin(db);
    if (!tx)
        return fail(tx.error());
    if (auto r = db::execute(db, kUpsert, preference_key(work_item_id, "depth"),
                             std::to_string(normalize_impact_depth(depth)));
        !r)
        return r;
    if (auto r = db::execute(db, kUpsert, preference_key(work_item_id, "filter"),
                             std::to_string(clamp_impact_filter(filter)));
        !r)
        return r;
    return tx->commit();
}

Result<WorkImpactPreferences> load_work_impact_preferences(sqlite3* db, std::int64_t work_item_id)
{
    auto depth = read_integer(db, preference_key(work_item_id, "depth"));
    if (!depth)
        return fail(depth.error());
    auto filter = read_integer(db, preference_key(work_item_id, "filter"));
    if (!filter)
        return fail(filter.error());
    // Absent or unreadable values fall back to depth 1 and filter 0. Stored numbers are limited
    // again, so a row holding 7 loads as depth 2 or as filter 5.
    return WorkImpactPreferences{normalize_impact_depth(depth->value_or(1)), clamp_impact_filter(filter->value_or(0))};
}

}  // namespace pelvo
