#include "main/servers/server_list_fetch.h"

#include "main/servers/server_contact_texts.h"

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

EarlyServerList early_server_list(ChangeCounters counters, ServerListFetch fetched)
{
    const ServerListState first;
    EarlyServerView view;
    view.sort = first.sort;
    view.order = server_sort_order(fetched.read.active, first.sort, fetched.read.column_names.size());
    view.chips = server_tag_chips(fetched.read.active);
    return EarlyServerList{counters, std::move(fetched), std::move(view)};
}

TableWatch server_list_watch()
{
    return TableWatch({"server_records", "server_custom_columns", "server_custom_values", "asset_context"});
}

}  // namespace pelvo
