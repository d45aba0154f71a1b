#pragma once

#include <filesystem>
#include <future>
#include <optional>

#include "storage/workspace.h"

namespace pelvo {

// Opening the workspace in a data directory on a thread of its own while
// the toolkit starts, and checking its stored values on another: that one
// builds its yardstick (this build's schema) meanwhile and reads the file on
// a read-only connection of its own as soon as the opening is done with it.
// Destroying it waits for both threads.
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

private:
    // Declared first, destroyed last: both threads are done with it by then.
    std::promise<std::optional<std::filesystem::path>> m_openedFile;
    std::future<StoredValueCheck> m_checking;
    std::future<Result<Workspace>> m_opening;
};

}  // namespace pelvo
