#include "discovery/discovery_store.h"

#include <algorithm>

#include <fmt/format.h>

#include "discovery/public_rules.h"
#include "discovery/text_rules.h"
#include "storage/inventory_details.h"
#include "storage/row_reader.h"
#include "storage/sqlite.h"

namespace pelvo {
namespace {

constexpr std::size_t kMaxKindBytes = 64;
constexpr std::size_t kMaxSourceBytes = 128;

constexpr const char* kPageCondition =
    "(?1=0 OR o.run_id=?1) AND (?2='' OR o.verification_status=?2) AND (?3='' OR o.kind=?3) AND "
    "(?4='' OR instr(lower(o.value||' '||o.evidence||' '||o.source),lower(?4))>0)";

bool is_domain_kind(std::string_view kind) { return kind == "domain" || kind == "subdomain-candidate"; }

// A document that is not JSON at all has no name to match; without the
// json_valid guard it would fail every domain lookup of the workspace.
Result<std::vector<DiscoveryMatch>> matching_domains(sqlite3* db, std::string_view value)
{
    auto st = db::Statement::prepare(
        db, "SELECT id,data,hidden FROM operational_inventory WHERE kind=1 AND json_valid(data) AND "
            "lower(rtrim(json_extract(data,'$.name'),'.'))=lower(rtrim(?1,'.')) ORDER BY id");
    if (!st)
        return fail(st.error());
    st->bind_all(value);
    std::vector<DiscoveryMatch> out;
    for (;;) {
        auto row = st->step();
        if (!row)
            return fail(row.error());
        if (!*row)
            return out;
        std::int64_t id = 0;
        std::string data;
        bool hidden = false;
        if (auto s = db::read_row(*st, id, data, hidden); !s)
            return fail(s.error());
        auto details = parse_details(data);
        if (!details)
            return fail(details.error());
        const char* note = hidden ? "This asset stays hidden." : "Existing host links and fields are preserved.";
        out.push_back({fmt::format("domain:{}", id),
                       fmt::format("{}{} (#{})", details->name, hidden ? " [hidden]" : "", id),
                       fmt::format("Domain: {}\nTags: {}\nNotes: {}\n{}", details->name, details->tags,
                                   details->notes, note)});
    }
}

Result<std::vector<DiscoveryMatch>> matching_sites(sqlite3* db, std::string_view value)
{
    const auto canonical = canonical_public_url(value);
    if (!canonical)
        return std::vector<DiscoveryMatch>{};
    auto st = db::Statement::prepare(db, "SELECT id,name,url,purpose,archived_at IS NOT NULL FROM sites ORDER BY id");
    if (!st)
        return fail(st.error());
    std::vector<DiscoveryMatch> out;
    for (;;) {
        auto row = st->step();
        if (!row)
            return fail(row.error());
        if (!*row)
            return out;
        std::int64_t id = 0;
        std::string_view name, url, purpose;
        bool archived = false;
        if (auto s = db::read_row(*st, id, name, url, purpose, archived); !s)
            return fail(s.error());
        if (canonical_public_url(url) != canonical)
            continue;
        const char* note = archived ? "This asset stays hidden." : "Existing fields are preserved.";
        out.push_back({fmt::format("site:{}", id), fmt::format("{}{} (#{})", name, archived ? " [hidden]" : "", id),
                       fmt::format("Site: {}\nURL: {}\nPurpose: {}\n{}", name, url, purpose, note)});
    }
}

Status insert_observation(db::Statement& st, std::int64_t run_id, const ReportObservation& o)
{
    if (o.kind.size() > kMaxKindBytes || o.value.size() > kMaxObservationValueBytes ||
        o.source.size() > kMaxSourceBytes || o.evidence.size() > kMaxObservationEvidenceBytes)
        return fail(AppError::invalid_import("Discovery observation exceeds size limit"));
    const int confidence = std::min<int>(o.confidence, 100);
    if (auto r = st.reset(); !r)
        return r;
    st.bind_all(run_id, o.kind, o.value, o.source, o.evidence, confidence, "needs-review");
    return st.run();
}

}  // namespace

Result<std::int64_t> save_discovery_run(sqlite3* db, const DiscoveryReport& report)
{
    if (report.host.empty() || report.input_url.size() > kMaxPublicUrlBytes ||
        report.observations.size() > kMaxSavedObservations)
        return fail(AppError::invalid_import("Invalid or oversized discovery report"));
    auto tx = db::Transaction::begin(db);
    if (!tx)
        return fail(tx.error());
    if (auto r = db::execute(db,
                             "INSERT INTO discovery_runs(input_url,host,completed_at,status,warning_count) "
                             "VALUES(?1,?2,CURRENT_TIMESTAMP,'completed',?3)",
                             report.input_url, report.host, static_cast<std::int64_t>(report.warnings.size()));
        !r)
        return fail(r.error());
    const std::int64_t run_id = sqlite3_last_insert_rowid(db);

    auto warning = db::Statement::prepare(db, "INSERT INTO discovery_warnings(run_id,message) VALUES(?1,?2)");
    if (!warning)
        return fail(warning.error());
    const std::size_t stored = std::min(report.warnings.size(), kMaxSavedWarnings);
    for (std::size_t i = 0; i < stored; ++i) {
        if (auto r = warning->reset(); !r)
            return fail(r.error());
        warning->bind_all(run_id, cut_to_code_points(report.warnings[i], kMaxWarningCodePoints));
        if (auto r = warning->run(); !r)
            return fail(r.error());
    }

    auto observation = db::Statement::prepare(
        db, "INSERT INTO discovery_observations(run_id,kind,value,source,evidence,confidence,verification_status) "
            "VALUES(?1,?2,?3,?4,?5,?6,?7)");
    if (!observation)
        return fail(observation.error());
    for (const auto& o : report.observations)
        if (auto r = insert_observation(*observation, run_id, o); !r)
            return fail(r.error());
    if (auto r = tx->commit(); !r)
        return fail(r.error());
    return run_id;
}

Result<std::vector<DiscoveryRunSummary>> list_discovery_runs(sqlite3* db)
{
    auto st = db::Statement::prepare(
        db, "SELECT r.id,r.input_url,COALESCE(r.completed_at,r.started_at),COUNT(o.id),"
            "COALESCE(SUM(o.verification_status='needs-review'),0) FROM "
            "(SELECT * FROM discovery_runs ORDER BY id DESC LIMIT 100) r "
            "LEFT JOIN discovery_observations o ON o.run_id=r.id GROUP BY r.id ORDER BY r.id DESC");
    if (!st)
        return fail(st.error());
    return db::collect<DiscoveryRunSummary>(*st, map_discovery_run_summary);
}

Result<std::vector<std::string>> load_discovery_warnings(sqlite3* db, std::int64_t run_id)
{
    auto st = db::Statement::prepare(db, "SELECT message FROM discovery_warnings WHERE run_id=CASE WHEN ?1=0 THEN "
                                         "(SELECT MAX(id) FROM discovery_runs) ELSE ?1 END LIMIT 100");
    if (!st)
        return fail(st.error());
    st->bind_all(run_id);
    return db::collect<std::string>(*st, map_text_row);
}

Result<std::vector<DiscoveryMatch>> find_matching_assets(sqlite3* db, std::string_view kind, std::string_view value,
                                                         std::string_view source)
{
    if (is_domain_kind(kind))
        return matching_domains(db, value);
    if (kind == "public-endpoint" && source == "page")
        return matching_sites(db, value);
    return std::vector<DiscoveryMatch>{};
}

Result<DiscoveryPage> load_discovery_page(sqlite3* db, const DiscoveryPageFilter& filter)
{
    const std::string search = cut_to_code_points(filter.search, kMaxDiscoverySearchChars);
    DiscoveryPage page;
    auto total = db::query_int64(db, std::string("SELECT COUNT(*) FROM discovery_observations o WHERE ") +
                                         kPageCondition,
                                 filter.run_id, filter.status, filter.kind, search);
    if (!total)
        return fail(total.error());
    page.total = std::max<std::int64_t>(0, total->value_or(0));
    const std::int64_t last = page.total == 0 ? 0 : (page.total - 1) / std::int64_t(kDiscoveryPageRows);
    page.page = static_cast<std::uint32_t>(std::min<std::int64_t>(filter.page, last));

    auto st = db::Statement::prepare(
        db, std::string("SELECT o.id,o.kind,o.value,o.source,o.evidence,o.confidence,o.verification_status,"
                        "o.discovered_at,o.run_id,") +
                kLinkedAssetColumn +
                " FROM discovery_observations o LEFT JOIN discovery_asset_links l ON l.observation_id=o.id WHERE " +
                kPageCondition + " ORDER BY o.id DESC LIMIT 20 OFFSET ?5");
    if (!st)
        return fail(st.error());
    st->bind_all(filter.run_id, filter.status, filter.kind, search,
                 static_cast<std::int64_t>(page.page) * std::int64_t(kDiscoveryPageRows));
    auto rows = db::collect<DiscoveryObservation>(*st, map_discovery_observation);
    if (!rows)
        return fail(rows.error());
    page.observations = std::move(*rows);

    auto history = db::Statement::prepare(db, std::string("SELECT ") + kReviewLineColumn +
                                                  " FROM discovery_reviews WHERE observation_id=?1 "
                                                  "ORDER BY id DESC LIMIT 10");
    if (!history)
        return fail(history.error());
    for (auto& o : page.observations) {
        auto matches = find_matching_assets(db, o.kind, o.value, o.source);
        if (matches)
            o.matches = std::move(*matches);
        else if (matches.error().kind == ErrorKind::Json)
            o.matches = {{"", std::string(kUnreadableMatchLabel), matches.error().message()}};
        else
            return fail(matches.error());
        if (auto r = history->reset(); !r)
            return fail(r.error());
        history->bind_all(o.id);
        auto lines = db::collect<std::string>(*history, map_text_row);
        if (!lines)
            return fail(lines.error());
        o.review_history.clear();
        for (const auto& line : *lines) {
            if (!o.review_history.empty())
                o.review_history += '\n';
            o.review_history += line;
        }
    }
    return page;
}

}  // namespace pelvo
