#include "workspace/asset_details.h"

#include <algorithm>

#include "storage/resource_history.h"
#include "storage/row_reader.h"
#include "storage/topology_lists.h"
#include "workspace/asset_directory.h"

namespace pelvo {

namespace {

std::string or_placeholder(std::string_view value)
{
    return value.empty() ? std::string(kNotRecorded) : std::string(value);
}

std::string relation_words(std::string relation)
{
    std::replace(relation.begin(), relation.end(), '_', ' ');
    return relation;
}

std::vector<ConnectedAssetRow> connected_assets(const std::string& key, const AssetSummaryList& summaries,
                                                const std::vector<ResourceLink>& links)
{
    auto index = index_summaries_by_key(summaries);
    std::vector<ConnectedAssetRow> rows;
    for (const auto& link : links) {
        std::string source = asset_key(link.source_type, link.source_id);
        std::string target = asset_key(link.target_type, link.target_id);
        std::string relation = relation_words(link.relation_type);
        const std::string* other = nullptr;
        if (source == key) {
            other = &target;
        } else if (target == key) {
            relation += " this asset";
            other = &source;
        } else {
            continue;
        }
        auto it = index.find(*other);
        if (it == index.end())
            continue;
        const AssetSummary& s = summaries[it->second];
        rows.push_back({*other, relation + " · " + std::string(s.resource_type()), std::string(s.name())});
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const ConnectedAssetRow& a, const ConnectedAssetRow& b) { return a.name < b.name; });
    auto last = std::unique(rows.begin(), rows.end(),
                            [](const ConnectedAssetRow& a, const ConnectedAssetRow& b) { return a.key == b.key; });
    rows.erase(last, rows.end());
    return rows;
}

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

Result<AssetDetails> build_asset_details(sqlite3* db, std::string_view key, std::string_view utc_now)
{
    auto sources = load_asset_sources(db, utc_now);
    if (!sources)
        return fail(sources.error());
    AssetSummaryList summaries = build_asset_summaries(*sources);
    auto found = std::find_if(summaries.begin(), summaries.end(),
                              [&](const AssetSummary& s) { return asset_key(s) == key; });
    if (found == summaries.end())
        return fail(AppError::refused(kAssetUnavailable));
    const AssetSummary& s = *found;

    AssetContextRecord context;
    if (const auto c = find_asset_context(sources->contexts, s.resource_type(), s.resource_id()))
        context = c->record();
    std::string gap_text;
    for (const auto& gap : find_handover_gaps(summaries, sources->contexts))
        if (gap.key == key)
            for (std::size_t i = 0; i < gap.reasons.size(); ++i)
                gap_text += (i ? " | " : "") + gap.reasons[i];

    AssetDetails d;
    d.key = std::string(key);
    d.actions = connection_actions_for(key, *sources);

    const bool is_service = s.resource_type() == "service";
    const bool is_domain = s.resource_type() == "domain";
    std::optional<InventoryRecord> record;
    if (is_service || is_domain)
        for (const InventoryRecord r : sources->inventory)
            if (r.id == s.resource_id() && r.kind == (is_service ? kServiceKind : kDomainKind) && !r.hidden) {
                record = r;
                break;
            }

    auto& f = d.fields;
    f.push_back({"Address / host", or_placeholder(s.address()), s.resource_type() == "server" && !s.address().empty()});
    if (is_service && record) {
        f.push_back({"Port", or_placeholder(std::string(record->ports())), !record->ports().empty()});
        f.push_back({"Version", or_placeholder(std::string(record->version())), false});
    }
    f.push_back({"Technical contact", or_placeholder(s.owner()), false});
    f.push_back({"Environment", or_placeholder(s.environment()), false});
    if (is_service && record) {
        const auto hosts = record->hosting_server_ids();
        for (const ServerRecord server : sources->servers)
            if (std::find(hosts.begin(), hosts.end(), server.id()) != hosts.end())
                f.push_back({"Host IP - " + std::string(server.name()), std::string(server.ip_address()), true});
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
    if (context.context.documentation_state == 3)
        d.documentation_url = context.context.documentation;


    auto links = list_resource_links(db);
    if (!links)
        return fail(links.error());
    d.connected = connected_assets(d.key, summaries, *links);

    d.activity_text = "Recent activity (up to 100 entries)\n";
    auto history = list_resource_history(db, s.resource_type(), s.resource_id());
    if (!history)
        return fail(history.error());
    if (history->empty())
        d.activity_text += "No recorded activity. Earlier history may not be available.";
    for (const auto& h : *history)
        d.activity_text += "\n" + h.occurred_at + " UTC · " + h.action + " · " + h.summary;
    if (is_domain) {
        d.activity_text += "\n\nManual expiry review history (up to 100 entries)";
        auto reviews = review_activity(db, s.resource_id());
        if (!reviews)
            return fail(reviews.error());
        d.activity_text += *reviews;
    }
    return d;
}

}  // namespace pelvo
