/*
 * Turns a "service:12" style key into the connection buttons of the details panel, and later
 * checks that a chosen button still means what it showed. The entry points parse the key, find the
 * visible service record and hand it to actions_of, working either from lists already loaded or
 * from the database. pick_connection_action then compares a freshly built list with the label and
 * target on screen. The documentation link takes a separate path through the stored asset context.
 */
#include "workspace/connection_actions.h"

#include <algorithm>
#include <optional>

#include "operational/server_summaries.h"
#include "operational/service_connection.h"
#include "storage/text.h"

namespace pelvo {

namespace {

struct Target {
    std::string label;
    std::string address;
};

std::vector<AssetConnectionAction> actions_of(const InventoryRecord& record, const ServerList& servers)
{
    if (record.pending_confirmation())
        return {};
    std::vector<Target> targets;
    // A recorded address wins over the hosting servers. Without one, each hosting server found in
    // `servers` becomes a candidate, in the order of `servers` and not of the record's ids.
    if (std::string address = text::trim(record.address()); !address.empty()) {
        targets.push_back({"Recorded address", std::move(address)});
    } else {
        for (const ServerRecord server : servers)
            if (std::ranges::find(record.hosting_server_ids(), server.id()) != record.hosting_server_ids().end())
                targets.push_back({std::string(server.name()), std::string(server.ip_address())});
    }
    // Counted before unusable targets are dropped: with two hosting servers of which one builds no
    // target, the single button left still names its server.
    const bool labelled = targets.size() >= 2;
    const Details details = record.to_details();
    std::vector<AssetConnectionAction> actions;
    for (const auto& target : targets) {
        auto built = build_service_connection_target(details, target.address);
        if (!built)
            continue;
        std::string label(connection_action_caption(built->action));
        if (labelled)
            label += " - " + target.label;
        actions.push_back({std::move(label), std::move(built->text), built->is_url()});
    }
    return actions;
}

// "service:12" gives 12; "server:12" and "service:x" give nothing.
std::optional<std::int64_t> service_id_of(std::string_view key)
{
    constexpr std::string_view prefix = "service:";
    if (!key.starts_with(prefix))
        return std::nullopt;
    return parse_decimal_int64(key.substr(prefix.size()));
}

std::optional<InventoryRecord> visible_record(const InventoryRecords& inventory, std::int64_t id)
{
    for (const InventoryRecord r : inventory)
        if (r.id == id && !r.hidden)
            return r;
    return std::nullopt;
}

}  // namespace

std::vector<AssetConnectionAction> connection_actions_for(std::string_view key, const AssetSources& sources)
{
    return connection_actions_for(key, sources.inventory, sources.servers);
}

std::vector<AssetConnectionAction> connection_actions_for(std::string_view key, const InventoryRecords& inventory,
                                                          const ServerList& servers)
{
    auto id = service_id_of(key);
    if (!id)
        return {};
    const auto record = visible_record(inventory, *id);
    if (!record || record->kind != kServiceKind)
        return {};
    return actions_of(*record, servers);
}

Result<std::vector<AssetConnectionAction>> list_connection_actions(sqlite3* db, std::string_view key)
{
    auto id = service_id_of(key);
    if (!id)
        return std::vector<AssetConnectionAction>{};
    auto inventory = list_inventory_records(db);
    if (!inventory)
        return fail(inventory.error());
    const auto record = visible_record(*inventory, *id);
    // actions_of returns nothing for a pending service too; testing it here saves reading the
    // servers.
    if (!record || record->kind != kServiceKind || record->pending_confirmation())
        return std::vector<AssetConnectionAction>{};
    ServerList servers;
    // Servers matter only when no address is recorded. Trimming as actions_of does keeps the two
    // in step, so a blank address counts as none in both.
    if (text::trim(record->address()).empty()) {
        auto active = list_server_summaries(db, false);
        if (!active)
            return fail(active.error());
        servers = std::move(*active);
    }
    return actions_of(*record, servers);
}

Result<std::optional<AssetConnectionAction>> pick_connection_action(const std::vector<AssetConnectionAction>& fresh,
                                                                    int index, std::string_view shown_label,
                                                                    std::string_view shown_target)
{
    if (index < 0)
        return std::optional<AssetConnectionAction>{};
    auto i = static_cast<std::size_t>(index);
    // The index alone is not enough: after a reordering it could point at another server's action.
    if (i >= fresh.size() || fresh[i].label != shown_label || fresh[i].target != shown_target)
        return fail(AppError::refused(kConnectionChanged));
    return std::optional<AssetConnectionAction>(fresh[i]);
}

Result<std::optional<std::string>> asset_documentation_link(sqlite3* db, std::string_view key)
{
    // Splits at the first colon: "server:12" gives the type "server" and the id 12.
    auto colon = key.find(':');
    if (colon == std::string_view::npos)
        return std::optional<std::string>{};
    auto id = parse_decimal_int64(key.substr(colon + 1));
    if (!id)
        return std::optional<std::string>{};
    auto record = load_asset_context(db, key.substr(0, colon), *id);
    if (!record)
        return fail(record.error());
    if (record->context.documentation_state != 3)
        return std::optional<std::string>{};
    return std::optional<std::string>(record->context.documentation);
}

}  // namespace pelvo
