/*
 * Keeps the queue of optional update reports as one JSON array in a settings row, beside the
 * switches, the installation id and the last seen version. Adding an event reads the whole array,
 * appends to it and writes it back; after an exchange, the sent ids are filtered out of the array
 * as it is stored by then. Storing the switches, the version baseline or an exchange's outcome
 * opens a transaction. Queueing an event opens none, so it can run inside the caller's, as the
 * baseline code does.
 */
#include "updates/update_events.h"

#include <algorithm>
#include <cstdio>

#include "storage/app_settings.h"
#include "storage/json_text.h"
#include "storage/sqlite.h"
#include "updates/build_settings.h"
#include "updates/release.h"

namespace pelvo {

namespace {

constexpr std::string_view kQueueKey = "update_pending_events";
// 32 events of a few hundred bytes; anything far larger is not ours.
constexpr std::size_t kMaxStoredQueue = 65536;

// Plain strings convert to the optional parameter, so required and optional fields share this
// path. On false, `out` may hold a half-written object, which the caller must discard.
bool append_field(std::string& out, std::string_view key, const std::optional<std::string>& value)
{
    out += '"';
    out += key;
    out += "\":";
    if (!value) {
        out += "null";
        return true;
    }
    return json_text::append_string(out, *value);
}

std::optional<UpdateEvent> read_event(const nlohmann::json& value)
{
    if (!value.is_object())
        return std::nullopt;
    static constexpr std::string_view kRequired[] = {"event_id", "installation_id", "event",
                                                     "version", "platform", "arch"};
    static constexpr std::string_view kOptional[] = {"from_version", "target_version"};
    // Counts the recognised keys that are present, so that comparing with the object's size
    // reveals a foreign key without naming it. Six required keys and `from_version` make 7; an
    // object of size 8 then holds a key outside the record and is refused.
    std::size_t known = 0;
    for (auto key : kRequired) {
        if (!value.contains(key) || !value.at(key).is_string())
            return std::nullopt;
        ++known;
    }
    for (auto key : kOptional) {
        if (!value.contains(key))
            continue;
        ++known;
        if (!value.at(key).is_string() && !value.at(key).is_null())
            return std::nullopt;
    }
    if (value.size() != known)
        return std::nullopt;
    // An absent key and a null both become an empty optional, so either one is written back as
    // null.
    auto optional_text = [&](std::string_view key) -> std::optional<std::string> {
        if (!value.contains(key) || value.at(key).is_null())
            return std::nullopt;
        return value.at(key).get<std::string>();
    };
    UpdateEvent e;
    e.event_id = value.at("event_id").get<std::string>();
    e.installation_id = value.at("installation_id").get<std::string>();
    e.event = value.at("event").get<std::string>();
    e.version = value.at("version").get<std::string>();
    e.from_version = optional_text("from_version");
    e.target_version = optional_text("target_version");
    e.platform = value.at("platform").get<std::string>();
    e.arch = value.at("arch").get<std::string>();
    return e;
}

Result<std::string> random_id(sqlite3* db)
{
    // Sixteen random bytes from SQLite, written as 32 lowercase hexadecimal digits.
    auto id = db::query_text(db, "select lower(hex(randomblob(16)))");
    if (!id)
        return fail(id.error());
    if (!*id)
        return fail(AppError::database(SQLITE_ERROR, "no random identifier"));
    // Two levels are unwrapped: the query's result, then the optional for a null or missing value,
    // both checked above.
    return std::move(**id);
}

}  // namespace

std::optional<std::string> write_update_event(const UpdateEvent& e)
{
    std::string out = "{";
    // The comma expression appends the separator and yields true, so the chain continues; the
    // first field that cannot be written stops it, and the text so far is thrown away.
    const bool ok = append_field(out, "event_id", e.event_id) && (out += ',', true) &&
                    append_field(out, "installation_id", e.installation_id) && (out += ',', true) &&
                    append_field(out, "event", e.event) && (out += ',', true) &&
                    append_field(out, "version", e.version) && (out += ',', true) &&
                    append_field(out, "from_version", e.from_version) && (out += ',', true) &&
                    append_field(out, "target_version", e.target_version) && (out += ',', true) &&
                    append_field(out, "platform", e.platform) && (out += ',', true) &&
                    append_field(out, "arch", e.arch);
    if (!ok)
        return std::nullopt;
    return out + "}";
}

std::optional<std::string> serialize_update_events(std::span<const UpdateEvent> events)
{
    std::string out = "[";
    for (std::size_t i = 0; i < events.size(); ++i) {
        auto one = write_update_event(events[i]);
        // One event that cannot be written fails the whole array, so the caller does not store a
        // silently shortened queue.
        if (!one)
            return std::nullopt;
        if (i)
            out += ',';
        out += *one;
    }
    return out + "]";
}

std::vector<UpdateEvent> read_update_events(std::string_view text)
{
    if (text.size() > kMaxStoredQueue)
        return {};
    auto parsed = json_text::parse_strict(text);
    if (!parsed || !parsed->is_array())
        return {};
    std::vector<UpdateEvent> events;
    for (const auto& item : *parsed) {
        auto event = read_event(item);
        // A bad event also discards the good ones already read; the queue is taken whole or not at
        // all.
        if (!event)
            return {};
        events.push_back(std::move(*event));
    }
    return events;
}

std::vector<UpdateEvent> read_queued_events(sqlite3* db)
{
    auto stored = read_setting(db, kQueueKey);
    return stored ? read_update_events(*stored) : std::vector<UpdateEvent>{};
}

Status queue_update_event(sqlite3* db, std::string_view event, std::optional<std::string> from_version,
                          std::optional<std::string> target_version)
{
    // A missing setting also differs from "1", so callers need not test the switch: with reports
    // off this succeeds without writing.
    if (read_setting(db, "update_reports") != "1")
        return {};
    std::string installation;
    if (auto stored = read_setting(db, "update_installation_id")) {
        installation = std::move(*stored);
    } else {
        auto made = random_id(db);
        if (!made)
            return fail(made.error());
        // Stored before the event is built, so later events find this id and carry the same one.
        if (auto r = write_setting(db, "update_installation_id", *made); !r)
            return r;
        installation = std::move(*made);
    }
    auto event_id = random_id(db);
    if (!event_id)
        return fail(event_id.error());
    auto events = read_queued_events(db);
    // New events go to the end, so the front one is the oldest. With 32 stored, one is removed and
    // one appended, which leaves 32.
    if (events.size() >= kMaxQueuedEvents)
        events.erase(events.begin());
    // Platform and architecture are not passed here and keep the defaults of the struct.
    events.push_back(UpdateEvent{std::move(*event_id), std::move(installation), std::string(event), kRunningVersion,
                                 std::move(from_version), std::move(target_version)});
    auto text = serialize_update_events(events);
    if (!text)
        return fail(AppError::refused("Could not prepare update report"));
    return write_setting(db, kQueueKey, *text);
}

Status store_update_switches(sqlite3* db, bool auto_check, bool reports)
{
    // The transaction lives inside this lambda, so it has ended on every return path before the
    // fallback write below runs.
    auto stored = [&]() -> Status {
        auto tx = db::Transaction::begin(db);
        if (!tx)
            return fail(tx.error());
        const std::pair<std::string_view, std::string_view> values[] = {
            {"update_auto_check", auto_check ? "1" : "0"},
            {"update_reports", reports ? "1" : "0"},
        };
        for (const auto& [key, value] : values) {
            if (auto r = write_setting(db, key, value); !r)
                return r;
        }
        // Done in the same transaction as the switches, so "off", the emptied queue and the
        // removed id take effect together.
        if (!reports) {
            if (auto r = write_setting(db, kQueueKey, "[]"); !r)
                return r;
            if (auto r = db::execute(db, "DELETE FROM app_settings WHERE key=?1", "update_installation_id"); !r)
                return r;
        }
        return tx->commit();
    }();
    // A second attempt outside the failed transaction. Its own result is ignored, and the caller
    // still receives the first error.
    if (!stored && !reports)
        (void)write_setting(db, kQueueKey, "[]");
    return stored;
}

void log_update_report_failure(const AppError& error)
{
    std::fprintf(stderr, "Could not save optional update report: %s\n", error.message().c_str());
}

void queue_update_event_or_log(sqlite3* db, std::string_view event, std::optional<std::string> from_version,
                               std::optional<std::string> target_version)
{
    if (auto r = queue_update_event(db, event, std::move(from_version), std::move(target_version)); !r)
        log_update_report_failure(r.error());
}

void take_version_baseline(sqlite3* db)
{
    // Most starts find the baseline in place: no write, so the start-up's
    // readers beside the window never wait for a write lock, nor it for them.
    if (const auto stored = read_setting(db, "update_last_version"); stored && *stored == kRunningVersion)
        return;
    auto attempt = [&]() -> Status {
        auto tx = db::Transaction::begin(db);
        if (!tx)
            return fail(tx.error());
        // The look above was outside the transaction and another connection may have written
        // since, so the value is read again before it decides anything.
        const auto stored = read_setting(db, "update_last_version");
        // A first start with nothing stored, a downgrade, or a stored text that is not a version
        // queues no event; the baseline is still written below.
        if (stored && is_newer_version(kRunningVersion, *stored)) {
            // Shares this transaction: if the event cannot be queued, the old baseline stays and
            // the next start detects the upgrade again.
            if (auto r = queue_update_event(db, "upgraded", *stored, std::string(kRunningVersion)); !r)
                return r;
        }
        if (auto r = write_setting(db, "update_last_version", kRunningVersion); !r)
            return r;
        return tx->commit();
    };
    if (auto r = attempt(); !r)
        std::fprintf(stderr, "Could not save version baseline: %s\n", r.error().message().c_str());
}

Status store_exchange_outcome(sqlite3* db, std::span<const std::string> sent_ids,
                              std::span<const std::pair<std::string_view, std::string>> settings)
{
    auto tx = db::Transaction::begin(db);
    if (!tx)
        return fail(tx.error());
    // With nothing sent, the queue is left untouched and only the settings are written.
    if (!sent_ids.empty()) {
        // Read with its error: a queue that could not be read is not
        // written over.
        auto stored = try_read_setting(db, kQueueKey);
        if (!stored)
            return fail(stored.error());
        auto events = *stored ? read_update_events(**stored) : std::vector<UpdateEvent>{};
        // Matches by id, not by position, because events may have been appended, or the oldest
        // dropped, while the exchange ran.
        std::erase_if(events, [&](const UpdateEvent& e) {
            return std::find(sent_ids.begin(), sent_ids.end(), e.event_id) != sent_ids.end();
        });
        if (auto text = serialize_update_events(events)) {
            if (auto r = write_setting(db, kQueueKey, *text); !r)
                return r;
        }
    }
    for (const auto& [key, value] : settings) {
        if (auto r = write_setting(db, key, value); !r)
            return r;
    }
    return tx->commit();
}

Result<std::uint64_t> read_stored_seconds(sqlite3* db, std::string_view key)
{
    auto stored = try_read_setting(db, key);
    if (!stored)
        return fail(stored.error());
    // A setting that was never stored is a normal case and gives 0, unlike the failed read above.
    if (!*stored)
        return std::uint64_t{0};
    std::string_view text = **stored;
    if (text.starts_with('+'))
        text.remove_prefix(1);
    // Nineteen digits is the limit that keeps the loop below from overflowing: 9999999999999999999
    // still fits in 64 unsigned bits, while some 20-digit numbers do not. The sign is removed
    // first and does not count.
    if (text.empty() || text.size() > 19)
        return std::uint64_t{0};
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::uint64_t{0};
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value;
}

}  // namespace pelvo
