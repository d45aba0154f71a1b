#pragma once

#include <filesystem>
#include <functional>
#include <future>
#include <optional>

#include "main/servers/server_list_fetch.h"
#include "storage/change_detector.h"
#include "storage/workspace.h"

namespace pelvo {

// Opening the workspace in a data directory on a thread of its own while
// the toolkit starts, then reading it on another, on a read-only connection
// of its own: the server list (when the servers page is the one restored)
// while the session starts and the window loads, then, once asked, the
// check of its stored values. The check reads every stored value, so it
// waits until start-up no longer needs the processor. Destroying it waits
// for both threads; a check never asked for is left out.
class WorkspaceOpening {
public:
    explicit WorkspaceOpening(std::filesystem::path dir);
    ~WorkspaceOpening();
    WorkspaceOpening(const WorkspaceOpening&) = delete;
    WorkspaceOpening& operator=(const WorkspaceOpening&) = delete;

    // Waits until the workspace is open.
    void wait() const { m_opening.wait(); }
    // The opened workspace or why it did not open; once.
    Result<Workspace> workspace() { return m_opening.get(); }
    // Lets the reader go on to the check. `done`, when given, runs on the
    // reader's thread once the check has ended (at once when there is
    // nothing to check); `storedValues` then has the findings without
    // waiting long. Only the first call counts.
    void startCheck(std::function<void()> done = {});
    // What the check found, starting it when nobody has; nothing for a
    // workspace that did not open. Waits for it. Once.
    StoredValueCheck storedValues()
    {
        startCheck();
        return m_checking.get();
    }
    // Waits until the reader is done; a check not asked for by then is left
    // out. `done` never runs after this returns.
    void finishReading();
    // The server list read early; nothing when it could not be read. Once.
    std::optional<EarlyServerList> serverList() { return m_listing.get(); }

private:
    // The opened file, and the workspace connection's stamp taken before
    // anything else read it.
    struct Opened {
        std::filesystem::path file;
        db::ReadStamp workspace;
    };
    // Declared first, destroyed last: both threads are done with them by then.
    std::promise<std::optional<Opened>> m_opened;
    std::promise<std::optional<EarlyServerList>> m_listRead;
    // Set once: what to run after the check, or nothing to leave it out.
    std::promise<std::optional<std::function<void()>>> m_checkStart;
    bool m_checkAsked = false;
    std::future<std::optional<EarlyServerList>> m_listing;
    std::future<StoredValueCheck> m_checking;
    std::future<Result<Workspace>> m_opening;
};

}  // namespace pelvo
