#include "operational/server_summaries.h"

#include "operational/inventory_records.h"
#include "storage/custom_columns.h"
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
    const std::string_view name = server.name;
    return !text::trim_view(name).empty() && !text::ascii_iequal(name, "imported") && name != server.ip_address;
}

}  // namespace

std::string server_name_without_notes(const ServerRecord& server)
{
    return is_usable_name(server) ? server.name : server.ip_address;
}

std::string server_display_name(const ServerRecord& server, const std::vector<std::string>& column_names)
{
    if (is_usable_name(server))
        return server.name;
    const auto& custom = server.custom_values;
    std::size_t n = std::min(column_names.size(), custom.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (!is_note_column(column_names[i]))
            continue;
        auto value = text::trim(custom[i]);
        if (!value.empty())
            return value;
    }
    auto purpose = text::trim(server.purpose);
    if (!purpose.empty() && !text::ascii_iequal(purpose, "imported") && purpose != server.ip_address)
        return purpose;
    return server.ip_address;
}

namespace {

Result<std::vector<std::string>> custom_column_names(sqlite3* db)
{
    auto columns = list_custom_columns(db);
    if (!columns)
        return fail(columns.error());
    std::vector<std::string> names;
    for (const auto& c : *columns)
        names.push_back(c.name);
    return names;
}

void name_servers(std::vector<ServerRecord>& servers, const std::vector<std::string>& names, ServerNaming naming)
{
    for (auto& s : servers)
        s.name = naming == ServerNaming::Display ? server_display_name(s, names) : server_name_without_notes(s);
}

}  // namespace

Result<std::vector<ServerRecord>> list_server_summaries(sqlite3* db, bool archived, ServerNaming naming)
{
    auto names = custom_column_names(db);
    if (!names)
        return fail(names.error());
    auto servers = list_servers_with_custom_values(db, archived);
    if (!servers)
        return fail(servers.error());
    name_servers(*servers, *names, naming);
    return servers;
}

Result<ServerSummaryLists> list_all_server_summaries(sqlite3* db, ServerNaming naming)
{
    auto names = custom_column_names(db);
    if (!names)
        return fail(names.error());
    auto read = read_server_list(db);
    if (!read)
        return fail(read.error());
    ServerSummaryLists out{std::move(read->active), std::move(read->hidden)};
    name_servers(out.active, *names, naming);
    name_servers(out.archived, *names, naming);
    return out;
}

std::string service_display_name(const InventoryRecord& record, const std::vector<ServerRecord>& servers)
{
    const ServerRecord* server = nullptr;
    const auto hosts = record.hosting_server_ids();
    if (hosts.size() == 1)
        for (const auto& s : servers)
            if (s.id == hosts.front()) {
                server = &s;
                break;
            }
    return service_display_name(record, server);
}

std::string service_display_name(const InventoryRecord& record, const ServerRecord* server)
{
    return service_display_name(ServiceNameParts{record.kind, record.stored_name(), record.pending_confirmation(),
                                                 record.protocol(), record.ports(),
                                                 record.hosting_server_ids().size()},
                                server);
}

std::string service_display_name(const ServiceNameParts& record, const ServerRecord* server)
{
    const std::string name(record.stored_name);
    if (record.kind != kServiceKind || !record.pending || record.hosts != 1 || !server)
        return name;
    auto protocol = ascii_upper(text::trim(record.protocol));
    std::string label = protocol.empty() ? "Port " + std::string(record.ports) : protocol;
    if (text::ascii_iequal(name, "imported - " + label) || name == server->ip_address + " - " + label)
        return server->name + " - " + label;
    return name;
}

}  // namespace pelvo
