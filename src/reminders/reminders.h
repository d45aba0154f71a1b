#pragma once

// Reminders of recorded expiry dates (visible domains) and due dates (open
// work items), and the manual marks on a domain's expiry: reviewed,
// postponed until the next day, reopened.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "storage/app_error.h"
#include "storage/change_detector.h"
#include "storage/work_items.h"
#include "workspace/asset_summaries.h"
#include "workspace/calendar_clock.h"

struct sqlite3;

namespace pelvo {

inline constexpr int kReminderWindowDays = 30;
inline constexpr const char* kInvalidLocalDate = "Invalid local calendar date";
inline constexpr const char* kOpenOriginalWork = "Open the original Work to change its status.";
inline constexpr const char* kInvalidReminderResource = "Invalid reminder resource";
inline constexpr const char* kExpiryChanged = "This expiry changed or the domain is unavailable. Refresh reminders.";

enum class ReminderState { Open, Reviewed, Postponed };
enum class ReminderAction { Reviewed = 0, Postponed = 1, Reopened = 2 };

struct ReminderItem {
    std::string key;     // "domain:{id}:{expiry}" or "work:{id}"
    std::string title;
    std::string detail;
    ReminderState state = ReminderState::Open;
    std::string date;
};

struct ReminderRow {
    std::string key;
    std::string title;
    std::string detail;
    bool operator==(const ReminderRow&) const = default;
};

struct ReminderList {
    std::vector<ReminderItem> items;  // by date, then key
    int open_count = 0;
};

// What a reminder key names: a work item, or one recorded expiry of a domain.
struct ReminderKey {
    enum class Kind { Work, Domain };
    Kind kind = Kind::Work;
    std::int64_t id = 0;
    std::string date;  // the recorded expiry as stored; empty for work
    bool operator==(const ReminderKey&) const = default;
};

// "work:{id}" or "domain:{id}:{date}", the id a signed 64-bit decimal and
// nothing else; a domain key splits at its first two colons, so a recorded
// date may hold colons of its own. Anything else is nullopt.
std::optional<ReminderKey> parse_reminder_key(std::string_view key);

// "expires in 3 days", "expires today", "recorded expiry 4 days ago".
std::string relative_expiry_text(std::int64_t days);

// What the reminders read of the workspace besides the summaries, for the
// local day `today`: the marks on domains' expiries (by domain and date) and
// the work items that can be due within the window.
struct ReminderMark {
    std::string status;
    std::string snoozed_until;
};
struct ReminderSources {
    std::string today;
    std::map<std::pair<std::int64_t, std::string>, ReminderMark, std::less<>> marks;
    std::vector<DueWorkItem> work;
};
Result<ReminderSources> read_reminder_sources(sqlite3* db, const std::string& today);
// The same read on another connection, with the stamp of what it read.
struct StampedReminderSources {
    ReminderSources sources;
    db::ReadStamp read;
};

// Every reminder due within 30 days of today (the clock's local date) or
// past; fails with "Invalid local calendar date" when today does not parse.
Result<ReminderList> list_reminders(sqlite3* db, const AssetSummaryList& summaries,
                                    const CalendarClock& clock);
// The same of sources read before (for their day).
Result<ReminderList> list_reminders(const AssetSummaryList& summaries, const ReminderSources& sources);

// Whether list_reminders could list a domain with this recorded expiry
// today (clock's local date); any when today cannot be read, as the list
// then fails on its own.
std::function<bool(std::string_view)> reminder_expiry_filter(const CalendarClock& clock);

// The rows of one state: filter 0 Open, 1 Reviewed, any other Postponed;
// the overview always shows the open ones.
std::vector<ReminderRow> reminder_rows(const ReminderList& list, int status_filter, bool overview);

// Stores one mark of a domain expiry with its activity row, in one
// transaction. `action` is 0 reviewed, 1 postponed, 2 reopened.
Status record_reminder_review(sqlite3* db, std::string_view key, int action, const CalendarClock& clock);

}  // namespace pelvo
