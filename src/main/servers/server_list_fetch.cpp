#include "main/servers/server_list_fetch.h"

#include "main/servers/server_contact_texts.h"

namespace pelvo {

Result<ServerListFetch> fetch_server_list(sqlite3* db)
{
    ServerListFetch fetched;
    db::ReadScope scope(db);
    auto read = read_server_list(db);
    if (!read)
        return fail(read.error());
    fetched.read = std::move(*read);
    auto contexts = load_server_contact_texts(db);
    if (!contexts)
        return fail(contexts.error());
    fetched.contexts = std::move(*contexts);
    auto stamp = scope.finish();
    if (!stamp)
        return fail(stamp.error());
    fetched.stamp = std::move(*stamp);
    return fetched;
}

EarlyServerList early_server_list(db::ReadStamp workspace, ServerListFetch fetched, std::int64_t sort)
{
    EarlyServerView view;
    view.sort = sort;
    view.order = server_sort_order(fetched.read.active, sort, fetched.read.column_names.size());
    view.chips = server_tag_chips(fetched.read.active);
    return EarlyServerList{std::move(workspace), std::move(fetched), std::move(view)};
}

}  // namespace pelvo
