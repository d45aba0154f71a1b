#include "main/startup/workspace_opening.h"

#include <QScopeGuard>

#include "main/startup/startup_trace.h"
#include "storage/schema_reference.h"

namespace pelvo {

WorkspaceOpening::WorkspaceOpening(std::filesystem::path dir)
{
    m_checking = std::async(std::launch::async, [opened = m_openedFile.get_future()]() mutable -> StoredValueCheck {
        // Made while the file opens; only a note depends on it.
        (void)reference_schema();
        startup_mark("schema yardstick made");
        std::optional<std::filesystem::path> file;
        try {
            file = opened.get();
        } catch (const std::future_error&) {
            return {};
        }
        if (!file)
            return {};
        auto found = check_stored_values(*file);
        startup_mark("stored values read");
        return found;
    });
    m_opening = std::async(std::launch::async, [this, dir = std::move(dir)]() -> Result<Workspace> {
        std::optional<std::filesystem::path> file;
        // The check waits for this however the opening ends.
        const auto tell = qScopeGuard([&] { m_openedFile.set_value(file); });
        auto opened = open_workspace_in(dir, ValueCheck::Later);
        if (opened)
            file = opened->path;
        return opened;
    });
}

}  // namespace pelvo
