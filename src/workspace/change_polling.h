#pragma once

// The once-a-second check for changes the workspace views on screen have not
// taken: writes through this connection or any other, without subscribing.

#include <optional>

#include "storage/app_error.h"
#include "storage/change_detector.h"
#include "storage/sqlite.h"

struct sqlite3;

namespace pelvo {

// What is on screen when a poll finds a change.
struct PollScreen {
    // The overview, Assets or Reminders page.
    bool workspace_page = false;
    bool workspace_search_open = false;
    bool asset_details_open = false;
    // The user is typing in an editor: a reload now would replace what they
    // look at, so the change waits for a later tick.
    bool user_editing = false;
};

enum class PollOutcome {
    Unchanged,          // nothing moved
    Deferred,           // moved, not taken while the user edits; seen again next tick
    NotShown,           // moved and taken, but nothing of the workspace is on screen
    RefreshDirectory,   // reload the directory
    RefreshWithDetails  // reload the directory, then rebuild the open details
};

// The poll state of the once-a-second check.
class ChangePoller {
public:
    // `shown`: what the workspace views were read from. A change is one of
    // its tables moving since both that read and the last change taken. The
    // first successful reading always counts as a change. It never waits
    // for another connection's lock: a read that meets one fails with the
    // busy error at once. A failed read keeps the state, so the next tick
    // tries again.
    Result<PollOutcome> poll(sqlite3* db, const PollScreen& screen, const db::ReadStamp& shown);

private:
    // The tables of `shown` as they stood when the last change was taken.
    std::optional<db::ReadStamp> m_last;
};

}  // namespace pelvo
