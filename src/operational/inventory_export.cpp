#include "operational/inventory_export.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <unordered_map>

#include "storage/servers.h"
#include "storage/text.h"
#include "storage/unfinished_file.h"
#include "storage/write_destination.h"

namespace pelvo {

namespace {

constexpr std::string_view kHeader =
    "Type,Name,Address,Version,Ports,Parent,Registrar,Registered,Expires,CDN,Servers,Tags,Notes,Last verified,"
    "Protocol,Transport,Confirmation,Technical contact,Backup contact,Environment,Documentation status,"
    "Documentation URL,Information source,Checked by\r\n";

AppError write_error(int error)
{
    return AppError::refused("Could not write CSV export: " + std::system_category().message(error));
}

}  // namespace

std::string csv_field(std::string_view value)
{
    std::string out = "\"";
    auto first = value.find_first_not_of(" \t\r\n");
    if (first != std::string_view::npos && std::string_view("+-=@").find(value[first]) != std::string_view::npos)
        out += '\'';
    for (char c : value) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
    return out;
}

Result<InventoryCsv> build_inventory_csv(sqlite3* db, const InventoryFilter& filter)
{
    auto records = list_inventory_records(db);
    if (!records)
        return fail(records.error());
    auto servers = list_servers_with_custom_values(db, false);
    if (!servers)
        return fail(servers.error());
    auto contexts = list_asset_contexts(db, "now");
    if (!contexts)
        return fail(contexts.error());
    std::unordered_map<std::int64_t, std::string_view> server_names;
    for (const ServerRecord s : *servers)
        server_names.emplace(s.id(), s.name());
    const std::string query = inventory_query(filter.search);
    const bool services = filter.kind == kServiceKind;

    InventoryCsv csv;
    csv.text = kHeader;
    for (const InventoryRecord r : *records) {
        if (r.hidden != filter.show_hidden || (r.kind == kServiceKind) != services)
            continue;
        if (filter.server_filter_id != 0 &&
            std::ranges::find(r.hosting_server_ids(), filter.server_filter_id) == r.hosting_server_ids().end())
            continue;

        std::string servers_text;
        for (auto id : r.hosting_server_ids()) {
            auto it = server_names.find(id);
            if (it == server_names.end())
                continue;
            if (!servers_text.empty())
                servers_text += ", ";
            servers_text += it->second;
        }
        auto context = context_of(*contexts, r);
        auto json = r.serialized();
        if (!json)
            return fail(json.error());
        if (!matches_inventory_query(query, *json, servers_text, build_contact_search_text(context.context)))
            continue;

        const auto& c = context.context;
        const std::string fields[] = {
            r.kind == kServiceKind ? "Service" : "Domain",
            std::string(r.name()),
            std::string(r.address()),
            std::string(r.version()),
            std::string(r.ports()),
            std::string(r.parent()),
            std::string(r.registrar()),
            std::string(r.registered()),
            std::string(r.expires()),
            std::string(r.cdn()),
            servers_text,
            std::string(r.tags()),
            std::string(r.notes()),
            std::string(r.verified_at().value_or("")),
            std::string(r.protocol()),
            std::string(r.transport()),
            r.pending_confirmation() ? "Pending" : "Confirmed",
            c.owner,
            c.backup_contact,
            c.environment,
            std::string(documentation_state_label(c.documentation_state)),
            c.documentation,
            c.source,
            context.verified_by,
        };
        bool first = true;
        for (const auto& f : fields) {
            if (!first)
                csv.text += ',';
            first = false;
            csv.text += csv_field(f);
        }
        csv.text += "\r\n";
        ++csv.records;
    }
    return csv;
}

Status write_file_atomically(const std::filesystem::path& path, std::string_view text)
{
    // The rename below would put the text in place of the workspace itself.
    if (auto r = check_write_destination(path); !r)
        return r;
    std::filesystem::path dir = path.parent_path();
    if (dir.empty())
        dir = ".";
    // Private (0600) from the first byte, and named for what it is should the
    // program be killed before the rename.
    int error = 0;
    auto unfinished = UnfinishedFile::create(dir, path.filename().native(), &error);
    if (!unfinished)
        return fail(write_error(error));
    const int fd = unfinished->fd();
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(write_error(errno));
        }
        done += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0)
        return fail(write_error(errno));
    if (auto r = unfinished->put_in_place(path, &error); !r)
        return fail(write_error(error));
    return {};
}

Result<std::int64_t> export_inventory_csv(sqlite3* db, const std::filesystem::path& path,
                                          const InventoryFilter& filter)
{
    auto csv = build_inventory_csv(db, filter);
    if (!csv)
        return fail(csv.error());
    if (auto s = write_file_atomically(path, csv->text); !s)
        return fail(s.error());
    return csv->records;
}

std::string inventory_export_status(std::int64_t records)
{
    return "Exported " + std::to_string(records) + " records without credentials";
}

}  // namespace pelvo
