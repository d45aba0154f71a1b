#include "main/servers/server_list_fetch.h"

#include "main/servers/server_contact_texts.h"
#include "storage/workspace.h"

namespace pelvo {

Result<ServerListFetch> fetch_server_list(sqlite3* db, ServerListRead spare)
{
    ServerListFetch fetched;
    fetched.read = std::move(spare);
    if (auto r = read_server_list_into(db, fetched.read); !r)
        return fail(r.error());
    auto contexts = load_server_contact_texts(db);
    if (!contexts)
        return fail(contexts.error());
    fetched.contexts = std::move(*contexts);
    return fetched;
}

std::optional<EarlyServerList> read_early_server_list(const std::filesystem::path& file,
                                                      const ChangeCounters& counters)
{
    auto conn = open_read_only_database(file);
    if (!conn)
        return std::nullopt;
    auto fetched = fetch_server_list(conn->get());
    if (!fetched)
        return std::nullopt;
    return EarlyServerList{counters, std::move(*fetched)};
}

}  // namespace pelvo
