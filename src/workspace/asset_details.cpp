/*
 * Builds the detail view of one asset from lists already in memory and a few database reads. The
 * key is resolved to a summary first, since its kind and id steer each later step. Context, gap
 * reasons and, for a service or domain, the inventory record then fill the fields in the order
 * they are appended. Links, history and a domain's expiry reviews are queried last. The first
 * failing step returns its error, so a half-filled result does not reach the caller.
 */
#include "workspace/asset_details.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

#include "storage/resource_history.h"
#include "storage/row_reader.h"
#include "storage/topology_lists.h"
#include "workspace/handover_gaps.h"

namespace pelvo {

namespace {

std::string or_placeholder(std::string_view value)
{
    return value.empty() ? std::string(kNotRecorded) : std::string(value);
}

// Stored relations use underscores between words: "depends_on" becomes "depends on".
std::string relation_words(std::string relation)
{
    std::replace(relation.begin(), relation.end(), '_', ' ');
    return relation;
}

// The linked assets that are listed, by name; one row per asset.
std::vector<ConnectedAssetRow> connected_assets(AssetKind kind, std::int64_t id, const AssetSummaryList& summaries,
                                                const std::vector<ResourceLink>& links)
{
    struct End {
        AssetKind kind;
        std::int64_t id;
        std::string relation;
        std::optional<std::size_t> at;  // in the summaries
    };
    // Collects the far end of each link that touches this asset; `at` stays empty until a summary
    // for that end is found.
    std::vector<End> ends;
    for (const auto& link : links) {
        const auto source = asset_kind_of(link.source_type);
        const auto target = asset_kind_of(link.target_type);
        // An end of unknown kind could not be matched to a summary, so the link is skipped.
        if (!source || !target)
            continue;
        std::string relation = relation_words(link.relation_type);
        // The wording follows the direction. If this asset is the source, "depends on" describes
        // the target; if it is the target, the row for the source reads "depends on this asset". A
        // link from the asset to itself takes the first branch and is added once.
        if (*source == kind && link.source_id == id) {
            ends.push_back({*target, link.target_id, std::move(relation), {}});
        } else if (*target == kind && link.target_id == id) {
            ends.push_back({*source, link.source_id, relation + " this asset", {}});
        }
    }
    if (!ends.empty()) {
        // One pass over the summaries finds every end; a later summary of the
        // same asset stands, as in the key index.
        std::unordered_map<std::int64_t, std::vector<std::size_t>> by_id;
        // One id can stand for several ends, through repeated links or through assets of different
        // kinds with the same number, so each id keeps a list of positions.
        for (std::size_t i = 0; i < ends.size(); ++i)
            by_id[ends[i].id].push_back(i);
        for (std::size_t at = 0; at < summaries.size(); ++at) {
            const AssetSummary& s = summaries[at];
            const auto found = by_id.find(s.resource_id());
            if (found == by_id.end())
                continue;
            // The map is keyed by id alone, so the kind must be compared here; otherwise server 12
            // could be taken for domain 12.
            for (std::size_t e : found->second)
                if (ends[e].kind == s.kind())
                    ends[e].at = at;
        }
    }
    std::vector<ConnectedAssetRow> rows;
    for (auto& end : ends) {
        // The other asset is not among the summaries, so there is no name to show and the link
        // gets no row.
        if (!end.at)
            continue;
        const AssetSummary& s = summaries[*end.at];
        rows.push_back({asset_key(s), std::move(end.relation) + " · " + std::string(s.resource_type()),
                        std::string(s.name())});
    }
    // Stable, so rows with equal names keep the order of the links. Where neighbours share a key,
    // the earliest link's wording is the one that stays.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const ConnectedAssetRow& a, const ConnectedAssetRow& b) { return a.name < b.name; });
    auto last = std::unique(rows.begin(), rows.end(),
                            [](const ConnectedAssetRow& a, const ConnectedAssetRow& b) { return a.key == b.key; });
    rows.erase(last, rows.end());
    return rows;
}

// The summary of a key in its written form ("server:12"), if listed.
const AssetSummary* find_summary(const AssetSummaryList& summaries, std::string_view key)
{
    const auto colon = key.find(':');
    if (colon == std::string_view::npos)
        return nullptr;
    const auto kind = asset_kind_of(key.substr(0, colon));
    const auto id = parse_decimal_int64(key.substr(colon + 1));
    // The key is rebuilt from its parts and must equal the input, so one asset has a single
    // accepted spelling: "server:012" is refused even though its number is 12.
    if (!kind || !id || asset_key(asset_kind_word(*kind), *id) != key)
        return nullptr;
    // The returned pointer refers into the caller's list and is valid no longer than that list.
    for (const AssetSummary& s : summaries)
        if (s.kind() == *kind && s.resource_id() == *id)
            return &s;
    return nullptr;
}

// Returns the newest 100 reviews, latest first. Each line starts with a line feed, so the text can
// be put directly after a heading; with no reviews it is empty.
Result<std::string> review_activity(sqlite3* db, std::int64_t domain_id)
{
    auto st = db::Statement::prepare(db,
                                     "SELECT occurred_at,action,source_date,actor FROM reminder_activity WHERE "
                                     "resource_id=?1 ORDER BY id DESC LIMIT 100");
    if (!st)
        return fail(st.error());
    st->bind(1, domain_id);
    std::string out;
    auto walked = db::for_each_row(*st, [&](const db::Statement& row) -> Status {
        std::string occurred_at, action, source_date, actor;
        if (auto s = db::read_row(row, occurred_at, action, source_date, actor); !s)
            return fail(s.error());
        out += "\n" + occurred_at + " UTC | " + actor + ": " + action + " recorded expiry " + source_date;
        return {};
    });
    if (!walked)
        return fail(walked.error());
    return out;
}

}  // namespace

Result<AssetDetails> build_asset_details(sqlite3* db, const HeldAssetReads& held, std::string_view key)
{
    const AssetSummary* found = find_summary(held.summaries, key);
    if (!found)
        return fail(AppError::refused(kAssetUnavailable));
    const AssetSummary& s = *found;

    AssetContextRecord context;
    if (const auto c = find_asset_context(held.contexts, s.resource_type(), s.resource_id())) {
        // Shown empty, it would read as a context never recorded.
        if (c->unreadable)
            return fail(unreadable_context_error(s.resource_type(), s.resource_id()));
        context = c->record();
    }
    std::string gap_text;
    std::size_t reasons = 0;
    // Null entries are skipped and do not count, so "a", null, "b" gives "a | b" without a stray
    // separator.
    for (const char* reason : gap_reasons(s, held.contexts))
        if (reason)
            gap_text += (reasons++ ? " | " : "") + std::string(reason);

    AssetDetails d;
    d.key = std::string(key);
    // Must be set before the fields are built, because an empty action list decides whether a
    // service gets the connection hint.
    d.actions = connection_actions_for(key, held.inventory, held.servers);

    const bool is_service = s.resource_type() == "service";
    const bool is_domain = s.resource_type() == "domain";
    std::optional<InventoryRecord> record;
    // The id is compared together with the kind, and hidden records are passed over. If none
    // matches, `record` stays empty and the fields that depend on it are left out, while the
    // general ones still appear.
    if (is_service || is_domain)
        for (const InventoryRecord r : held.inventory)
            if (r.id == s.resource_id() && r.kind == (is_service ? kServiceKind : kDomainKind) && !r.hidden) {
                record = r;
                break;
            }

    auto& f = d.fields;
    // The third value is true only for a server that has an address, so a placeholder is not
    // marked this way.
    f.push_back({"Address / host", or_placeholder(s.address()), s.resource_type() == "server" && !s.address().empty()});
    if (is_service && record) {
        f.push_back({"Port", or_placeholder(std::string(record->ports())), !record->ports().empty()});
        f.push_back({"Version", or_placeholder(std::string(record->version())), false});
    }
    f.push_back({"Technical contact", or_placeholder(s.owner()), false});
    f.push_back({"Environment", or_placeholder(s.environment()), false});
    if (is_service && record) {
        const auto hosts = record->hosting_server_ids();
        // Walks the held servers and not the hosting ids, so the rows follow the server list, and
        // an id without a held server adds no row.
        for (const ServerRecord server : held.servers)
            if (std::find(hosts.begin(), hosts.end(), server.id()) != hosts.end())
                f.push_back({"Host IP - " + std::string(server.name()), std::string(server.ip_address()), true});
        // A pending confirmation comes first and replaces the connection hint, so at most one of
        // the two is shown.
        if (record->pending_confirmation())
            f.push_back({"Service confirmation", "Review this proposed service in Edit record before connecting.", false});
        else if (d.actions.empty())
            f.push_back({"Connection", "Add a valid access host and one service port to enable connection actions.", false});
    }
    if (is_domain && record) {
        f.push_back({"Domain", std::string(s.name()), true});
        f.push_back({"Expiry", or_placeholder(record->expires()), false});
        if (!record->cdn().empty())
            f.push_back({"CDN / proxy", std::string(record->cdn()), false});
    }
    if (!context.context.backup_contact.empty())
        f.push_back({"Backup contact", context.context.backup_contact, false});
    f.push_back({"Verification", format_check_status(context), false});
    if (!gap_text.empty())
        f.push_back({"Handover follow-up", gap_text, false});

    d.title = s.name();
    d.kind = s.resource_type();
    d.purpose = s.purpose();
    // In any other state the documentation text is not handed on as an address.
    if (context.context.documentation_state == 3)
        d.documentation_url = context.context.documentation;

    // The queries start only after the key and the context have been accepted, so a refused asset
    // costs no database work here.
    auto links = list_resource_links_of(db, s.resource_type(), s.resource_id());
    if (!links)
        return fail(links.error());
    d.connected = connected_assets(s.kind(), s.resource_id(), held.summaries, *links);

    // This line feed and the one that starts each entry leave a blank line under the heading. The
    // notice for an empty history has none of its own and stands directly below.
    d.activity_text = "Recent activity (up to 100 entries)\n";
    auto history = list_resource_history(db, s.resource_type(), s.resource_id());
    if (!history)
        return fail(history.error());
    if (history->empty())
        d.activity_text += "No recorded activity. Earlier history may not be available.";
    for (const auto& h : *history)
        d.activity_text += "\n" + h.occurred_at + " UTC · " + h.action + " · " + h.summary;
    if (is_domain) {
        // Ends without a line feed because each review line brings its own; the two at the front
        // set this part off from the history above.
        d.activity_text += "\n\nManual expiry review history (up to 100 entries)";
        auto reviews = review_activity(db, s.resource_id());
        if (!reviews)
            return fail(reviews.error());
        d.activity_text += *reviews;
    }
    return d;
}

}  // namespace pelvo
