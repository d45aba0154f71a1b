#include "operational/server_summaries.h"

#include <functional>

#include "operational/inventory_records.h"
#include "storage/text.h"

namespace pelvo {

namespace {

bool is_note_column(std::string_view name)
{
    auto n = text::unicode_lower(text::trim(name));
    return n == "note" || n == "notes" || n == "\xE5\xA4\x87\xE6\xB3\xA8" || n == "\xE8\xAF\xB4\xE6\x98\x8E";
}

std::string ascii_upper(std::string s)
{
    for (char& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

bool is_usable_name(const ServerRecord& server)
{
    const std::string_view name = server.name();
    return !text::trim_view(name).empty() && !text::ascii_iequal(name, "imported") && name != server.ip_address();
}

}  // namespace

std::string server_name_without_notes(const ServerRecord& server)
{
    return std::string(is_usable_name(server) ? server.name() : server.ip_address());
}

std::string server_display_name(const ServerRecord& server, const std::vector<std::string>& column_names)
{
    if (is_usable_name(server))
        return std::string(server.name());
    const auto custom = server.custom_values();
    std::size_t n = std::min(column_names.size(), custom.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (!is_note_column(column_names[i]))
            continue;
        auto value = text::trim(custom[i]);
        if (!value.empty())
            return value;
    }
    auto purpose = text::trim(server.purpose());
    if (!purpose.empty() && !text::ascii_iequal(purpose, "imported") && purpose != server.ip_address())
        return purpose;
    return std::string(server.ip_address());
}

ServerList named_servers(const ServerList& list, const std::vector<std::string>& column_names, ServerNaming naming,
                         ServerDetail detail)
{
    const bool whole = detail == ServerDetail::Whole;
    const bool summary = detail != ServerDetail::Names;
    ServerListBuilder out(whole ? list.custom_count() : 0);
    static const std::vector<std::string_view> kNone;
    for (const ServerRecord s : list) {
        const std::string name =
            naming == ServerNaming::Display ? server_display_name(s, column_names) : server_name_without_notes(s);
        ServerTexts t{.name = name, .ip_address = s.ip_address()};
        if (summary) {
            t.environment = s.environment();
            t.purpose = s.purpose();
        }
        if (whole) {
            t.ports = s.ports();
            t.status = s.status();
        }
        if (summary)
            out.add(0, s.id(), t, s.tags(), s.custom_values());
        else
            out.add(0, s.id(), t, kNone, kNone);
    }
    return out.take_one();
}

Result<ServerList> list_server_summaries(sqlite3* db, bool archived, ServerNaming naming)
{
    auto both = list_all_server_summaries(db, naming);
    if (!both)
        return fail(both.error());
    return std::move(archived ? both->archived : both->active);
}

namespace {

// Short of whole, the custom values matter only for the display name.
std::function<bool(std::string_view)> columns_kept(ServerNaming naming, ServerDetail detail)
{
    if (detail == ServerDetail::Whole)
        return {};
    return [naming](std::string_view column) { return naming == ServerNaming::Display && is_note_column(column); };
}

}  // namespace

Result<ServerSummaryLists> list_server_summaries_of(sqlite3* db, std::span<const std::int64_t> ids,
                                                    ServerNaming naming, ServerDetail detail)
{
    auto read = read_server_list_of(db, ids, columns_kept(naming, detail));
    if (!read)
        return fail(read.error());
    return ServerSummaryLists{named_servers(read->active, read->column_names, naming, detail),
                              named_servers(read->hidden, read->column_names, naming, detail)};
}

Result<ServerSummaryLists> list_all_server_summaries(sqlite3* db, ServerNaming naming, ServerDetail detail)
{
    auto read = read_server_list(db, columns_kept(naming, detail));
    if (!read)
        return fail(read.error());
    return ServerSummaryLists{named_servers(read->active, read->column_names, naming, detail),
                              named_servers(read->hidden, read->column_names, naming, detail)};
}

std::string service_display_name(const InventoryRecord& record, const ServerList& servers)
{
    std::optional<ServerRecord> server;
    const auto hosts = record.hosting_server_ids();
    if (hosts.size() == 1)
        if (auto at = servers.find(hosts.front()))
            server = servers[*at];
    return service_display_name(record, server);
}

std::string service_display_name(const InventoryRecord& record, const std::optional<ServerRecord>& server)
{
    return service_display_name(ServiceNameParts{record.kind, record.stored_name(), record.pending_confirmation(),
                                                 record.protocol(), record.ports(),
                                                 record.hosting_server_ids().size()},
                                server);
}

std::string service_display_name(const ServiceNameParts& record, const std::optional<ServerRecord>& server)
{
    const std::string name(record.stored_name);
    if (record.kind != kServiceKind || !record.pending || record.hosts != 1 || !server)
        return name;
    auto protocol = ascii_upper(text::trim(record.protocol));
    std::string label = protocol.empty() ? "Port " + std::string(record.ports) : protocol;
    if (text::ascii_iequal(name, "imported - " + label) || name == std::string(server->ip_address()) + " - " + label)
        return std::string(server->name()) + " - " + label;
    return name;
}

}  // namespace pelvo
