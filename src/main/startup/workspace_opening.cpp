#include "main/startup/workspace_opening.h"

#include <QScopeGuard>

#include "main/navigation/page_table.h"
#include "main/startup/startup_trace.h"
#include "storage/workspace_page.h"

namespace pelvo {

WorkspaceOpening::WorkspaceOpening(std::filesystem::path dir)
{
    m_listing = m_listRead.get_future();
    // One reader beside the session, on one read-only connection: the server
    // list first (the window waits for it), then, once asked, the check
    // (only a note depends on it).
    m_checking = std::async(std::launch::async, [this, opened = m_opened.get_future(),
                                                 asked = m_checkStart.get_future()]() mutable {
        std::optional<Opened> at;
        try {
            at = opened.get();
        } catch (const std::future_error&) {
        }
        std::optional<db::Connection> conn;
        {
            std::optional<EarlyServerList> list;
            // Said however the read ends: the session waits for it.
            const auto tell = qScopeGuard([&] { m_listRead.set_value(std::move(list)); });
            if (at) {
                if (auto c = open_read_only_database(at->file))
                    conn = std::move(*c);
            }
            // Only the servers page shows the list at once; another page
            // leaves it to be read when the servers page opens.
            if (conn && opens_on_server_list(read_workspace_page(conn->get()))) {
                if (auto fetched = fetch_server_list(conn->get()))
                    list = early_server_list(std::move(at->workspace), std::move(*fetched));
                startup_mark("server list read early");
            }
        }
        std::optional<std::function<void()>> go;
        try {
            go = asked.get();
        } catch (const std::future_error&) {
        }
        if (!go)
            return StoredValueCheck{};
        StoredValueCheck found;
        if (conn) {
            found = check_stored_values(conn->get());
            startup_mark("stored values read");
        }
        if (*go)
            (*go)();
        return found;
    });
    m_opening = std::async(std::launch::async, [this, dir = std::move(dir)]() -> Result<Workspace> {
        std::optional<Opened> for_reader;
        // The reader waits for this however the opening ends.
        const auto tell = qScopeGuard([&] { m_opened.set_value(std::move(for_reader)); });
        auto opened = open_workspace_in(dir, ValueCheck::Later);
        if (opened && opened->path) {
            // Stamped before the list's own read begins: the session takes
            // that read only while nothing moved here since.
            if (auto stamp = db::stamp_connection(opened->db()))
                for_reader = Opened{*opened->path, std::move(*stamp)};
        }
        return opened;
    });
}

WorkspaceOpening::~WorkspaceOpening()
{
    finishReading();
}

void WorkspaceOpening::startCheck(std::function<void()> done)
{
    if (m_checkAsked)
        return;
    m_checkAsked = true;
    m_checkStart.set_value(std::move(done));
}

void WorkspaceOpening::finishReading()
{
    if (!m_checkAsked) {
        m_checkAsked = true;
        m_checkStart.set_value(std::nullopt);
    }
    if (m_checking.valid())
        m_checking.wait();
}

}  // namespace pelvo
