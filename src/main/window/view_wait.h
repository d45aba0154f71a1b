#pragma once

#include <optional>

#include "main/window/status_line.h"
#include "storage/sqlite.h"

namespace pelvo {

// A list's new view (a search, a filter) that another program's lock
// refused: the list keeps what it shows and says why, and the change
// check's next tick reads the view once the lock goes. So too a list that
// a stored change could not read again: it follows what is stored. `Change`
// is the owner's kind of list change, with a `NewView`; a list that has one
// kind of change only takes `OneView`.
enum class OneView { NewView };
template <class Change = OneView>
class ViewWait {
public:
    // Reads the view with `refresh(change)`; true when the list is current.
    template <class Refresh>
    bool read(AppWindowInterface& window, Change change, Refresh&& refresh)
    {
        auto r = refresh(change);
        if (!r && db::is_busy(r.error())) {
            // A new view waiting stays one whatever comes after it.
            if (!m_waits || change == Change::NewView)
                m_waits = change;
            show_view_waits(window);
            return false;
        }
        m_waits.reset();
        if (!r) {
            show_error_status(window, r.error());
            return false;
        }
        end_view_wait(window);
        return true;
    }

    // The list read again after a change was stored, with `refresh(change)`.
    // The caller says what came of it (`show_stored`); a read the lock
    // refused waits for the tick as a view does.
    template <class Refresh>
    Status reread(Change change, Refresh&& refresh)
    {
        auto r = refresh(change);
        if (!r && db::is_busy(r.error()) && !m_waits)
            m_waits = change;
        return r;
    }

    // The tick's try of a view that waits; nothing while none does.
    template <class Refresh>
    void retry(AppWindowInterface& window, Refresh&& refresh)
    {
        if (!m_waits)
            return;
        auto r = refresh(*m_waits);
        if (!r && db::is_busy(r.error()))
            return;
        m_waits.reset();
        if (!r)
            show_error_status(window, r.error());
        else
            end_view_wait(window);
    }

private:
    std::optional<Change> m_waits;
};

}  // namespace pelvo
