#pragma once

// The optional event reports: a queue of at most 32 events in the settings
// table, filled only while the user allows reports, and the version
// baseline that notices an upgrade at start-up.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "storage/app_error.h"

struct sqlite3;

namespace pelvo {

inline constexpr std::size_t kMaxQueuedEvents = 32;

struct UpdateEvent {
    std::string event_id;
    std::string installation_id;
    std::string event;
    std::string version;
    std::optional<std::string> from_version;
    std::optional<std::string> target_version;
    std::string platform = "linux";
    std::string arch = "x86_64";
    bool operator==(const UpdateEvent&) const = default;
};

// One event as a compact JSON object with its eight keys in order; nothing
// when a text is not UTF-8.
std::optional<std::string> write_update_event(const UpdateEvent& event);
// The queue as a compact JSON array.
std::optional<std::string> serialize_update_events(std::span<const UpdateEvent> events);
// A stored queue; anything unreadable (bad JSON, wrong shape, an event with
// a key outside the record) reads as an empty queue.
std::vector<UpdateEvent> read_update_events(std::string_view text);
// The stored queue of `update_pending_events`.
std::vector<UpdateEvent> read_queued_events(sqlite3* db);

// Appends one event while `update_reports` is exactly "1"; makes the
// installation identifier with the first event. Drops the oldest at 32.
Status queue_update_event(sqlite3* db, std::string_view event, std::optional<std::string> from_version,
                          std::optional<std::string> target_version);
// The same; a failure only writes its line to standard error.
void queue_update_event_or_log(sqlite3* db, std::string_view event, std::optional<std::string> from_version,
                               std::optional<std::string> target_version);
void log_update_report_failure(const AppError& error);

// Stores both update switches in one transaction. Turning reports off also
// drops the unsent reports and the installation id, so a later opt-in
// starts with a new id that cannot be linked to the old reports. When the
// transaction fails the unsent reports are still dropped if reports were
// being turned off.
Status store_update_switches(sqlite3* db, bool auto_check, bool reports);

// Stores the running version; queues "upgraded" when it is newer than the
// stored one. One transaction: on failure nothing changes and a line goes
// to standard error.
void take_version_baseline(sqlite3* db);

// What an exchange leaves, in one transaction: the events the endpoint
// accepted leave the queue as it is stored now (events queued meanwhile
// stay), and `settings` are stored.
Status store_exchange_outcome(sqlite3* db, std::span<const std::string> sent_ids,
                              std::span<const std::pair<std::string_view, std::string>> settings);

// A stored Unix time: decimal digits with an optional "+"; anything else,
// or none, is 0. A failed read is an error.
Result<std::uint64_t> read_stored_seconds(sqlite3* db, std::string_view key);

}  // namespace pelvo
