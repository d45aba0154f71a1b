#include "discovery/discovery_review.h"

#include <algorithm>
#include <charconv>

#include <fmt/format.h>

#include "discovery/discovery_store.h"
#include "discovery/public_rules.h"
#include "storage/inventory_details.h"
#include "storage/row_reader.h"
#include "storage/sqlite.h"
#include "storage/text.h"
#include "storage/validation.h"

namespace pelvo {
namespace {

constexpr std::size_t kMaxDomainCandidateBytes = 160;
constexpr std::size_t kSiteNameChars = 100;

struct Observed {
    std::string kind;
    std::string value;
    std::string source;
    std::string status;
};

Result<Observed> read_observation(sqlite3* db, std::int64_t id)
{
    auto st = db::query_row(db, "SELECT kind,value,source,verification_status FROM discovery_observations WHERE id=?1",
                            AppError::database(SQLITE_NOTFOUND, "Query returned no rows"), id);
    if (!st)
        return fail(st.error());
    Observed o;
    if (auto s = db::read_row(*st, o.kind, o.value, o.source, o.status); !s)
        return fail(s.error());
    return o;
}

bool has_key(const std::vector<DiscoveryMatch>& matches, std::string_view key)
{
    return std::any_of(matches.begin(), matches.end(), [&](const auto& m) { return m.key == key; });
}

Status add_domain(sqlite3* db, const Observed& o, bool matched)
{
    const auto host = validate_public_url("https://" + o.value);
    if (!host || *host != o.value || o.value.size() > kMaxDomainCandidateBytes)
        return fail(AppError::invalid_import("Invalid domain candidate"));
    if (matched)
        return {};
    // A domain whose name cannot be read may be this one: adding it would
    // record the same domain twice.
    auto nameless = find_nameless_domain(db);
    if (!nameless)
        return fail(nameless.error());
    if (*nameless)
        return fail(AppError::refused(fmt::format(
            "Stored domain #{} cannot be read and may already be this domain, so nothing was added", **nameless)));
    if (auto damaged = check_damaged_domains_named(db, o.value); !damaged)
        return damaged;
    auto count = db::query_int64(db, "SELECT COUNT(*) FROM operational_inventory");
    if (!count)
        return fail(count.error());
    if (count->value_or(0) >= kMaxDiscoveryInventoryRecords)
        return fail(AppError::invalid_import("Inventory is limited to 5000 records"));
    Details details;
    details.name = o.value;
    details.notes = kConfirmedDomainNotes;
    auto data = serialize_details(details);
    if (!data)
        return fail(data.error());
    return db::execute(db, "INSERT INTO operational_inventory(kind,data) VALUES(1,?1)", *data);
}

Status add_site(sqlite3* db, const Observed& o, bool matched)
{
    if (!validate_public_url(o.value))
        return fail(AppError::invalid_import("Invalid public URL candidate"));
    SiteInput input{.name = text::take_chars(o.value, kSiteNameChars),
                    .url = o.value,
                    .environment = "Unspecified",
                    .status = "Recorded",
                    .purpose = kConfirmedSitePurpose,
                    .tags = {}};
    auto site = validate_site_input(input);
    if (!site)
        return fail(validation_failure(site.error()));
    if (matched)
        return {};
    return db::execute(db,
                       "INSERT INTO sites(name,url,environment,status,purpose,tags,position) "
                       "SELECT ?1,?2,?3,?4,?5,'',(SELECT COALESCE(MAX(position),-1)+1 FROM sites) "
                       "WHERE NOT EXISTS(SELECT 1 FROM sites WHERE url=?2)",
                       site->name, site->url, site->environment, site->status, site->purpose);
}

Status link_asset(sqlite3* db, std::int64_t observation_id, const std::string& key)
{
    const auto colon = key.find(':');
    const std::string_view kind = std::string_view(key).substr(0, colon);
    const std::string_view digits =
        colon == std::string::npos ? std::string_view() : std::string_view(key).substr(colon + 1);
    std::int64_t id = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() || digits.front() == '-')
        return fail(AppError::invalid_import("Invalid asset identity"));
    return db::execute(db,
                       "INSERT INTO discovery_asset_links(observation_id,asset_kind,asset_id) VALUES(?1,?2,?3) "
                       "ON CONFLICT(observation_id) DO UPDATE SET asset_kind=excluded.asset_kind,"
                       "asset_id=excluded.asset_id,linked_at=CURRENT_TIMESTAMP",
                       observation_id, kind, id);
}

}  // namespace

std::optional<std::string_view> review_state_of(std::string_view action)
{
    if (action == "confirm")
        return "confirmed";
    if (action == "ignore")
        return "ignored";
    if (action == "reopen")
        return "needs-review";
    if (action == "stale")
        return "stale";
    return std::nullopt;
}

Status apply_discovery_review(sqlite3* db, std::int64_t observation_id, std::string_view action,
                              std::optional<std::string_view> asset_key)
{
    const auto state = review_state_of(action);
    if (!state)
        return fail(AppError::invalid_import("Unknown discovery review action"));
    auto tx = db::Transaction::begin(db);
    if (!tx)
        return fail(tx.error());
    auto o = read_observation(db, observation_id);
    if (!o)
        return fail(o.error());
    auto matches = find_matching_assets(db, o->kind, o->value, o->source);
    if (!matches)
        return fail(matches.error());
    if (asset_key && !has_key(*matches, *asset_key))
        return fail(AppError::invalid_import(
            "Select an existing asset with the same domain or URL identity. No asset was changed."));
    const bool confirm = *state == "confirmed";
    if (o->status == "confirmed" && confirm && !asset_key)
        return {};

    if (confirm) {
        Status created;
        if (o->kind == "domain" || o->kind == "subdomain-candidate")
            created = add_domain(db, *o, !matches->empty());
        else if (o->kind == "public-endpoint" && o->source == "page")
            created = add_site(db, *o, !matches->empty());
        if (!created)
            return created;
        auto again = find_matching_assets(db, o->kind, o->value, o->source);
        if (!again)
            return fail(again.error());
        const DiscoveryMatch* pick = nullptr;
        for (const auto& m : *again)
            if (!asset_key || m.key == *asset_key) {
                pick = &m;
                break;
            }
        if (pick)
            if (auto r = link_asset(db, observation_id, pick->key); !r)
                return r;
    }

    if (auto r = db::execute(db, "UPDATE discovery_observations SET verification_status=?1 WHERE id=?2", *state,
                             observation_id);
        !r)
        return r;
    if (auto r = db::execute(db,
                             "INSERT INTO discovery_reviews(observation_id,previous_status,status) VALUES(?1,?2,?3)",
                             observation_id, o->status, *state);
        !r)
        return r;
    return tx->commit();
}

}  // namespace pelvo
