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
    m_listing = std::async(std::launch::async,
                           [opened = m_openedForList.get_future()]() mutable -> std::optional<EarlyServerList> {
                               std::optional<Opened> at;
                               try {
                                   at = opened.get();
                               } catch (const std::future_error&) {
                                   return std::nullopt;
                               }
                               if (!at)
                                   return std::nullopt;
                               auto list = read_early_server_list(at->file, at->counters);
                               startup_mark("server list read early");
                               return list;
                           });
    m_opening = std::async(std::launch::async, [this, dir = std::move(dir)]() -> Result<Workspace> {
        std::optional<std::filesystem::path> file;
        std::optional<Opened> for_list;
        // The check and the list wait for this however the opening ends.
        const auto tell = qScopeGuard([&] {
            m_openedFile.set_value(file);
            m_openedForList.set_value(std::move(for_list));
        });
        auto opened = open_workspace_in(dir, ValueCheck::Later);
        if (opened) {
            file = opened->path;
            // Read before the list's own read begins: the session takes that
            // read only while the workspace still shows these counters.
            auto counters = read_change_counters(opened->db());
            if (file && counters)
                for_list = Opened{*file, *counters};
        }
        return opened;
    });
}

}  // namespace pelvo
