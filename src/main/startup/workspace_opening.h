#pragma once

#include <filesystem>
#include <future>
#include <optional>

#include "main/servers/server_list_fetch.h"
#include "storage/workspace.h"

namespace pelvo {

// Opening the workspace in a data directory on a thread of its own while
// the toolkit starts, then reading it on another, on a read-only connection
// of its own, while the session starts and the window loads: first the
// server list (when the servers page is the one restored), then the check of its stored values. Destroying it waits for
// both threads.
class WorkspaceOpening {
public:
    explicit WorkspaceOpening(std::filesystem::path dir);
    WorkspaceOpening(const WorkspaceOpening&) = delete;
    WorkspaceOpening& operator=(const WorkspaceOpening&) = delete;

    // Waits until the workspace is open.
    void wait() const { m_opening.wait(); }
    // The opened workspace or why it did not open; once.
    Result<Workspace> workspace() { return m_opening.get(); }
    // What the check found; nothing for a workspace that did not open. Once.
    StoredValueCheck storedValues() { return m_checking.get(); }
    // The server list read early; nothing when it could not be read. Once.
    std::optional<EarlyServerList> serverList() { return m_listing.get(); }

private:
    // The opened file, and the workspace connection's change counters
    // taken before anything else read it.
    struct Opened {
        std::filesystem::path file;
        ChangeCounters counters;
    };
    // Declared first, destroyed last: both threads are done with them by then.
    std::promise<std::optional<Opened>> m_opened;
    std::promise<std::optional<EarlyServerList>> m_listRead;
    std::future<std::optional<EarlyServerList>> m_listing;
    std::future<StoredValueCheck> m_checking;
    std::future<Result<Workspace>> m_opening;
};

}  // namespace pelvo
