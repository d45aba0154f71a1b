/*
 * Decides when a release check is due, runs it and keeps its result. The button, the start-up and
 * a timer all lead to startUpdateCheck, which gathers the request on the UI thread and gives it to
 * a detached worker. The outcome returns through a channel to pollUpdateCheck, which shows it
 * first and then stores it. m_exchangeRunning stays set over that whole path, so exchanges never
 * overlap. A workspace must be attached before startUpdates, which otherwise returns without
 * starting the timers.
 */
#include "main/updates/updates_controller.h"

#include <QCoreApplication>

#include <cstdio>
#include <thread>

#include "main/updates/update_settings.h"
#include "main/window/app_window.h"
#include "main/window/qt_text.h"
#include "main/window/status_line.h"
#include "process/program_path.h"
#include "storage/app_settings.h"
#include "storage/sqlite.h"
#include "updates/build_settings.h"
#include "updates/package_download.h"
#include "updates/update_events.h"

namespace pelvo {

namespace {

using namespace std::chrono_literals;

// In seconds: a day after the last accepted check, and an hour after the last attempt. The second
// limit keeps a failing check from being repeated every minute.
constexpr std::int64_t kCheckInterval = 86400;
constexpr std::int64_t kAttemptInterval = 3600;
constexpr auto kReevaluation = 60s;

// A clock that was set back gives 0 instead of a negative age: now 900 and then 1000 count as just
// done. A stored 0 gives a very large age, so the check is due.
std::int64_t since(std::int64_t now, std::uint64_t then)
{
    const auto difference = now - static_cast<std::int64_t>(then);
    return difference < 0 ? 0 : difference;
}

// The signature is raw bytes and is stored as text. The loop variable must be unsigned, since a
// negative char would index outside the table. Byte 175 becomes "af".
std::string to_hex(std::string_view bytes)
{
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

// Reads only what to_hex writes, so "4a" gives 4 * 16 + 10 = 74. An odd length or another
// character, capitals included, gives an empty result and never a partial one.
std::string from_hex(std::string_view text)
{
    auto value = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    };
    std::string out;
    if (text.size() % 2 != 0)
        return out;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int high = value(text[i]);
        const int low = value(text[i + 1]);
        if (high < 0 || low < 0)
            return {};
        out += static_cast<char>(high * 16 + low);
    }
    return out;
}

}  // namespace

// The timers are only connected here; startUpdates starts them once a workspace is there.
UpdatesController::UpdatesController(AppWindowInterface& app)
    : QObject(&app), m_app(app), m_source(update_source(process_environment()))
{
    m_quit = [] { QCoreApplication::quit(); };
    m_checkPoll.setInterval(200);
    m_installPoll.setInterval(200);
    connect(&m_checkPoll, &QTimer::timeout, this, &UpdatesController::pollUpdateCheck);
    connect(&m_installPoll, &QTimer::timeout, this, &UpdatesController::pollUpdateInstall);
}

const platform::Clock& UpdatesController::clock() const
{
    // A window made without the platform (a bare test window) runs on the system's.
    static const platform::EventLoopClock system;
    if (const auto& attached = m_app.platform().clock)
        return *attached;
    return system;
}

bool UpdatesController::sampleMode() const { return m_app.navigation()->sampleMode(); }

void UpdatesController::openUpdateDialog() { setUpdateDialogOpen(true); }

// The download and the verification before installation share this flag, so it reaches whichever
// is running. Each job clears it when it starts.
void UpdatesController::cancelUpdateDownload() { m_cancel->store(true); }

// The stored feed is checked against its signature on every read. present becomes true as soon as
// a feed is stored, even if it is then refused, so callers can tell that from nothing stored.
Refusal<Release> UpdatesController::cachedRelease(bool* present) const
{
    *present = false;
    if (!m_db || !m_source)
        return std::unexpected(kUpdatesNotConfigured);
    const auto feed = read_setting(m_db->db(), "update_cached_release");
    if (!feed)
        return std::unexpected("");
    *present = true;
    const auto signature = read_setting(m_db->db(), "update_cached_release_sig").value_or("");
    return read_signed_release(*feed, from_hex(signature), *m_source);
}

void UpdatesController::showAvailable(const Release& release)
{
    setAvailableUpdateVersion(QString::fromStdString(release.version));
    setUpdateCheckStatus(QString::fromStdString("PELVO " + release.version + " is available. " + release.summary));
}

void UpdatesController::startUpdates()
{
    if (!m_db)
        return;
    sqlite3* db = m_db->db();
    load_update_settings(m_app, db);
    take_version_baseline(db);
    if (!m_source) {
        setUpdateCheckStatus(QString::fromUtf8(kUpdatesNotConfigured));
    } else {
        // Shows a release found by an earlier check without waiting for the network, unless it has
        // been installed since.
        bool present = false;
        if (auto cached = cachedRelease(&present); cached && is_newer_version(cached->version, kRunningVersion))
            showAvailable(*cached);
    }
    // Copied only after load_update_settings has filled the switch; the worker reads this atomic
    // instead of the property.
    m_reportsFlag->store(m_updateReports);
    setUpdatePackageIsAppimage(detect_package_format() == "appimage");

    m_nextReevaluation = clock().steady_now() + kReevaluation;
    m_checkPoll.start();
    m_installPoll.start();

    // No stored check counts as 0, so the first start with automatic checks on is due. A wall
    // clock that is not above 0 never makes one due.
    const std::int64_t now = clock().wall_seconds();
    const bool due = m_updateAutoCheck && now > 0 &&
                     since(now, read_stored_seconds(db, "update_last_check").value_or(0)) >= kCheckInterval;
    // Runs even when no check is due if reports are on; the exchange then leaves out the release
    // check. Passing this as context drops the call if the controller is destroyed first.
    if (m_source && (due || m_updateReports))
        QTimer::singleShot(2000, this, [this, due] { startUpdateCheck(due); });
}

void UpdatesController::checkForUpdates()
{
    if (sampleMode() || m_updateCheckRunning || !m_db)
        return;
    if (!m_source) {
        setUpdateCheckStatus(QString::fromUtf8(kUpdatesNotConfigured));
        return;
    }
    // A report, not the check: another program's lock drops it at once.
    if (auto r = queue_update_event(m_db->db(), "check", std::nullopt, std::nullopt); !r)
        log_update_report_failure(r.error());
    // Comes after the event was queued, so the same exchange can carry it. The daily and hourly
    // limits do not apply to a check the user asks for.
    startUpdateCheck(true);
}

void UpdatesController::startUpdateCheck(bool checkRelease)
{
    if (sampleMode() || m_exchangeRunning || !m_db || !m_source)
        return;
    sqlite3* db = m_db->db();
    // The attempt's note and the queued reports never hold the window on
    // another program's lock: the check goes without them.
    m_exchangeRunning = true;
    setUpdateCheckRunning(true);
    // The attempt is noted before the request is made, so a check that fails still holds back the
    // next automatic one for an hour.
    if (checkRelease) {
        (void)write_setting(db, "update_last_attempt", std::to_string(clock().wall_seconds()));
        setUpdateCheckStatus(QString::fromStdString("Checking " + m_source->host + "..."));
    }
    // The events are read here, so the worker needs no database. The shared flag lets it see the
    // reports switch change after the request was built.
    UpdateExchangeRequest request{*m_source, m_updateReports ? read_queued_events(db) : std::vector<UpdateEvent>{},
                                  m_reportsFlag, checkRelease, system_curl_path()};
    try {
        std::thread([request = std::move(request), channel = m_exchangeChannel] {
            UpdateExchangeOutcome outcome;
            try {
                outcome = exchange_update_data(request);
            } catch (...) {
                // Always an outcome, so the check does not stay "running".
                outcome = {};
                // An exchange that only sends reports is not marked as failed, so its failure does
                // not replace the status text the user sees.
                if (request.check_release) {
                    outcome.release.state = ReleaseCheck::State::Failed;
                    outcome.release.failure = "Update request failed";
                }
            }
            channel->send(std::move(outcome));
        }).detach();
    } catch (const std::system_error&) {
        m_exchangeRunning = false;
        setUpdateCheckRunning(false);
        if (checkRelease)
            setUpdateCheckStatus(QStringLiteral("Could not start the update check. Retry later."));
    }
}

void UpdatesController::showCheck(const UpdateExchangeOutcome& outcome)
{
    const ReleaseCheck& check = outcome.release;
    m_offerToReport = false;
    if (check.state == ReleaseCheck::State::Failed) {
        setUpdateCheckStatus(QString::fromStdString(check.failure));
    } else if (check.state == ReleaseCheck::State::Accepted) {
        const Release& release = check.release;
        if (is_newer_version(release.version, kRunningVersion)) {
            // Compared so that an "offered" event is reported only for a version not already
            // shown. A cached release shown by startUpdates counts as shown, so a restart does not
            // report it again.
            const QString before = m_availableUpdateVersion;
            showAvailable(release);
            m_offerToReport = before != m_availableUpdateVersion;
        } else {
            // Withdraws a version offered earlier, for example from the cache.
            setAvailableUpdateVersion(QString());
            setUpdateCheckStatus(QStringLiteral("PELVO %1 is up to date.").arg(QString::fromUtf8(kRunningVersion)));
        }
    }
}

bool UpdatesController::storeCheck(const UpdateExchangeOutcome& outcome)
{
    sqlite3* db = m_db->db();
    const ReleaseCheck& check = outcome.release;
    std::vector<std::pair<std::string_view, std::string>> settings;
    if (check.state == ReleaseCheck::State::Accepted) {
        // The exact bytes that were signed, so the copy can be checked again.
        settings = {{"update_cached_release", check.feed},
                    {"update_cached_release_sig", to_hex(check.signature)},
                    {"update_last_check", std::to_string(clock().wall_seconds())}};
    }
    // A timer's: another program's lock leaves it to the next tick.
    if (auto stored = store_exchange_outcome(db, outcome.sent_event_ids, settings);
        !stored && db::is_busy(stored.error()))
        return false;
    // Reached once per result, because a busy database has already returned above and the whole
    // call is repeated. Other storage errors do not give false, so they cannot hold up later
    // checks for good.
    if (m_offerToReport)
        queue_update_event_or_log(db, "offered", std::nullopt, check.release.version);
    return true;
}

void UpdatesController::pollUpdateCheck()
{
    if (auto came = m_exchangeChannel->try_take()) {
        // The user sees the check end here, while m_exchangeRunning stays set until the result is
        // stored.
        setUpdateCheckRunning(false);
        if (sampleMode() || !m_db) {
            m_exchangeRunning = false;
            return;
        }
        showCheck(*came);
        m_checkToStore = std::move(*came);
    }
    // A busy database keeps the result for the next tick, 200 ms later. If the workspace is gone,
    // the result is dropped.
    if (m_checkToStore) {
        if (m_db && !storeCheck(*m_checkToStore))
            return;
        m_checkToStore.reset();
        m_exchangeRunning = false;
        return;
    }

    // The steady clock paces this part, so a change of the system time neither stalls nor floods
    // it.
    const auto now = clock().steady_now();
    if (now < m_nextReevaluation)
        return;
    m_nextReevaluation = now + kReevaluation;
    if (!m_db)
        return;
    sqlite3* db = m_db->db();
    // A timer's: under another program's lock nothing is read, and the
    // next minute's turn reads again.
    const auto last_check = read_stored_seconds(db, "update_last_check");
    const auto last_attempt = read_stored_seconds(db, "update_last_attempt");
    if (!last_check || !last_attempt)
        return;
    const std::int64_t wall = clock().wall_seconds();
    // Both limits must have passed: with the last check 90000 seconds ago and the last attempt
    // 1800 seconds ago nothing starts until the attempt is 3600 seconds old.
    const bool due = m_updateAutoCheck && since(wall, *last_check) >= kCheckInterval &&
                     since(wall, *last_attempt) >= kAttemptInterval;
    if (due) {
        startUpdateCheck(true);
        return;
    }
    // "[]" is an empty JSON list, so no exchange is started when there is nothing to send.
    const auto queued = read_setting(db, "update_pending_events");
    if (queued && *queued != "[]" && m_updateReports)
        startUpdateCheck(false);
}

void UpdatesController::saveUpdateSettings()
{
    if (!m_db || sampleMode())
        return;
    save_update_settings(m_app, m_db->db());
    // After the save: a failed one put the stored switch back.
    m_reportsFlag->store(m_updateReports);
}

}  // namespace pelvo
