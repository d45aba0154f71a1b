#include "workspace/handover_document.h"

#include <deque>
#include <unordered_set>

#include "operational/server_summaries.h"
#include "storage/asset_context.h"
#include "storage/resource_history.h"
#include "storage/sqlite.h"
#include "storage/topology_lists.h"
#include "workspace/asset_directory.h"
#include "workspace/markdown_text.h"

namespace pelvo {

namespace {

constexpr std::size_t kHistoryLinesShown = 5;

constexpr const char* kIntroText =
    "This file contains manually recorded metadata. It is not a live health check or a full backup. Review names, "
    "addresses, contacts, notes and document links before sharing. Saved usernames and passwords are never "
    "included. Hidden records are excluded.";

using ServerNames = std::unordered_map<std::int64_t, std::string>;

// Everything one build reads besides the summaries.
struct HandoverData {
    const HandoverOptions& options;
    const AssetContextMap& contexts;
    std::unordered_map<std::int64_t, const InventoryRecord*> inventory;
    std::unordered_map<std::int64_t, const ServerRecord*> servers;
    ServerNames server_names;
};

void line(std::string& out, std::string_view text = {})
{
    out += text;
    out += '\n';
}

void field(std::string& out, std::string_view label, std::string_view escaped_value)
{
    out += "- ";
    out += label;
    out += ": ";
    out += escaped_value;
    out += '\n';
}

std::string escaped(std::string_view text) { return escape_markdown_text(text); }

std::string server_names_of(const std::vector<std::int64_t>& ids, const ServerNames& names)
{
    std::string joined;
    bool first = true;
    for (std::int64_t id : ids) {
        auto it = names.find(id);
        if (it == names.end())
            continue;
        if (!first)
            joined += ", ";
        joined += it->second;
        first = false;
    }
    return escaped(joined);
}

void type_block(std::string& out, const AssetSummary& s, const HandoverData& data)
{
    if (s.resource_type == "server") {
        auto it = data.servers.find(s.resource_id);
        if (it == data.servers.end())
            return;
        field(out, "Status", escaped(it->second->status()));
        field(out, "Server purpose", data.options.include_notes ? escaped(it->second->purpose()) : kOmittedFromExportText);
        return;
    }
    if (s.resource_type != "service" && s.resource_type != "domain")
        return;
    auto it = data.inventory.find(s.resource_id);
    if (it == data.inventory.end())
        return;
    const InventoryRecord& record = *it->second;
    const Details& d = record.details;
    if (s.resource_type == "service" && record.kind == kServiceKind) {
        field(out, "Protocol / transport", escaped(d.protocol) + " / " + escaped(d.transport));
        field(out, "Ports", escaped(d.ports));
        field(out, "Version", escaped(d.version));
        field(out, "Hosting servers", server_names_of(record.hosting_server_ids, data.server_names));
        field(out, "Confirmation", d.pending_confirmation ? "Pending" : "Confirmed");
    } else if (s.resource_type == "domain" && record.kind == kDomainKind) {
        field(out, "Parent domain", escaped(d.parent));
        field(out, "Registered", escaped(d.registered));
        field(out, "Expires", escaped(d.expires));
        field(out, "Registrar", escaped(d.registrar));
        field(out, "CDN / proxy", escaped(d.cdn));
        field(out, "Origin servers", server_names_of(record.hosting_server_ids, data.server_names));
    }
}

Status asset_section(std::string& out, RecentHistoryReader& history_reader, const AssetSummary& s,
                     const HandoverData& data)
{
    const bool notes = data.options.include_notes;
    const AssetContextRecord* c = find_asset_context(data.contexts, s.resource_type, s.resource_id);
    line(out);
    line(out, "### " + escaped(s.name) + " (" + s.resource_type + ")");
    line(out);
    field(out, "Address / host", escaped(s.address));
    field(out, "Purpose / notes", notes ? escape_markdown_lines(s.purpose) : kOmittedFromExportText);
    field(out, "Environment", escaped(s.environment));
    field(out, "Technical contact", escaped(s.owner));
    field(out, "Backup contact", c ? escaped(c->context.backup_contact) : std::string());
    std::string checked = escaped(s.verified_at);
    if (c && !c->verified_by.empty())
        checked += " by " + escaped(c->verified_by);
    field(out, "Tags", escaped(s.tags));
    field(out, "Last checked", checked);
    if (notes && c) {
        std::string documentation(documentation_state_label(c->context.documentation_state));
        if (!c->context.documentation.empty())
            documentation += " - " + escaped(c->context.documentation);
        field(out, "Documentation", documentation);
        field(out, "Information source", escaped(c->context.source));
    }
    type_block(out, s, data);

    auto history = history_reader.read(s.resource_type, s.resource_id, static_cast<int>(kHistoryLinesShown));
    if (!history)
        return fail(history.error());
    if (!history->empty()) {
        line(out);
        line(out, "Recent changes:");
        for (std::size_t i = 0; i < history->size() && i < kHistoryLinesShown; ++i) {
            const HistoryLine& h = (*history)[i];
            line(out, "- " + escaped(h.occurred_at) + ": " + escaped(h.summary) + " (" + escaped(h.action) + ")");
        }
    }
    return {};
}

std::string relation_words(std::string relation)
{
    for (char& c : relation)
        if (c == '_')
            c = ' ';
    return relation;
}

}  // namespace

Result<std::vector<AssetSummary>> select_handover_scope(const std::vector<AssetSummary>& summaries,
                                                        const std::vector<ResourceLink>& links,
                                                        std::int64_t business_id)
{
    const std::string start = asset_key("business", business_id);
    std::unordered_set<std::string> visible;
    visible.reserve(summaries.size());
    for (const AssetSummary& s : summaries)
        visible.insert(asset_key(s));
    if (!visible.contains(start))
        return fail(AppError::refused(kHandoverBusinessMissingText));

    // Links into a business are never followed, so the walk stays inside
    // the chosen business's reach.
    std::unordered_map<std::string, std::vector<std::string>> next;
    for (const ResourceLink& link : links)
        if (link.target_type != "business")
            next[asset_key(link.source_type, link.source_id)].push_back(asset_key(link.target_type, link.target_id));

    std::unordered_set<std::string> reached{start};
    std::deque<std::string> queue{start};
    while (!queue.empty()) {
        const std::string key = std::move(queue.front());
        queue.pop_front();
        auto it = next.find(key);
        if (it == next.end())
            continue;
        for (const std::string& neighbour : it->second) {
            if (!visible.contains(neighbour) || reached.contains(neighbour))
                continue;
            reached.insert(neighbour);
            queue.push_back(neighbour);
        }
    }

    std::vector<AssetSummary> scoped;
    for (const AssetSummary& s : summaries)
        if (reached.contains(asset_key(s)))
            scoped.push_back(s);
    return scoped;
}

std::size_t count_relationships_in_scope(const std::vector<ResourceLink>& links,
                                         const std::unordered_map<std::string, const AssetSummary*>& in_scope)
{
    std::size_t count = 0;
    for (const ResourceLink& link : links)
        if (in_scope.contains(asset_key(link.source_type, link.source_id)) &&
            in_scope.contains(asset_key(link.target_type, link.target_id)))
            ++count;
    return count;
}

Result<std::string> build_handover_markdown(sqlite3* db, const HandoverOptions& options, std::string_view utc_now)
{
    // One read transaction: a consistent snapshot, and the file is locked
    // and checked once instead of once per statement.
    std::optional<db::Transaction> snapshot;
    if (sqlite3_get_autocommit(db)) {
        auto begun = db::Transaction::begin(db);
        if (!begun)
            return fail(begun.error());
        snapshot.emplace(std::move(*begun));
    }
    // With notes left out, no server name may come from a note or purpose.
    auto sources = load_asset_sources(db, utc_now,
                                      options.include_notes ? ServerNaming::Display : ServerNaming::WithoutNotes);
    if (!sources)
        return fail(sources.error());
    auto links = list_resource_links(db);
    if (!links)
        return fail(links.error());
    if (options.stop && options.stop->load(std::memory_order_relaxed))
        return fail(AppError::refused(kHandoverStoppedText));

    std::vector<AssetSummary> summaries = build_asset_summaries(*sources);
    if (options.business_id) {
        auto scoped = select_handover_scope(summaries, *links, *options.business_id);
        if (!scoped)
            return fail(scoped.error());
        summaries = std::move(*scoped);
    }
    const auto by_key = index_summaries_by_key(summaries);

    HandoverData data{options, sources->contexts, {}, {}, {}};
    for (const InventoryRecord& record : sources->inventory)
        data.inventory.emplace(record.id, &record);
    for (const ServerRecord& server : sources->servers) {
        data.servers.emplace(server.id, &server);
        data.server_names.emplace(server.id, server.name());
    }

    std::string out;
    out.reserve(4096 + summaries.size() * 512);
    line(out, "# PELVO handover");
    line(out);
    line(out, std::string("Generated (UTC): ") + std::string(utc_now));
    line(out);
    line(out, kIntroText);
    line(out);
    line(out, "## Asset register");
    line(out, options.include_notes ? "Free-form notes and document links: included."
                                    : "Free-form notes, document links and information sources: omitted.");
    line(out, "Scope: " + std::to_string(summaries.size()) + " visible assets, " +
                  std::to_string(count_relationships_in_scope(*links, by_key)) + " recorded relationships.");
    auto history_reader = RecentHistoryReader::prepare(db);
    if (!history_reader)
        return fail(history_reader.error());
    for (const AssetSummary& s : summaries) {
        if (options.stop && options.stop->load(std::memory_order_relaxed))
            return fail(AppError::refused(kHandoverStoppedText));
        if (auto r = asset_section(out, *history_reader, s, data); !r)
            return fail(r.error());
    }

    line(out);
    line(out, "## Relationships");
    for (const ResourceLink& link : *links) {
        auto source = by_key.find(asset_key(link.source_type, link.source_id));
        auto target = by_key.find(asset_key(link.target_type, link.target_id));
        if (source == by_key.end() || target == by_key.end())
            continue;
        std::string text = "- " + escaped(source->second->name) + " (" + link.source_type + ") -- " +
                           relation_words(link.relation_type) + " -- " + escaped(target->second->name) + " (" +
                           link.target_type + ")";
        if (options.include_notes && !link.notes.empty())
            text += " - " + escaped(link.notes);
        line(out, text);
    }

    line(out);
    line(out, "## Before sharing");
    line(out);
    line(out, "- Confirm names, addresses, contacts, notes and links are appropriate for the recipient.");
    line(out, "- Check pending service confirmations and review dates.");
    line(out, "- This document does not contain saved usernames or passwords. Keep those in an approved password "
              "manager.");

    line(out);
    line(out, "## Handover follow-up");
    line(out);
    const std::vector<HandoverGap> gaps = find_handover_gaps(summaries, sources->contexts);
    if (gaps.empty())
        line(out, "No missing handover basics in visible assets.");
    for (const HandoverGap& gap : gaps) {
        std::string reasons;
        for (std::size_t i = 0; i < gap.reasons.size(); ++i) {
            if (i)
                reasons += " | ";
            reasons += gap.reasons[i];
        }
        line(out, "- " + escaped(gap.name) + ": " + escaped(reasons));
    }
    return out;
}

}  // namespace pelvo
