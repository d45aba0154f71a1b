#include "main/ports/hosting_details.h"

#include <algorithm>
#include <iterator>

#include "operational/inventory_records.h"
#include "operational/record_handlers.h"
#include "operational/server_summaries.h"

namespace pelvo {

namespace {

std::string join(const std::vector<std::string>& parts, std::string_view separator)
{
    std::string out;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0)
            out += separator;
        out += parts[i];
    }
    return out;
}

std::string format_block(const HostingServerBlock& block)
{
    std::string out = block.name + " (" + block.ip_address + ")";
    out += "\nEnvironment: " + block.environment + " | Status: " + block.status;
    out += "\nTags: " + join(block.tags, ", ");
    out += "\nNotes: " + block.notes;
    out += "\n\nRecent history (up to 100 events):";
    for (const auto& line : block.history)
        out += "\n" + line.occurred_at + " | " + line.action + " | " + line.summary;
    if (block.history.empty())
        out += "\nNo recorded events.";
    return out;
}

}  // namespace

std::string format_hosting_details(const std::vector<HostingServerBlock>& blocks)
{
    if (blocks.empty())
        return kNoHostingServers;
    std::vector<std::string> texts;
    texts.reserve(blocks.size());
    for (const auto& block : blocks)
        texts.push_back(format_block(block));
    return join(texts, "\n\n--------------------\n\n");
}

Result<std::string> build_hosting_details(sqlite3* db, std::int64_t record_id)
{
    // The record's own read alone: one whose document cannot be read is
    // listed nowhere, so it is gone here too.
    static const ServerList kNoServers;
    auto records = read_inventory_records_of(db, std::span(&record_id, 1), kNoServers, kNoServers);
    if (!records)
        return fail(records.error());
    if (records->size() == 0)
        return fail(AppError::refused(kRecordGoneText));
    const auto hosts = (*records)[0].hosting_server_ids();
    const std::vector<std::int64_t> server_ids(hosts.begin(), hosts.end());

    auto both = list_server_summaries_of(db, server_ids);
    if (!both)
        return fail(both.error());
    // Active servers first, then archived ones.
    const auto find_server = [&](std::int64_t id) -> std::optional<ServerRecord> {
        for (const ServerList* list : {&both->active, &both->archived})
            if (auto at = list->find(id))
                return (*list)[*at];
        return std::nullopt;
    };

    std::vector<HostingServerBlock> blocks;
    for (std::int64_t server_id : server_ids) {
        const auto server = find_server(server_id);
        if (!server)
            continue;
        auto history = list_resource_history(db, "server", server_id);
        if (!history)
            return fail(history.error());
        blocks.push_back({.name = std::string(server->name()),
                          .ip_address = std::string(server->ip_address()),
                          .environment = std::string(server->environment()),
                          .status = std::string(server->status()),
                          .tags = server->tags().strings(),
                          .notes = std::string(server->purpose()),
                          .history = std::move(*history)});
    }
    return format_hosting_details(blocks);
}

}  // namespace pelvo
