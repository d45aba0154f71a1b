#pragma once

// Noticing that the database changed, through this connection or any other,
// without subscribing: SQLite's change counters are compared with the last
// reading.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "storage/app_error.h"
#include "workspace/asset_summaries.h"

struct sqlite3;

namespace pelvo {

struct ChangeCounters {
    std::int64_t total_changes = 0;  // rows changed through this connection
    std::int64_t data_version = 0;   // moves when another connection commits
    bool operator==(const ChangeCounters&) const = default;
};

Result<ChangeCounters> read_change_counters(sqlite3* db);

// The pages that show the workspace: overview, Assets and Reminders.
[[nodiscard]] constexpr bool is_workspace_page(int page) { return page == 8 || page == 9 || page == 13; }

// What is on screen when a poll finds a change.
struct PollScreen {
    int current_page = 0;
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
    // The first successful reading always counts as a change. A failed read
    // keeps the state, so the next tick tries again.
    Result<PollOutcome> poll(sqlite3* db, const PollScreen& screen);

    [[nodiscard]] const std::optional<ChangeCounters>& last() const { return m_last; }

private:
    std::optional<ChangeCounters> m_last;
};

}  // namespace pelvo
