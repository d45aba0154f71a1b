#pragma once

// What one refresh of the server list reads, and the same read made early
// on a connection of its own, so that start-up can read the list beside the
// session.

#include <optional>

#include "main/servers/server_list.h"
#include "storage/app_error.h"
#include "storage/change_detector.h"
#include "storage/servers.h"
#include "storage/sqlite.h"

struct sqlite3;

namespace pelvo {

struct ServerListFetch {
    ServerListRead read;
    ServerContactTexts contexts;
    db::ReadStamp stamp;  // what the read read
};

// The servers with their contact texts.
Result<ServerListFetch> fetch_server_list(sqlite3* db);

// The list read on a read-only connection of its own. It stands for the
// workspace's list only while nothing moved on the workspace's connection
// since `workspace`, stamped there before this read began.
// With it, made on the same thread, the order and tag chips of the active
// servers for a view in the given sort (by default a window's first view,
// ServerListState as made): the window takes them instead of making them
// while it waits.
struct EarlyServerView {
    std::int64_t sort = 0;
    std::vector<std::size_t> order;
    std::vector<std::string> chips;
};
struct EarlyServerList {
    db::ReadStamp workspace;
    ServerListFetch fetched;
    std::optional<EarlyServerView> view;
};
EarlyServerList early_server_list(db::ReadStamp workspace, ServerListFetch fetched,
                                  std::int64_t sort = ServerListState{}.sort);

}  // namespace pelvo
